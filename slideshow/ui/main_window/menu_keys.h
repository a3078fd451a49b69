// The main window's command keys work wherever its menu does. A picture window (an MDI
// sub-window) brings its own menu whose Close takes Ctrl+W besides Ctrl+F4; Ctrl+W is also
// "Create SWF animation", and two owners of one key make it do nothing. Each picture window,
// when it becomes active, keeps only the keys that no command of the main window uses.
#pragma once

class QMdiArea;
class QWidget;

namespace menu_keys {

// The commands are the actions added to `commands` (QWidget::actions()).
void LeaveCommandKeysToTheWindow(QMdiArea* area, QWidget* commands);

}  // namespace menu_keys
