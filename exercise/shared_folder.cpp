#include "exercise/shared_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "console/group_share.h"
#include "console/runtime.h"

namespace {

const char* const kLockFile = "AUXFILES\\TULKO.LCK";
constexpr int kWorkSets = 256;

// The lock file, opened once and kept open: closing any descriptor of it would drop every
// record lock this process holds on it.
int LockDescriptor() {
  static const int fd = [] {
    const std::string path = con::native_path(kLockFile);
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0) con::share_with_folder_group(fd, path);
    return fd;
  }();
  return fd;
}

// Takes or drops a lock on one byte without waiting; false when another process holds it.
bool LockByte(int fd, off_t byte, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = byte;
  lock.l_len = 1;
  for (;;) {
    if (::fcntl(fd, F_SETLK, &lock) == 0) return true;
    if (errno != EINTR) return false;
  }
}

// The first work-file set that no other running process holds; kept for the whole run.
int WorkSet() {
  static const int set = [] {
    const int fd = LockDescriptor();
    if (fd < 0) return 0;
    for (int n = 0; n < kWorkSets; ++n) {
      if (LockByte(fd, 1 + n, F_WRLCK)) return n;
    }
    return 0;
  }();
  return set;
}

// "AUXFILES\TEXT.TMP" for set 0, "AUXFILES\TEXT3.TMP" for set 3.
std::string WorkFileOfSet(const char* base, int set) {
  return std::string("AUXFILES\\") + base + (set == 0 ? "" : std::to_string(set)) + ".TMP";
}

std::string WorkFile(const char* base) { return WorkFileOfSet(base, WorkSet()); }

const char* const kRecordBase = "RECORD";

}  // namespace

std::string TextWorkFile() { return WorkFile("TEXT"); }
std::string AnswersWorkFile() { return WorkFile("ANSWERS"); }
std::string CommentsWorkFile() { return WorkFile("COMMENTS"); }
std::string GiveUpRecordFile() { return WorkFile("TEMPINI"); }

std::string RecordWorkFile() { return WorkFile(kRecordBase); }

namespace {

// The set whose record work file is `file_name` (a bare name), or -1.
int RecordSetOf(const std::string& file_name) {
  const std::string base = kRecordBase;
  if (file_name.size() < base.size() + 4 || file_name.compare(0, base.size(), base) != 0 ||
      file_name.compare(file_name.size() - 4, 4, ".TMP") != 0)
    return -1;
  const std::string digits = file_name.substr(base.size(), file_name.size() - base.size() - 4);
  if (digits.empty()) return 0;
  if (digits.size() > 3 || digits[0] == '0') return -1;
  int set = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return -1;
    set = set * 10 + (c - '0');
  }
  return set < kWorkSets ? set : -1;
}

}  // namespace

bool IsRecordWorkFileName(const std::string& file_name) { return RecordSetOf(file_name) >= 0; }

void ForEachInterruptedRecord(const std::function<void(const std::string&)>& adopt) {
  const int own = WorkSet();
  const int fd = LockDescriptor();
  for (int set = 0; set < kWorkSets; ++set) {
    const std::string name = WorkFileOfSet(kRecordBase, set);
    struct stat info {};
    if (::stat(con::native_path(name).c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    if (set == own) {
      adopt(name);
    } else if (fd >= 0 && LockByte(fd, 1 + set, F_WRLCK)) {
      // Nobody runs on that set: its file is what a run that died left.
      adopt(name);
      LockByte(fd, 1 + set, F_UNLCK);
    }
  }
}

std::vector<std::string> LeftoverWorkFiles() {
  return {GiveUpRecordFile(), WorkFile("RANDOM"), AnswersWorkFile(), TextWorkFile(),
          CommentsWorkFile()};
}

ActivityLogTurn::ActivityLogTurn(int patience_milliseconds) {
  const int fd = LockDescriptor();
  lockable_ = fd >= 0;
  if (!lockable_) return;
  // Tried again every few milliseconds rather than waited for in the kernel, so that the wait
  // can end; the turn is held only for the moments of a hand-over.
  const auto give_up =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(patience_milliseconds);
  for (;;) {
    if (LockByte(fd, 0, F_WRLCK)) {
      held_ = true;
      return;
    }
    if (errno != EAGAIN && errno != EACCES) return;
    if (std::chrono::steady_clock::now() >= give_up) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

ActivityLogTurn::~ActivityLogTurn() {
  if (held_) LockByte(LockDescriptor(), 0, F_UNLCK);
}
