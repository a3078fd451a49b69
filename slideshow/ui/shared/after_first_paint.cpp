#include "slideshow/ui/shared/after_first_paint.h"

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <utility>

namespace {

// Watches the window for its paint; a paint is delivered only once the window is on the screen
// (or drawn offscreen), so the work starts behind the first picture the user sees.
class FirstPaintWatch : public QObject {
 public:
  FirstPaintWatch(QWidget* window, std::function<void()> work) : QObject(window), work_(std::move(work)) {
    window->installEventFilter(this);
  }
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !armed_) {
      armed_ = true;
      watched->removeEventFilter(this);
      // The timer belongs to the window: it never fires after the window has gone.
      QTimer::singleShot(0, static_cast<QWidget*>(watched), std::move(work_));
      deleteLater();
    }
    return false;
  }

 private:
  std::function<void()> work_;
  bool armed_ = false;
};

}  // namespace

void RunAfterFirstPaint(QWidget* window, std::function<void()> work) { new FirstPaintWatch(window, std::move(work)); }
