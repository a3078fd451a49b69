// A probe that the start-up benchmarks load into the real Tavrolin (LD_PRELOAD), so the program
// itself carries no measuring code. Once the application object exists it looks at the picture
// list every millisecond and, when it stops, writes what it saw to the file named by
// TAVROLIN_LIST_PROBE (whole: a temporary beside it, then renamed), with the times on the
// monotonic clock:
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
#include <memory>
#include <string>

namespace {

double Now() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return t.tv_sec + t.tv_nsec / 1e9;
}

// Writes the probe's lines whole, so a reader never takes a half-written file for the result.
void WriteWhole(const std::string& path, const std::string& text) {
  const std::string temp = path + ".writing";
  FILE* file = std::fopen(temp.c_str(), "w");
  if (!file) return;
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (std::fclose(file) != 0 || !written || std::rename(temp.c_str(), path.c_str()) != 0)
    std::remove(temp.c_str());
}

void StartProbe() {
  const char* out = std::getenv("TAVROLIN_LIST_PROBE");
  if (!out || !*out) return;
  const std::string path = out;
  const char* limit = std::getenv("TAVROLIN_LIST_PROBE_SECONDS");
  const double until = Now() + (limit ? std::atof(limit) : 3.0);
  auto* timer = new QTimer(QCoreApplication::instance());
  auto list = std::make_shared<QPointer<QListWidget>>();
  auto filled = std::make_shared<bool>(false);
  auto seen = std::make_shared<std::string>();
  QObject::connect(timer, &QTimer::timeout, [=] {
    const double now = Now();
    char line[64];
    if (!*list) {
      for (QWidget* top : QApplication::topLevelWidgets())
        if (auto* found = top->findChild<QListWidget*>(QStringLiteral("LisFiles"))) *list = found;
    }
    if (QListWidget* l = *list) {
      const bool full = l->count() > 0 && l->selectionModel() && l->selectionModel()->hasSelection();
      if (full && !*filled) std::snprintf(line, sizeof line, "filled %.6f %d\n", now, int(l->count()));
      if (!full && *filled) std::snprintf(line, sizeof line, "cleared %.6f\n", now);
      if (full != *filled) *seen += line;
      *filled = full;
    }
    if (now >= until) {
      std::snprintf(line, sizeof line, "stopped %.6f\n", now);
      *seen += line;
      WriteWhole(path, *seen);
      timer->stop();
    }
  });
  timer->start(1);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(StartProbe)
