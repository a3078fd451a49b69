// Moved to slideshow/ui/shared/ui_test_events.h; this name stays until the browser files that still
// use it are changed over.
#pragma once

#include "slideshow/ui/shared/ui_test_events.h"
