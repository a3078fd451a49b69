#include "data/install/launcher/program_copy.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <set>
#include <thread>

#include "data/install/launcher/sha256.h"
#include "data/install/launcher/shipped_record.h"

namespace launcher {
namespace {

const char* const kRecord = ".shipped";
const char* const kOldRecord = ".shipped.sha256";  // an earlier launcher's
const char* const kInstallRecord = ".installed.sha256";  // the install's, in the install
const std::string kTemporary = ".copying.";
constexpr size_t kHeadSize = 4096;

struct InstalledFile {
  std::string path;  // relative, "/" between folders
  struct stat st;
};

std::string upper(std::string s) {
  for (char& c : s) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return s;
}

bool ends_with(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

std::string error_text(int err) { return std::strerror(err); }

bool write_all(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// Reads fd from where it stands to its end, feeding the hash; keeps the first bytes in `head`.
bool read_through(int fd, Sha256& hash, int64_t& total, std::string* head, int out = -1) {
  static thread_local char buffer[1 << 16];
  total = 0;
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    if (n == 0) return true;
    hash.add(std::string_view(buffer, static_cast<size_t>(n)));
    if (head && head->size() < kHeadSize) {
      head->append(buffer, std::min(static_cast<size_t>(n), kHeadSize - head->size()));
    }
    if (out >= 0 && !write_all(out, buffer, static_cast<size_t>(n))) return false;
    total += n;
  }
}

bool read_file(const std::string& path, std::string& bytes) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  bytes.clear();
  char buffer[1 << 14];
  ssize_t n;
  while ((n = ::read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  return n == 0;
}

std::string head_of(const std::string& path, int64_t& size) {
  std::string head;
  size = -1;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return head;
  struct stat st {};
  if (::fstat(fd, &st) == 0) size = st.st_size;
  head.resize(kHeadSize);
  const ssize_t n = ::read(fd, head.data(), head.size());
  head.resize(n > 0 ? static_cast<size_t>(n) : 0);
  ::close(fd);
  return head;
}

bool is_elf(const std::string& head) { return head.compare(0, 4, "\x7f" "ELF") == 0; }

// The two programs are known by name too: an installed one that a reinstall has just emptied
// is no ELF file yet.
bool is_program(const std::string& relative, const std::string& installed_head,
                const std::string& copy_head) {
  return relative == "tulko" || relative == "AUXFILES/tulkolog" || is_elf(installed_head) ||
         is_elf(copy_head);
}

uint64_t little(const std::string& head, size_t at, int bytes) {
  uint64_t value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(head[at + i]);
  return value;
}

// Whether an ELF file of `size` bytes whose first bytes are `head` holds all it names: its
// program and section header tables and its segments. A program cut while it is being written
// fails this.
bool elf_complete(const std::string& head, int64_t size) {
  if (!is_elf(head) || head.size() < 64) return false;
  if (head[5] != 1) return true;  // not little-endian: not a program of this machine
  const bool wide = head[4] == 2;
  const uint64_t phoff = wide ? little(head, 32, 8) : little(head, 28, 4);
  const uint64_t shoff = wide ? little(head, 40, 8) : little(head, 32, 4);
  const uint64_t phsize = little(head, wide ? 54 : 42, 2), phnum = little(head, wide ? 56 : 44, 2);
  const uint64_t shsize = little(head, wide ? 58 : 46, 2), shnum = little(head, wide ? 60 : 48, 2);
  const auto within = [size](uint64_t offset, uint64_t length) {
    return offset <= uint64_t(size) && length <= uint64_t(size) - offset;
  };
  if (!within(phoff, phsize * phnum) || !within(shoff, shsize * shnum)) return false;
  if (phoff + phsize * phnum > head.size()) return true;  // segments not in the head: trust the tables
  for (uint64_t i = 0; i < phnum; ++i) {
    const size_t at = static_cast<size_t>(phoff + i * phsize);
    const uint64_t offset = wide ? little(head, at + 8, 8) : little(head, at + 4, 4);
    const uint64_t length = wide ? little(head, at + 32, 8) : little(head, at + 16, 4);
    if (!within(offset, length)) return false;
  }
  return true;
}

// A program file is whole when it is not empty and, as an ELF file, holds all it names.
bool program_whole(const std::string& head, int64_t size) {
  return size > 0 && (!is_elf(head) || elf_complete(head, size));
}

// What the install recorded of the program as it wrote it (its .installed.sha256, written after
// every file): a program that differs is being rewritten, or was left cut by an install that
// stopped. A program the record does not name is judged by its own form only.
bool matches_install_record(const std::string& installed, const std::string& relative,
                            const std::string& hash) {
  std::string bytes;
  if (!read_file(installed + "/" + kInstallRecord, bytes)) return true;
  const ShippedRecord record = parse_sha256sum_record(bytes);
  const auto found = record.find(relative);
  return found == record.end() || found->second.shipped == hash;
}

// A file changed within the last seconds may change again without its times moving (their
// granularity): its signature is not kept, so the next start reads it again.
Signature lasting(const Signature& sig) {
  const int64_t now = std::chrono::duration_cast<std::chrono::nanoseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
  if (sig.ctime_ns >= now - 2'000'000'000 || sig.mtime_ns >= now - 2'000'000'000) return {};
  return sig;
}

// Hashes a file and tells whether it stood still while it was read.
bool hash_file(const std::string& path, std::string& hash, Signature& sig, bool& settled) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat before {}, after {};
  Sha256 h;
  int64_t total = 0;
  const bool read = ::fstat(fd, &before) == 0 && read_through(fd, h, total, nullptr) &&
                    ::fstat(fd, &after) == 0;
  ::close(fd);
  if (!read) return false;
  hash = h.hex();
  sig = signature_of(before);
  settled = signature_of(before) == signature_of(after) && total == before.st_size;
  return true;
}

// The folders of `relative` (a file path) under `root`, made when missing and made writable
// when an earlier launcher left them with the install's modes.
bool make_parents(const std::string& root, const std::string& relative) {
  size_t slash = 0;
  while ((slash = relative.find('/', slash)) != std::string::npos) {
    const std::string folder = root + "/" + relative.substr(0, slash++);
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0) {
      if (::mkdir(folder.c_str(), 0777) != 0 && errno != EEXIST) return false;
    } else if (S_ISDIR(st.st_mode) && (st.st_mode & 0700) != 0700) {
      ::chmod(folder.c_str(), (st.st_mode & 07777) | 0700);
    }
  }
  return true;
}

mode_t current_umask() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

enum class Copied { Done, Unsettled, Failed };

struct CopyResult {
  std::string hash;
  Signature install, copy;
  bool install_settled = false;
  std::string error;
};

// One copy of `from` (in the install `installed`) to `to` through a temporary in the copy's top
// folder. An installed file that changed while it was read is put in place only when
// `take_unsettled`; a program that is not whole or not what the install recorded, never.
Copied copy_once(const std::string& installed, const std::string& own, const std::string& from,
                 const std::string& to, const std::string& relative, bool program,
                 bool take_unsettled, CopyResult& result) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    result.error = error_text(errno);
    return Copied::Failed;
  }
  std::string scratch = own + "/" + kTemporary + "XXXXXX";
  const int out = make_parents(own, relative) ? ::mkostemp(scratch.data(), O_CLOEXEC) : -1;
  if (out < 0) {
    result.error = error_text(errno);
    ::close(in);
    return Copied::Failed;
  }
  const auto fail = [&](int err) {
    result.error = error_text(err);
    ::close(out);
    ::unlink(scratch.c_str());
    return Copied::Failed;
  };
  struct stat before {}, after {};
  Sha256 read_hash;
  std::string head;
  int64_t total = 0;
  const bool copied = ::fstat(in, &before) == 0 && read_through(in, read_hash, total, &head, out) &&
                      ::fstat(in, &after) == 0;
  const int read_error = errno;
  ::close(in);
  if (!copied) return fail(read_error);
  result.hash = read_hash.hex();
  result.install = signature_of(before);
  const bool program_sound = !program || (program_whole(head, total) &&
                                          matches_install_record(installed, relative, result.hash));
  result.install_settled =
      signature_of(before) == signature_of(after) && total == before.st_size && program_sound;
  if (!result.install_settled && (!take_unsettled || !program_sound)) {
    ::close(out);
    ::unlink(scratch.c_str());
    return Copied::Unsettled;
  }
  // The copy is the user's to write; a program keeps its execute bits.
  if (::fchmod(out, ((before.st_mode & 0777) | 0600) & ~current_umask()) != 0) return fail(errno);
  if (::fsync(out) != 0) return fail(errno);
  // What reached the disk must be what was read.
  Sha256 written_hash;
  int64_t written = 0;
  if (::lseek(out, 0, SEEK_SET) != 0 || !read_through(out, written_hash, written, nullptr)) {
    return fail(errno);
  }
  if (written != total || written_hash.hex() != result.hash) return fail(EIO);
  if (::close(out) != 0) {
    result.error = error_text(errno);
    ::unlink(scratch.c_str());
    return Copied::Failed;
  }
  if (::rename(scratch.c_str(), to.c_str()) != 0) {
    result.error = error_text(errno);
    ::unlink(scratch.c_str());
    return Copied::Failed;
  }
  struct stat placed {};
  if (::lstat(to.c_str(), &placed) == 0) result.copy = signature_of(placed);
  return Copied::Done;
}

