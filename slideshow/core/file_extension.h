// A file's extension as the program compares it: from the last "." of the name's last part, the
// dot included, so "show.GIF" has ".GIF", a name ending in "." has ".", a name that is only a dot
// and letters (".jpg") has them all, and a dot in a folder's name ("/a.b/show") is no extension.
#pragma once

#include <QString>

namespace file_extension {

// In the case the name has it (the picture list's Type column).
QString Of(const QString& path);
// Lower-cased, for comparing with the program's own extensions.
QString LowerOf(const QString& path);

}  // namespace file_extension
