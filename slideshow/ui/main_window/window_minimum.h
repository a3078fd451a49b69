// A window's smallest size: its designed one, or more when its controls need more (a large
// applied font). An explicit minimum alone would let the layout squeeze the controls below
// their own minimum, cutting labels; this keeps the window at least as large as its layout
// needs, recomputed whenever the layout changes. It never asks for more than the screen it is on
// offers: parts that could need more (the option pages) scroll instead.
#pragma once

#include <QSize>

class QWidget;

namespace window_minimum {

void Follow(QWidget* window, QSize designed);

}  // namespace window_minimum
