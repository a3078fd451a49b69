// TFolderWatcher: watches folders for sub-folders that appear, vanish or change their names, on
// a thread of its own. The kernel's notices are read in bursts, at most once per kBurstMs, and
// only notices about folders count: files made and removed by the thousand in a watched folder
// cost the watcher a few wakeups a second and the window none. The window hears once per burst
// that changed folders, with each watched folder concerned named once.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <thread>

class TFolderWatcher : public QObject {
 public:
  explicit TFolderWatcher(QObject* parent = nullptr);
  ~TFolderWatcher() override;
  TFolderWatcher(const TFolderWatcher&) = delete;
  TFolderWatcher& operator=(const TFolderWatcher&) = delete;

  // Starts watching a folder; false when it cannot be watched (it has gone, or no notices are
  // to be had). Watching a folder twice is watching it once.
  bool AddPath(const QString& path);
  void RemovePath(const QString& path);
  // The folders watched now. A folder that went (removed, or its watch dropped by the system) is
  // no longer among them once its change has been reported.
  QStringList Directories() const;

  // Runs on the thread the watcher belongs to (the user interface's) once per burst of notices
  // that concerned folders: the watched folders whose sub-folders changed, or that went.
  std::function<void(const QStringList&)> OnChanged;

  // How long a burst of notices is gathered before it is read.
  static constexpr int kBurstMs = 200;

 private:
  void Run();
  void Report(const QStringList& paths);

  struct State;
  std::shared_ptr<State> state_;
  std::thread thread_;
};
