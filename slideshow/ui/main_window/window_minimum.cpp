#include "slideshow/ui/main_window/window_minimum.h"

#include <QEvent>
#include <QLayout>
#include <QWidget>

namespace window_minimum {
namespace {

class Follower : public QObject {
 public:
  Follower(QWidget* window, QSize designed) : QObject(window), window_(window), designed_(designed) {
    window->setMinimumSize(designed);
    window->installEventFilter(this);
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    if (watched == window_ && event->type() == QEvent::LayoutRequest && window_->layout()) {
      const QSize needed = window_->layout()->totalMinimumSize().expandedTo(designed_);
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
