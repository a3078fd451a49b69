// A notice to the student: a framed message of two lines, white on red, in the middle of the
// screen, and a press-any-key prompt under it.
#pragma once

#include <string>

// Both lines are cut to 76 characters and given one width, so the box has straight sides.
void TellInAFrame(std::string first, std::string second);
