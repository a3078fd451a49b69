// The 8x16 VGA glyphs of code page 437, built into the program from the system's console font.
#pragma once

#include "console/window/psf_font.h"

namespace con::window {

extern const GlyphTable kVgaFont;

}  // namespace con::window
