/*
 * Opens the file in binary at its end and tests its last byte for CR or LF.
 */
#include "exercise/file_ends.h"

#include <fstream>

#include "console/runtime.h"

bool EndsWithLineEnd(const std::string& name) {
  std::ifstream in(con::native_path(name), std::ios::binary | std::ios::ate);
  if (!in) return true;
  const std::streamoff size = in.tellg();
  // A failed tellg gives -1, also counted as empty.
  if (size <= 0) return true;
  in.seekg(size - 1);
  const int last = in.get();
  return last == '\n' || last == '\r';
}
