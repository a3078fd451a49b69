// The record a user's copy of the program folder keeps of the files shipped into it
// (.shipped in the copy): for every shipped path, the contents last shipped there, and what the
// installed file and the copied file held when last looked at, with the size and times they had
// then. A later start compares sizes and times and reads a file again only when they differ.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace launcher {

// What tells, without reading it, that a file is still the one looked at before. The change
// time moves on every write and cannot be set back by a user.
struct Signature {
  int64_t size = -1;
  int64_t mtime_ns = 0;
  int64_t ctime_ns = 0;
  uint64_t inode = 0;
  bool operator==(const Signature&) const = default;
};
Signature signature_of(const struct stat& st);

struct ShippedEntry {
  std::string shipped;       // SHA-256 of the version last shipped into the copy; "" none
  Signature install;         // the installed file when its SHA-256 was install_hash
  std::string install_hash;  // "" when not known
  Signature copy;            // the copied file when its SHA-256 was copy_hash
  std::string copy_hash;
  bool operator==(const ShippedEntry&) const = default;
};

// Paths are relative to the program folder, with "/" between folders.
using ShippedRecord = std::map<std::string, ShippedEntry>;

std::string format_record(const ShippedRecord& record);
// Lines that cannot be read are left out: their files are then looked at afresh.
ShippedRecord parse_record(std::string_view bytes);
// The record of earlier launchers, .shipped.sha256: sha256sum's lines "HASH  PATH" (a line
// starting with "\" holds a path with "\\" for a backslash and "\n" for a line end). Only the
// shipped contents are known from it.
ShippedRecord parse_sha256sum_record(std::string_view bytes);

}  // namespace launcher
