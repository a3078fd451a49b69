// Moved to slideshow/ui/shared/whole_file.h; this name stays until the browser files that still
// use it are changed over.
#pragma once

#include "slideshow/ui/shared/whole_file.h"
