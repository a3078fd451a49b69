/*
 * On each activation of a picture window, removes from that window's system menu every shortcut
 * that an action of the commands widget already holds, and leaves its other shortcuts in place.
 */
#include "slideshow/ui/main_window/menu_keys.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>

namespace menu_keys {

void LeaveCommandKeysToTheWindow(QMdiArea* area, QWidget* commands) {
  QObject::connect(area, &QMdiArea::subWindowActivated, commands,
                   [window = QPointer<QWidget>(commands)](QMdiSubWindow* sub) {
                     // The QPointer makes an activation that arrives after the commands widget is
                     // gone do nothing, and a window with no system menu is left alone; the list
                     // of keys in use is gathered again on each activation.
                     if (!sub || !window || !sub->systemMenu()) return;
                     QList<QKeySequence> taken;
                     for (const QAction* command : window->actions()) taken += command->shortcuts();
                     for (QAction* item : sub->systemMenu()->actions()) {
                       QList<QKeySequence> keys = item->shortcuts();
                       const auto removed = keys.removeIf([&](const QKeySequence& k) { return taken.contains(k); });
                       if (removed > 0) item->setShortcuts(keys);
                     }
                   });
}

}  // namespace menu_keys
