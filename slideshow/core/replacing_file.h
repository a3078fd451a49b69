// Replacing a file only once its new content is complete: the new bytes go to a temporary file
// beside the target (same folder, so the final rename is atomic), which is synced and renamed
// over the target at commit. Until then, and whenever anything fails, the earlier file stays as
// it was; a temporary file that was not committed is removed.
//
// A killed writer cannot remove its temporary, so each writer keeps its temporary locked (flock)
// as long as it lives; opening a new one for a target first removes the temporaries of that
// target that no living writer holds.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace slideshow {

class ReplacingFile {
 public:
  ReplacingFile() = default;
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  // Removes the temporary file when it was not committed.
  ~ReplacingFile();

  // Creates a new temporary file beside target (false when target names something other than
  // a file, such as a device, which is never replaced), "target.~XXXXXX" with suffix after the
  // random part (the suffix lets another program that adds its own extension be handed the
  // name), after removing the left-over temporaries of the same target and suffix.
  bool open(const std::string& target, std::string_view suffix = {});
  // Writes all bytes; false (and the file is then spoilt) when they do not all reach it.
  bool write(const void* bytes, size_t count);
  bool write(std::string_view bytes) { return write(bytes.data(), bytes.size()); }
  // Overwrites bytes already written (a header whose counts are known only at the end).
  bool write_at(uint64_t offset, std::string_view bytes);
  // Hands the name to code that writes the file itself, in place (opening it by its name); the
  // descriptor stays open, so the file stays locked as this writer's.
  bool close_for_writer();
  // Syncs, gives the file mode (a negative mode: the earlier target's mode, or NewFileMode()
  // when there is none), and renames it over the target.
  bool commit(int mode = -1);
  // Removes the temporary file.
  void abandon();

  bool is_open() const { return fd_ >= 0; }
  const std::string& temp_path() const { return temp_; }
  const std::string& target() const { return target_; }

 private:
  int fd_ = -1;
  bool handed_over_ = false;
  std::string target_;
  std::string temp_;
};

// Writes all bytes to the open descriptor fd, again after an interruption; false when they do not
// all reach it (a full disk, a file-size limit).
bool WriteAll(int fd, std::string_view bytes);

// The mode a program's new file gets: 0666 less the process's umask.
mode_t NewFileMode();

// The temporaries of target with suffix ("target.~XXXXXX" + suffix) in its folder that no living
// writer holds are removed; the number removed. The folder is locked meanwhile.
int RemoveLeftOverTemporaries(const std::string& target, std::string_view suffix = {});

}  // namespace slideshow
