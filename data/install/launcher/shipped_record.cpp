/*
 * Reads and writes the record of shipped files kept in the copy: a header line, then one line per
 * file with the shipped hash, the install's hash and signature, the copy's hash and signature, and
 * the escaped path. Every field before the path ends with a space. Parsing drops any line that
 * does not read whole, and a record with another header reads as empty. parse_sha256sum_record
 * turns sha256sum output into entries that hold only the shipped hash. signature_of supplies the
 * size, nanosecond times and inode that the record compares.
 */
#include "data/install/launcher/shipped_record.h"

#include <charconv>
#include <vector>

namespace launcher {
namespace {

// A record whose first line differs from this reads as empty, so every file is hashed again.
const std::string_view kHeader = "tulko shipped files 2";

bool is_hash(std::string_view s) {
  if (s.size() != 64) return false;
  for (char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// A path on one line: "\" and line ends escaped.
std::string escape(std::string_view path) {
  std::string out;
  for (char c : path) {
    if (c == '\\') {
      out += "\\\\";
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}

// Fails on an empty path, so a line with nothing after its last field is dropped. Also fails on
// any escape other than "\\" or "\n".
bool unescape(std::string_view text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    // A lone backslash at the end fails the line.
    if (++i == text.size()) return false;
    if (text[i] == '\\') {
      out += '\\';
    } else if (text[i] == 'n') {
      out += '\n';
    } else {
      return false;
    }
  }
  return !out.empty();
}

template <typename Number>
bool take_number(std::string_view& rest, Number& value) {
  // A number must end exactly at a blank. "12 " parses, while "12x " or a final "12" fails.
  const size_t blank = rest.find(' ');
  if (blank == std::string_view::npos) return false;
  const auto [end, error] = std::from_chars(rest.data(), rest.data() + blank, value);
  if (error != std::errc() || end != rest.data() + blank) return false;
  rest.remove_prefix(blank + 1);
  return true;
}

bool take_hash(std::string_view& rest, std::string& hash) {
  const size_t blank = rest.find(' ');
  if (blank == std::string_view::npos) return false;
  const std::string_view word = rest.substr(0, blank);
  // "-" stands for an empty hash, as format_record writes it.
  if (word == "-") {
    hash.clear();
  } else if (is_hash(word)) {
    hash = std::string(word);
  } else {
    return false;
  }
  rest.remove_prefix(blank + 1);
  return true;
}

bool take_signature(std::string_view& rest, Signature& sig) {
  return take_number(rest, sig.size) && take_number(rest, sig.mtime_ns) &&
         take_number(rest, sig.ctime_ns) && take_number(rest, sig.inode);
}

// A last line without a newline is kept. Text ending in "\n" gives no empty last line: "a\n"
// yields just "a".
std::vector<std::string_view> lines_of(std::string_view bytes) {
  std::vector<std::string_view> lines;
  while (!bytes.empty()) {
    const size_t end = bytes.find('\n');
    lines.push_back(bytes.substr(0, end));
    if (end == std::string_view::npos) break;
    bytes.remove_prefix(end + 1);
  }
  return lines;
}

void put_signature(std::string& out, const Signature& sig) {
  out += std::to_string(sig.size) + ' ' + std::to_string(sig.mtime_ns) + ' ' +
         std::to_string(sig.ctime_ns) + ' ' + std::to_string(sig.inode) + ' ';
}

}  // namespace

Signature signature_of(const struct stat& st) {
  Signature sig;
  sig.size = st.st_size;
  // Seconds and nanoseconds are joined into one count: 3 s and 500 ns give 3000000500.
  sig.mtime_ns = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
  sig.ctime_ns = int64_t(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
  sig.inode = st.st_ino;
  return sig;
}

std::string format_record(const ShippedRecord& record) {
  std::string out(kHeader);
  out += '\n';
  for (const auto& [path, entry] : record) {
    out += (entry.shipped.empty() ? "-" : entry.shipped) + ' ';
    out += (entry.install_hash.empty() ? "-" : entry.install_hash) + ' ';
    put_signature(out, entry.install);
    out += (entry.copy_hash.empty() ? "-" : entry.copy_hash) + ' ';
    put_signature(out, entry.copy);
    out += escape(path) + '\n';
  }
  return out;
}

ShippedRecord parse_record(std::string_view bytes) {
  ShippedRecord record;
  const std::vector<std::string_view> lines = lines_of(bytes);
  if (lines.empty() || lines[0] != kHeader) return record;
  for (size_t i = 1; i < lines.size(); ++i) {
    std::string_view rest = lines[i];
    ShippedEntry entry;
    std::string path;
    if (take_hash(rest, entry.shipped) && take_hash(rest, entry.install_hash) &&
        take_signature(rest, entry.install) && take_hash(rest, entry.copy_hash) &&
        take_signature(rest, entry.copy) && unescape(rest, path)) {
      record[path] = entry;
    }
  }
  return record;
}

ShippedRecord parse_sha256sum_record(std::string_view bytes) {
  ShippedRecord record;
  for (std::string_view line : lines_of(bytes)) {
    // A leading backslash marks a line whose name is escaped. After it come 64 hex digits, two
    // spaces and the name. The minimum of 67 characters requires a name of at least one character.
    const bool escaped = !line.empty() && line[0] == '\\';
    if (escaped) line.remove_prefix(1);
    if (line.size() < 67 || !is_hash(line.substr(0, 64)) || line.substr(64, 2) != "  ") continue;
    std::string path;
    if (escaped) {
      if (!unescape(line.substr(66), path)) continue;
    } else {
      path = std::string(line.substr(66));
    }
    // Only the shipped hash is set. The install and copy hashes stay empty, so the next refresh
    // hashes both files.
    record[path].shipped = std::string(line.substr(0, 64));
  }
  return record;
}

}  // namespace launcher
