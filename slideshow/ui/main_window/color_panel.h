// Moved to slideshow/ui/shared/color_panel.h; this name stays until the browser files that still
// use it are changed over.
#pragma once

#include "slideshow/ui/shared/color_panel.h"
