// The numbered sequential text files of the text programs: open for input, output or append by
// number, read lines, print with 14-column zones, delete by wildcard, rename. Each operation
// returns 0 or the runtime error number that it raises; the runtime turns that into the error
// dialog. Writes go to the file at once (no buffer is lost when the process ends abruptly).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <sys/types.h>

#include "console/runtime.h"

namespace con {

// Opens `path` (a native path) with `flags` (and `mode` when it creates the file) only when it is
// a regular file: a FIFO, a device or a socket is refused (-1, errno ENXIO) and a folder too
// (-1, errno EISDIR), and the open itself never waits (for a FIFO's other end, say). Any other
// failure is -1 with the open's errno. The descriptor returned blocks as usual.
int open_regular_file(const std::string& path, int flags, mode_t mode = 0666);

// "*" matches any run of characters, "?" one character; everything else matches itself.
bool wildcard_match(std::string_view pattern, std::string_view name);

class NumberedFiles {
 public:
  static constexpr int kHighestNumber = 255;

  NumberedFiles();
  ~NumberedFiles();
  NumberedFiles(const NumberedFiles&) = delete;
  NumberedFiles& operator=(const NumberedFiles&) = delete;

  // Only a regular file is opened: a folder is error 53, a FIFO, device or socket error 52.
  int open(const std::string& name, FileMode mode, int number);
  int close(int number);
  void close_all();
  // A file open for output or append is always at its end.
  int eof(int number, bool& at_end);
  // Reading a file open for output or append, or printing to one open for input, is error 52.
  int line_input(int number, std::string& line);
  // Error 61 when the bytes could not all be written (a full disk); the file is then cut back to
  // its length before the print, so a print is whole or absent.
  int print(int number, std::string_view text, PrintEnd end);
  // The lowest number not in use; 0 when all are.
  int free_number() const;

  static int kill(const std::string& pattern);
  // Error 58 when a file of the new name exists: it is never replaced.
  static int rename(const std::string& old_name, const std::string& new_name);
  // Replaces the file `name` (or creates it) with `bytes` in one step: the bytes go to a new file
  // beside it, which is checked (every byte written, flushed to the disk) and then renamed over
  // the old one. On any failure the new file is removed and the old one stays as it was: 61 when
  // the bytes could not all be written (a full disk), 53 or 52 when the folder or the name cannot
  // take the file (a folder of that name, a missing folder), 52 when a FIFO, device or socket
  // has the name. An existing file keeps its permission bits.
  static int replace_whole(const std::string& name, std::string_view bytes);
  // Removes from `folder` the new files ("NAME.XXXXXX") that replacements of the files `ours`
  // accepts (by NAME) left when their run was killed; a replacement under way in any process
  // keeps its file. Returns how many went.
  static int remove_left_replacements(const std::string& folder,
                                      const std::function<bool(const std::string&)>& ours);

 private:
  struct OpenFile;
  std::map<int, std::unique_ptr<OpenFile>> files_;
};

}  // namespace con
