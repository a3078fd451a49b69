#include "slideshow/ui/main_window/window_minimum.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

namespace window_minimum {
namespace {

// The room the window's screen leaves for the window's own area (its frame, once known, takes
// the rest).
QSize Room(const QWidget* window) {
  const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  const QSize frame = window->frameGeometry().size() - window->size();
  return screen->availableGeometry().size() - frame.expandedTo(QSize(0, 0));
}

class Follower : public QObject {
 public:
  Follower(QWidget* window, QSize designed) : QObject(window), window_(window), designed_(designed) {
    window->setMinimumSize(designed.boundedTo(Room(window)));
    window->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // The frame's size is known once the window is shown, or (under a window manager) once the
    // window manager has framed it, which moves the window's inside.
    const QEvent::Type type = event->type();
    if (watched == window_ && (type == QEvent::LayoutRequest || type == QEvent::Show || type == QEvent::Move) &&
        window_->layout()) {
      const QSize needed = window_->layout()->totalMinimumSize().expandedTo(designed_).boundedTo(Room(window_));
      if (needed != window_->minimumSize()) window_->setMinimumSize(needed);
    }
    return false;
  }

 private:
  QWidget* window_;
  QSize designed_;
};

}  // namespace

void Follow(QWidget* window, QSize designed) { new Follower(window, designed); }

}  // namespace window_minimum