class Refresh {
 public:
  Refresh(const std::string& installed, const std::string& own, const Notice& notice,
          std::chrono::milliseconds wait, CopyOutcome& outcome)
      : installed_(installed), own_(own), notice_(notice), wait_(wait), outcome_(outcome) {}

  void file(const InstalledFile& file, ShippedEntry& entry);
  // Links are followed: a linked file is copied as a file, a linked folder as a folder. A link
  // that leads nowhere, or back into a folder already walked, goes to `unfollowed` with why.
  void walk(const std::string& relative, std::vector<InstalledFile>& files,
            std::vector<std::string>& left_out,
            std::vector<std::pair<std::string, std::string>>& unfollowed);

 private:
  void copy_in(const std::string& relative, bool program, bool keep_own_meanwhile,
               ShippedEntry& entry);

  const std::string& installed_;
  const std::string& own_;
  const Notice& notice_;
  // How long a start that has no usable version of a file waits for an install that is being
  // rewritten to settle. A program is then not taken (the start ends); any other file is taken
  // as it reads, and the next start looks at it again.
  const std::chrono::milliseconds wait_;
  CopyOutcome& outcome_;
  // One wait for the whole start, however many files a reinstall is rewriting.
  std::optional<std::chrono::steady_clock::time_point> give_up_;
  std::set<std::pair<dev_t, ino_t>> walked_;
};

