// A folder's name as the program joins file names to it.
#pragma once

#include <QString>

// The folder with a "/" at its end, added when missing (so "" gives "/"). Callers that keep a
// root short or an empty folder empty check that before.
QString WithTrailingSlash(QString folder);
