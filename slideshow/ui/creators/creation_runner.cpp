#include "slideshow/ui/creators/creation_runner.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QThread>

#include <atomic>
#include <memory>

#include "slideshow/ui/creators/frm_progress.h"
#include "slideshow/ui/main_window/frm_lumivex.h"

namespace creation {

namespace {

bool g_running = false;

// The pause after each step in the window: the progress window shows every step for a moment.
constexpr unsigned long kStepPauseMs = 50;

}  // namespace

bool Running() { return g_running; }

void Run(TFrmLumivex* window, std::function<void(const Progress&)> work, std::function<void()> done) {
  if (window->BatchMode) {
    work(Progress{});
    done();
    return;
  }
  g_running = true;
  auto stop = std::make_shared<std::atomic<bool>>(false);
  window->ShowProgress(window->SavingText, 1);
  QMetaObject::Connection pressed;
  if (FrmProgress)
    pressed = QObject::connect(FrmProgress->BtnStop, &QPushButton::clicked, [stop] { *stop = true; });

  // Texts reach the progress window as events; the worker never touches a widget.
  const QPointer<TFrmLumivex> target(window);
  Progress progress;
  progress.step = [target, stop](const QString& text) {
    QMetaObject::invokeMethod(target.data(), [target, text] {
      if (target) target->StepProgress(text);
    }, Qt::QueuedConnection);
    QThread::msleep(kStepPauseMs);
    return !*stop;
  };
  progress.note = progress.step;

  QThread* thread = QThread::create([work = std::move(work), progress] { work(progress); });
  // A program that ends while a creation runs stops it and waits for it: its temporary file is
  // removed and an earlier output stays.
  const QMetaObject::Connection quitting =
      QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, thread,
                       [thread, stop] {
                         *stop = true;
                         thread->wait();
                       });
  QObject::connect(thread, &QThread::finished, window,
                   [window, thread, pressed, quitting, done = std::move(done)] {
                     QObject::disconnect(pressed);
                     QObject::disconnect(quitting);
                     window->HideProgress();
                     g_running = false;
                     thread->deleteLater();
                     done();
                   });
  thread->start();
}

}  // namespace creation
