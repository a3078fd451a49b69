#include "slideshow/ui/creators/creation_runner.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <memory>
#include <utility>

#include "slideshow/core/picture_messages.h"
#include "slideshow/ui/creators/frm_progress.h"

namespace creation {

namespace {

bool g_running = false;
std::function<bool()> g_unattended_stop;

// The pause after each step in the window: the progress window shows every step for a moment.
constexpr unsigned long kStepPauseMs = 50;

}  // namespace

bool Running() { return g_running; }

void SetUnattendedStop(std::function<bool()> requested) { g_unattended_stop = std::move(requested); }

void Run(const Context& context, std::function<void(const Progress&)> work, std::function<void()> done) {
  QObject* window = context.owner;
  if (context.unattended) {
    // Stopped as by STOP: the temporary goes and an earlier output stays.
    Progress progress;
    if (g_unattended_stop) progress.step = [](const QString&) { return !g_unattended_stop(); };
    work(progress);
    done();
    return;
  }
  // One creation at a time: a second one would share the progress window and its STOP, and
  // could still be running when the first one's end says that all is over.
  if (g_running) return;
  g_running = true;
  auto stop = std::make_shared<std::atomic<bool>>(false);
  const QPointer<TFrmProgress> shown(context.progress);
  if (shown) shown->ShowProgress(context.message, 1);
  QMetaObject::Connection pressed;
  if (shown) pressed = QObject::connect(shown->BtnStop, &QPushButton::clicked, [stop] { *stop = true; });

  // Texts reach the progress window as events; the worker never touches a widget.
  const QPointer<QObject> target(window);
  Progress progress;
  progress.step = [target, shown, stop](const QString& text) {
    QMetaObject::invokeMethod(target.data(), [shown, text] {
      if (shown) shown->StepProgress(text);
    }, Qt::QueuedConnection);
    QThread::msleep(kStepPauseMs);
    return !*stop;
  };
  progress.note = progress.step;

  // The thread, its connections and the end of the creation, ended once: by the finished
  // signal or, when the program quits first, by the quit.
  struct Creation {
    QThread* thread = nullptr;
    QMetaObject::Connection pressed, finished, quitting;
    bool ended = false;
    // What the picture holder had to say on the worker ("Could not open '...'"): shown by the
    // user-interface thread when the work has ended, never by a box made on the worker.
    QStringList messages;
  };
  auto creation = std::make_shared<Creation>();
  creation->pressed = pressed;
  creation->thread = QThread::create([work = std::move(work), progress, creation] {
    picture_messages::capture messages;
    work(progress);
    creation->messages = messages.take();
  });
  // The worker has left its function when either comes; the thread is waited for and its object
  // deleted at once (a deferred delete would wait for an event loop that may not run again).
  auto end = [creation, shown] {
    if (creation->ended) return false;
    creation->ended = true;
    QObject::disconnect(creation->pressed);
    QObject::disconnect(creation->finished);
    QObject::disconnect(creation->quitting);
    creation->thread->wait();
    delete creation->thread;
    creation->thread = nullptr;
    if (shown) shown->HideProgress();
    g_running = false;
    return true;
  };
  creation->finished = QObject::connect(creation->thread, &QThread::finished, window,
                                        [end, creation, done = std::move(done)] {
                                          if (!end()) return;
                                          for (const QString& message : std::exchange(creation->messages, {}))
                                            picture_messages::show(message);
                                          done();
                                        });
  // A program that ends while a creation runs stops it and waits for it: its temporary file is
  // removed and an earlier output stays.
  creation->quitting = QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit,
                                        window, [end, stop] {
                                          *stop = true;
                                          end();
                                        });
  creation->thread->start();
}

}  // namespace creation