void Refresh::walk(const std::string& relative, std::vector<InstalledFile>& files,
                   std::vector<std::string>& left_out,
                   std::vector<std::pair<std::string, std::string>>& unfollowed) {
  const std::string folder = relative.empty() ? installed_ : installed_ + "/" + relative;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const int fd = ::dirfd(dir);
  struct stat self {};
  if (::fstat(fd, &self) == 0) walked_.insert({self.st_dev, self.st_ino});
  std::vector<std::string> folders;
  while (const dirent* item = ::readdir(dir)) {
    const std::string name = item->d_name;
    if (name == "." || name == "..") continue;
    const std::string path = relative.empty() ? name : relative + "/" + name;
    struct stat st {};
    if (::fstatat(fd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISLNK(st.st_mode) && !is_run_time_file(name)) {
      if (::fstatat(fd, name.c_str(), &st, 0) != 0) {
        unfollowed.push_back({path, error_text(errno)});
        continue;
      }
      if (S_ISDIR(st.st_mode) && walked_.count({st.st_dev, st.st_ino})) {
        unfollowed.push_back({path, "it leads back into a folder already copied"});
        continue;
      }
    }
    if (S_ISDIR(st.st_mode)) {
      folders.push_back(path);
    } else if (S_ISREG(st.st_mode) && !is_run_time_file(name)) {
      int64_t size = 0;
      if (relative.empty() && name != "tulko" && is_elf(head_of(folder + "/" + name, size))) {
        left_out.push_back(name);
      } else {
        files.push_back({path, st});
      }
    }
  }
  ::closedir(dir);
  for (const std::string& path : folders) walk(path, files, left_out, unfollowed);
}

void Refresh::file(const InstalledFile& file, ShippedEntry& entry) {
  const std::string from = installed_ + "/" + file.path, to = own_ + "/" + file.path;
  const Signature install_now = signature_of(file.st);
  struct stat st {};
  const bool have_copy = ::lstat(to.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  if (!have_copy) {
    int64_t size = 0;
    copy_in(file.path, is_program(file.path, head_of(from, size), ""), false, entry);
    return;
  }
  if (!(st.st_mode & S_IWUSR)) {  // an earlier launcher kept the install's modes
    ::chmod(to.c_str(), (st.st_mode & 07777) | S_IWUSR);
    ::lstat(to.c_str(), &st);
  }
  const Signature copy_now = signature_of(st);
  std::string install_hash = install_now == entry.install ? entry.install_hash : "";
  std::string copy_hash = copy_now == entry.copy ? entry.copy_hash : "";
  if (!install_hash.empty() && install_hash == copy_hash) return;  // the usual start
  if (copy_hash.empty()) {
    Signature sig;
    bool settled = false;
    if (!hash_file(to, copy_hash, sig, settled)) return;
    entry.copy = settled ? lasting(sig) : Signature{};
    entry.copy_hash = copy_hash;
  }
  bool install_settled = true;
  if (install_hash.empty()) {
    Signature sig;
    if (!hash_file(from, install_hash, sig, install_settled)) {
      outcome_.notes.push_back("cannot read " + from + ": " + error_text(errno));
      return;
    }
    entry.install = install_settled ? lasting(sig) : Signature{};
    entry.install_hash = install_settled ? install_hash : "";
  }
  if (install_settled && install_hash == copy_hash) {
    entry.shipped = install_hash;  // the copy holds what the install ships: it follows updates
    return;
  }
  int64_t copy_size = 0, installed_size = 0;
  const std::string copy_head = head_of(to, copy_size);
  const bool program = is_program(file.path, head_of(from, installed_size), copy_head);
  // A file the user changed, or one that no record vouches for, stays.
  if (!program && copy_hash != entry.shipped) return;
  copy_in(file.path, program, !program || program_whole(copy_head, copy_size), entry);
}

void Refresh::copy_in(const std::string& relative, bool program, bool keep_own_meanwhile,
                      ShippedEntry& entry) {
  const std::string from = installed_ + "/" + relative, to = own_ + "/" + relative;
  for (;;) {
    CopyResult result;
    const bool last_try = give_up_ && std::chrono::steady_clock::now() >= *give_up_;
    const Copied copied =
        copy_once(installed_, own_, from, to, relative, program, last_try, result);
    if (copied == Copied::Failed) {
      outcome_.notes.push_back("cannot copy " + from + " to " + to + ": " + result.error);
      return;
    }
    if (copied == Copied::Done) {
      // Shipped is what was read and written, checked; the install's signature is kept only
      // when the file stood still, so a file still being rewritten is looked at again.
      entry.shipped = result.hash;
      entry.install = result.install_settled ? lasting(result.install) : Signature{};
      entry.install_hash = result.install_settled ? result.hash : "";
      entry.copy = lasting(result.copy);
      entry.copy_hash = result.hash;
      return;
    }
    // The installed file is being rewritten. A usable version in the copy serves this run;
    // the next start takes the new one.
    if (keep_own_meanwhile) return;
    if (last_try) {
      // Only a program is refused at the end of the wait: the run cannot start without it.
      outcome_.ok = false;
      outcome_.notes.push_back(not_whole_note(from));
      return;
    }
    if (!give_up_) {
      give_up_ = std::chrono::steady_clock::now() + wait_;
      if (notice_) notice_(waiting_note(installed_, wait_));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

// Under the lock no other start writes the copy: a temporary there is what a killed start left
// (or an earlier launcher's scratch record, .shipped.new.PID).
void remove_stale_temporaries(const std::string& own) {
  DIR* dir = ::opendir(own.c_str());
  if (!dir) return;
  while (const dirent* item = ::readdir(dir)) {
    const std::string name = item->d_name;
    if (name.rfind(kTemporary, 0) == 0 || name.rfind(".shipped.new.", 0) == 0) {
      ::unlinkat(::dirfd(dir), item->d_name, 0);
    }
  }
  ::closedir(dir);
}

bool write_record(const std::string& own, const ShippedRecord& record) {
  std::string scratch = own + "/" + kTemporary + "XXXXXX";
  const int fd = ::mkostemp(scratch.data(), O_CLOEXEC);
  if (fd < 0) return false;
  const std::string bytes = format_record(record);
  bool ok = write_all(fd, bytes.data(), bytes.size());
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(scratch.c_str(), (own + "/" + kRecord).c_str()) == 0;
  if (!ok) ::unlink(scratch.c_str());
  return ok;
}

bool make_folder_path(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0 && !make_folder_path(path.substr(0, slash))) return false;
  return ::mkdir(path.c_str(), 0777) == 0 || errno == EEXIST;
}

}  // namespace

std::string waiting_note(const std::string& installed, std::chrono::milliseconds wait) {
  return "the install in " + installed + " is being updated; waiting up to " +
         std::to_string(std::chrono::duration_cast<std::chrono::seconds>(wait).count()) +
         " s for it to finish";
}

std::string not_whole_note(const std::string& program) {
  return program + " is not whole: the install is still being updated (or an install stopped "
         "half way); it was neither copied nor run. Start again when the install is done, or "
         "install again.";
}

bool wait_for_whole_program(const std::string& installed, const std::string& relative,
                            const Notice& notice, std::chrono::milliseconds wait) {
  const auto give_up = std::chrono::steady_clock::now() + wait;
  for (bool told = false;; told = true) {
    int64_t size = 0;
    const std::string head = head_of(installed + "/" + relative, size);
    if (program_whole(head, size)) return true;
    if (std::chrono::steady_clock::now() >= give_up) return false;
    if (!told && notice) notice(waiting_note(installed, wait));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

bool is_run_time_file(const std::string& name) {
  const std::string up = upper(name);
  if (ends_with(up, ".LOG") || ends_with(up, ".TMP") || up == "TULKO.INI" || up == "TULKO.LCK") {
    return true;
  }
  if (name.rfind(".shipped", 0) == 0 || name.rfind(kTemporary, 0) == 0) return true;
  if (name.rfind(kInstallRecord, 0) == 0) return true;  // the install's own record, never shipped
  // A replacement's temporary: NAME.EXT.XXXXXX.
  return name.size() >= 8 && name[name.size() - 7] == '.' && name.find('.') < name.size() - 7;
}

CopyOutcome refresh_copy(const std::string& installed, const std::string& own,
                         const Notice& notice, std::chrono::milliseconds wait) {
  CopyOutcome outcome;
  if (!make_folder_path(own)) {
    outcome.ok = false;
    outcome.notes.push_back("cannot make the folder " + own + ": " + error_text(errno));
    return outcome;
  }
  const int lock = ::open(own.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock >= 0) {
    while (::flock(lock, LOCK_EX) != 0 && errno == EINTR) {
    }
  }
  remove_stale_temporaries(own);

  std::string bytes;
  ShippedRecord record;
  bool migrating = false;
  if (read_file(own + "/" + kRecord, bytes)) {
    record = parse_record(bytes);
  } else if (read_file(own + "/" + kOldRecord, bytes)) {
    record = parse_sha256sum_record(bytes);
    migrating = true;
  }

  Refresh refresh(installed, own, notice, wait, outcome);
  std::vector<InstalledFile> files;
  std::vector<std::string> left_out;
  std::vector<std::pair<std::string, std::string>> unfollowed;
  refresh.walk("", files, left_out, unfollowed);
  ShippedRecord now;
  // A link that cannot be followed is told once: the record keeps its name (with nothing
  // shipped) while the link stays so.
  for (const auto& [path, why] : unfollowed) {
    if (!record.count(path)) {
      outcome.notes.push_back("the link " + installed + "/" + path + " is left out of your copy: " +
                              why);
    }
    now[path] = ShippedEntry{};
  }
  for (const InstalledFile& file : files) {
    auto found = record.find(file.path);
    ShippedEntry entry = found == record.end() ? ShippedEntry{} : found->second;
    refresh.file(file, entry);
    now[file.path] = entry;
  }
  // Programs that run from the install: a copy an earlier launcher made of them goes.
  for (const std::string& name : left_out) {
    struct stat st {};
    const std::string path = own + "/" + name;
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(path.c_str());
  }
  if ((now != record || migrating) && write_record(own, now) && migrating) {
    ::unlink((own + "/" + kOldRecord).c_str());
  }
  if (lock >= 0) ::close(lock);
  return outcome;
}

}  // namespace launcher
