#include "slideshow/ui/browser/folder_watcher.h"

#include <QHash>
#include <QMetaObject>
#include <QMultiHash>
#include <QSet>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <mutex>

#include "slideshow/core/native_file_name.h"

namespace {

// Sub-folders made, removed or renamed in the folder, and the folder itself removed or renamed.
constexpr uint32_t kWatchedEvents =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

}  // namespace

// What the owner's thread and the watcher thread share; the descriptors live as long as both.
struct TFolderWatcher::State {
  int notices = -1;  // the kernel's notices (inotify)
  int stop = -1;     // written once when the watcher goes
  mutable std::mutex mutex;
  // Two paths of one folder (a link) share its watch.
  QMultiHash<int, QString> paths;
  QHash<QString, int> watches;
  // The sub-folders each folder had when last looked at: a burst in which folders came and went
  // again (a busy temporary folder) leaves them as they were and is not handed over.
  QHash<QString, QStringList> seen;

  ~State() {
    if (notices >= 0) close(notices);
    if (stop >= 0) close(stop);
  }
  QStringList PathsOf(int watch) const { return paths.values(watch); }
  void Forget(int watch) {
    for (const QString& path : paths.values(watch)) {
      watches.remove(path);
      seen.remove(path);
    }
    paths.remove(watch);
  }
};

namespace {

QStringList SubFolders(const QString& path) {
  QStringList names = native_file_name::Entries(path, native_file_name::Kind::folders);
  names.sort();
  return names;
}

}  // namespace

TFolderWatcher::TFolderWatcher(QObject* parent) : QObject(parent), state_(std::make_shared<State>()) {
  state_->notices = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  state_->stop = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  // Without notices the tree still works; folders then appear on a refresh only.
  if (state_->notices >= 0 && state_->stop >= 0) thread_ = std::thread([this] { Run(); });
}

TFolderWatcher::~TFolderWatcher() {
  if (thread_.joinable()) {
    const uint64_t one = 1;
    while (write(state_->stop, &one, sizeof one) < 0 && errno == EINTR) {
    }
    thread_.join();
  }
}

bool TFolderWatcher::AddPath(const QString& path) {
  if (path.isEmpty() || state_->notices < 0) return false;
  {
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (state_->watches.contains(path)) return true;
  }
  // Looked at before the watch starts, as the tree read it: a change after this is noticed.
  const QStringList before = SubFolders(path);
  std::lock_guard<std::mutex> lock(state_->mutex);
  if (state_->watches.contains(path)) return true;
  const int watch = inotify_add_watch(state_->notices, native_file_name::Encode(path).constData(), kWatchedEvents);
  if (watch < 0) return false;
  state_->watches.insert(path, watch);
  state_->paths.insert(watch, path);
  state_->seen.insert(path, before);
  return true;
}

void TFolderWatcher::RemovePath(const QString& path) {
  std::lock_guard<std::mutex> lock(state_->mutex);
  auto found = state_->watches.find(path);
  if (found == state_->watches.end()) return;
  const int watch = found.value();
  state_->watches.erase(found);
  state_->seen.remove(path);
  state_->paths.remove(watch, path);
  if (!state_->paths.contains(watch)) inotify_rm_watch(state_->notices, watch);
}

QStringList TFolderWatcher::Directories() const {
  std::lock_guard<std::mutex> lock(state_->mutex);
  return state_->watches.keys();
}

void TFolderWatcher::Report(const QStringList& paths) {
  if (OnChanged) OnChanged(paths);
}

void TFolderWatcher::Run() {
  const std::shared_ptr<State> state = state_;
  alignas(inotify_event) char buffer[16384];
  for (;;) {
    // Asleep until the first notice of a burst (or the stop).
    pollfd both[2] = {{state->notices, POLLIN, 0}, {state->stop, POLLIN, 0}};
    if (poll(both, 2, -1) < 0 && errno != EINTR) return;
    if (both[1].revents) return;
    if (!both[0].revents) continue;
    // The rest of the burst gathers in the kernel meanwhile; it is read in one go afterwards.
    pollfd stop{state->stop, POLLIN, 0};
    if (poll(&stop, 1, kBurstMs) > 0) return;
    QSet<QString> changed, gone;
    bool everything = false;
    for (;;) {
      const ssize_t got = read(state->notices, buffer, sizeof buffer);
      if (got <= 0) {
        if (got < 0 && errno == EINTR) continue;
        break;
      }
      std::lock_guard<std::mutex> lock(state->mutex);
      for (ssize_t at = 0; at < got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
        at += ssize_t(sizeof(inotify_event) + event->len);
        if (event->mask & IN_Q_OVERFLOW) {
          // Notices were lost: every folder is looked at again.
          everything = true;
        } else if (event->mask & (IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) {
          for (const QString& path : state->PathsOf(event->wd)) gone.insert(path);
          // The watch has gone with its folder: one made again under the name is watched anew.
          if (event->mask & IN_IGNORED) state->Forget(event->wd);
        } else if (event->mask & IN_ISDIR) {
          for (const QString& path : state->PathsOf(event->wd)) changed.insert(path);
        }
      }
    }
    if (everything) {
      std::lock_guard<std::mutex> lock(state->mutex);
      for (auto it = state->watches.cbegin(); it != state->watches.cend(); ++it) changed.insert(it.key());
    }
    // Only folders whose sub-folders now differ from the last look, and folders that went.
    for (const QString& path : QSet<QString>(changed)) {
      if (gone.contains(path)) continue;
      const QStringList now = SubFolders(path);
      std::lock_guard<std::mutex> lock(state->mutex);
      auto last = state->seen.find(path);
      if (last == state->seen.end()) continue;  // no longer watched
      if (*last == now) changed.remove(path);
      else *last = now;
    }
    changed.unite(gone);
    if (changed.isEmpty()) continue;
    // Handed to the window in one piece; the object outlives the thread, which is joined first.
    QStringList paths(changed.begin(), changed.end());
    paths.sort();
    QMetaObject::invokeMethod(this, [this, paths] { Report(paths); }, Qt::QueuedConnection);
  }
}
