// A probe that the start-up benchmarks load into the real Tavrolin (LD_PRELOAD), so the program
// itself carries no measuring code. Once the application object exists it looks at the picture
// list every millisecond and writes to the file named by TAVROLIN_LIST_PROBE, with the time on
// the monotonic clock:
//   filled SECONDS COUNT   the list holds COUNT items and its selection is set (a fill is over)
//   cleared SECONDS        a filled list lost its items or its selection (a new fill began)
//   stopped SECONDS        the probe stops looking (TAVROLIN_LIST_PROBE_SECONDS after the start,
//                          3 by default), so it no longer wakes the program
#include <QCoreApplication>
#include <QListWidget>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QApplication>

#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace {

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

void StartProbe() {
  const char* out = std::getenv("TAVROLIN_LIST_PROBE");
  if (!out || !*out) return;
  FILE* file = std::fopen(out, "w");
  if (!file) return;
  const char* limit = std::getenv("TAVROLIN_LIST_PROBE_SECONDS");
  const double until = Now() + (limit ? std::atof(limit) : 3.0);
  auto* timer = new QTimer(QCoreApplication::instance());
  auto list = std::make_shared<QPointer<QListWidget>>();
  auto filled = std::make_shared<bool>(false);
  QObject::connect(timer, &QTimer::timeout, [=] {
    const double now = Now();
    if (!*list) {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* found = top->findChild<QListWidget*>(QStringLiteral("LisFiles"))) *list = found;
    }
    if (QListWidget* l = *list) {
      const bool full = l->count() > 0 && l->selectionModel() && l->selectionModel()->hasSelection();
      if (full && !*filled) std::fprintf(file, "filled %.6f %d\n", now, l->count());
      if (!full && *filled) std::fprintf(file, "cleared %.6f\n", now);
      if (full != *filled) std::fflush(file);
      *filled = full;
    }
    if (now >= until) {
      std::fprintf(file, "stopped %.6f\n", now);
      std::fclose(file);
      timer->stop();
    }
  });
  timer->start(1);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartProbe)
