// The picture list's events: mouse presses and releases, keys, info tips, and dragging items
// onto each other, handed to the list's handlers.
#include "slideshow/ui/browser/picture_list.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHelpEvent>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QToolTip>

#include "slideshow/ui/shared/picture_list_item.h"

namespace {

// The drag of list items onto each other or onto a picture window.
const QString kListDragFormat = QStringLiteral("application/x-tavrolin-list-items");

}  // namespace

// Filters the events of both the list and its viewport, as WatchListEvents installs it: keys
// arrive on the list, and mouse, tip and drag events on the viewport. Returning true keeps an
// event from the list.
class TPictureList::ListEvents : public QObject {
 public:
  explicit ListEvents(TPictureList* main) : QObject(main), main_(main) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    QListWidget* list = main_->LisFiles;
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        if (watched != list->viewport()) break;
        auto* e = static_cast<QMouseEvent*>(event);
        // The press point is kept as the origin of the drag distance that a later move measures.
        press_ = e->position().toPoint();
        Qt::MouseButton button = e->button();
        // After the list has taken the click (and selected what was clicked).
        QTimer::singleShot(0, main_, [m = main_, button, p = press_] { m->LisFilesButtonDown(button, p); });
        break;
      }
      case QEvent::MouseMove: {
        if (watched != list->viewport()) break;
        auto* e = static_cast<QMouseEvent*>(event);
        // A drag starts only while the left button is held and LisFilesButtonDown, run by the
        // zero-delay timer after the press, has recorded a row.
        if (!(e->buttons() & Qt::LeftButton) || main_->DragIndex < 0) break;
        // Under 10 pixels of Manhattan distance the move is swallowed without a drag. For a press
        // at (5,5), a move to (11,8) measures 6+3=9.
        if ((e->position().toPoint() - press_).manhattanLength() < 10) return true;
        auto* drag = new QDrag(list);
        auto* mime = new QMimeData;
        mime->setData(kListDragFormat, QByteArray::number(main_->DragIndex));
        drag->setMimeData(mime);
        // exec blocks until the drop or a cancel, so LisFilesDragDrop can still read DragIndex; it
        // is cleared only afterwards.
        drag->exec(Qt::MoveAction | Qt::CopyAction);
        main_->DragIndex = -1;
        return true;
      }
      case QEvent::MouseButtonRelease:
        // Only a left release clears the drag source and shows the values again, after the list
        // has updated its selection.
        if (watched == list->viewport() && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
          main_->DragIndex = -1;
          QTimer::singleShot(0, main_, [m = main_] { m->LisFilesClick(); });
        }
        break;
      case QEvent::KeyPress:
        // The keys of the window's table (arrows, Page Up and Down, Space, Home, End, Delete,
        // Ctrl+A, the keypad) move and show as in the player, instead of the list's own moves.
        if (watched == list) {
          auto* e = static_cast<QKeyEvent*>(event);
          if (main_->LisFilesKeyDown(e->key(), e->modifiers())) return true;
        }
        break;
      case QEvent::KeyRelease:
        if (watched == list) {
          auto* e = static_cast<QKeyEvent*>(event);
          main_->LisFilesKeyUp(e->key(), e->modifiers());
        }
        break;
      case QEvent::ToolTip: {
        if (watched != list->viewport()) break;
        auto* e = static_cast<QHelpEvent*>(event);
        QString tip = main_->LisFilesInfoTip(list->itemAt(e->pos()));
        // LisFilesInfoTip joins its two lines with \r\n, and dropping the \r leaves a plain line
        // break. A point over no item gives an empty tip, which hides any tip shown.
        tip.remove(u'\r');
        if (tip.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(e->globalPos(), tip, list);
        return true;
      }
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        if (watched != list->viewport()) break;
        auto* e = static_cast<QDragMoveEvent*>(event);
        if (qobject_cast<QAbstractItemView*>(e->source())) {
          e->acceptProposedAction();
          return true;
        }
        e->ignore();  // files from outside go on to the main window
        return false;
      }
      case QEvent::Drop: {
        if (watched != list->viewport()) break;
        auto* e = static_cast<QDropEvent*>(event);
        if (!qobject_cast<QAbstractItemView*>(e->source())) return false;
        main_->LisFilesDragDrop(e);
        e->acceptProposedAction();
        return true;
      }
      default:
        break;
    }
    return false;
  }

 private:
  TPictureList* main_;
  QPoint press_;
};

// The list's own drag and drop is off, so every item move goes through the filter's QDrag. The
// viewport still accepts drops, so Drop events reach the filter.
void TPictureList::WatchListEvents() {
  LisFiles->setDragEnabled(false);
  LisFiles->setDragDropMode(QAbstractItemView::NoDragDrop);
  LisFiles->viewport()->setAcceptDrops(true);
  auto* events = new ListEvents(this);
  LisFiles->installEventFilter(events);
  LisFiles->viewport()->installEventFilter(events);
  DragIndex = -1;
}

// ---- The list's handlers ---------------------------------------------------------------------

void TPictureList::LisFilesClick() {
  // Shows the values of the lowest selected row only; with nothing selected, nothing is shown.
  for (int i = 0; i < LisFiles->count(); ++i) {
    QListWidgetItem* item = LisFiles->item(i);
    if (!item->isSelected()) continue;
    host_->ShowItemValues(ListSubItem(item, colDisplayTime), ItemBackColor(item));
    return;
  }
}

bool TPictureList::LisFilesKeyDown(int key, Qt::KeyboardModifiers shift) { return host_->ListKeyDown(key, shift); }

// Keys may have moved the selection, so each key release shows the values again.
void TPictureList::LisFilesKeyUp(int, Qt::KeyboardModifiers) { LisFilesClick(); }

QString TPictureList::LisFilesInfoTip(QListWidgetItem* item) {
  if (!item) return QString();
  return ListSubItem(item, colInfoText) + QStringLiteral("\r\n") + ListSubItem(item, colMeasurements);
}

void TPictureList::LisFilesButtonDown(Qt::MouseButton button, QPoint) {
  DragIndex = -1;
  // Records the lowest selected row as the drag's source; any other button leaves none.
  if (button != Qt::LeftButton) return;
  for (int i = 0; i < LisFiles->count(); ++i) {
    if (LisFiles->item(i)->isSelected()) {
      DragIndex = i;
      return;
    }
  }
}

void TPictureList::LisFilesDragDrop(QDropEvent* event) {
  // The fill is completed first, so the rows are final when the move is made. A drop over no item
  // changes nothing, and afterwards only the target row is selected.
  CompleteListFill();
  QListWidgetItem* target = LisFiles->itemAt(event->position().toPoint());
  if (!target) return;
  const int to = LisFiles->row(target);
  if (DragIndex >= 0 && DragIndex < LisFiles->count()) MoveListItem(DragIndex, to);
  ClearListSelection();
  LisFiles->item(to)->setSelected(true);
}
