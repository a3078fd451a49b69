/*
 * Implements the slideshow table. Cells live in rows_ as rows of differing widths, grown on
 * demand, while last_row_, last_column_ and sized_ form a separate declared size that clips every
 * read and the text writer. Writers take the write lock and readers a read lock through lock(),
 * which only tracks state inside the object. Byte cells are kept as the stream marker followed by
 * hex text and decoded on request. The table text is produced by write_xml through TableTextSink
 * and read by parse, which either copies cells or, in place, leaves large cells as views into a
 * backing text held alive in backings_.
 */
#include "slideshow/core/table.h"

#include <algorithm>
#include <limits>
#include <new>
#include <stdexcept>

#include "slideshow/core/hex_text.h"
#include "slideshow/core/table_text_search.h"
#include "slideshow/core/text_number.h"

namespace slideshow {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>";
constexpr std::string_view kRootOpen = "<CLASS_TABLE_XML>";
constexpr std::string_view kRootClose = "</CLASS_TABLE_XML>";
constexpr std::string_view kRowsOpen = "<CLASS_TABLE_ROWS>";
constexpr std::string_view kRowsClose = "</CLASS_TABLE_ROWS>";
constexpr std::string_view kColumnsOpen = "<CLASS_TABLE_COLUMNS>";
constexpr std::string_view kColumnsClose = "</CLASS_TABLE_COLUMNS>";
// The writer indents rows by one space and cells by two and ends each line with CR LF; the reader
// only searches for the tags and ignores this layout.
constexpr std::string_view kRowOpen = " <CLASS_TABLE_ROW>";
constexpr std::string_view kRowClose = " </CLASS_TABLE_ROW>";
constexpr std::string_view kCellOpen = "  <CLASS_TABLE_COLUMN>";
constexpr std::string_view kCellClose = "</CLASS_TABLE_COLUMN>";

// Tags as the reader searches for them (without the indentation the writer puts before them).
constexpr std::string_view kRowTag = "<CLASS_TABLE_ROW>";
constexpr std::string_view kCellTag = "<CLASS_TABLE_COLUMN>";
// How both of them start.
constexpr std::string_view kTagStart = "<CLASS_TABLE_";

// Every tag text of the table text, opening and closing, unindented; breaks_table_text compares
// cells against this list.
constexpr std::string_view kTagTexts[] = {kRootOpen,    kRootClose,    kRowsOpen,
                                          kRowsClose,   kColumnsOpen,  kColumnsClose,
                                          kRowTag,      "</CLASS_TABLE_ROW>", kCellTag,
                                          kCellClose};

// Largest allowed last_row_, so that row_count() = last_row_ + 1 stays within int32_t.
constexpr int32_t kMaxLast = std::numeric_limits<int32_t>::max() - 1;

}  // namespace

class_table::class_table() { reset(); }

void class_table::reset() {
  last_row_ = -1;
  last_column_ = -1;
  sized_ = false;
  lock_count_ = 0;
  lock_state_ = 0;
}

// Kind 1 may stack with other read locks and counts them. Kind 2 is granted only when no lock of
// either kind is held. Kind 0 frees a write lock at once, or drops one read lock and frees the
// state when the count reaches 0. Any other kind changes nothing and answers 1. Example: after two
// read locks, a write lock is refused until both have been released.
int class_table::lock(int kind) {
  switch (kind) {
    case 1:
      if (lock_state_ == 2) return 0;
      lock_state_ = 1;
      ++lock_count_;
      return 1;
    case 2:
      if (lock_state_ != 0) return 0;
      lock_state_ = 2;
      return 1;
    case 0:
      if (lock_state_ == 2) {
        lock_state_ = 0;
        lock_count_ = 0;
      } else {
        --lock_count_;
        if (lock_count_ <= 0) lock_state_ = 0;
      }
      return 1;
    default:
      return 1;
  }
}

// Like every write, refused with 0 while any lock is held. The cells go before the backings they
// may point into, so no cell is left viewing released text.
int class_table::clear() {
  if (!lock(2)) return 0;
  rows_.clear();
  rows_.shrink_to_fit();
  backings_.clear();
  last_row_ = -1;
  last_column_ = -1;
  sized_ = false;
  lock(0);
  return 1;
}

// Both an ignored call and an applied one answer 1; only a refused lock gives 0. rows = 0 still
// counts as sized, so set_size(3, 0) blocks every later set_size until clear or reset.
int class_table::set_size(int32_t columns, int32_t rows) {
  if (!lock(2)) return 0;
  if (columns > 0 && rows >= 0 && !sized_) {
    last_column_ = columns - 1;
    last_row_ = rows - 1;
    sized_ = true;
  }
  lock(0);
  return 1;
}

// Ignored on an unsized table and for n <= 0. Example: with 7 declared rows (last_row_ 6),
// add_rows(3) gives last_row_ 9 and row_count 10.
int class_table::add_rows(int32_t n) {
  if (!lock(2)) return 0;
  if (n > 0 && sized_) {
    // Capped so that row_count stays a 32-bit number.
    last_row_ = static_cast<int32_t>(std::min<int64_t>(int64_t{last_row_} + n, kMaxLast));
  }
  lock(0);
  return 1;
}

// Unlike set_size, it replaces the size of a table that is already sized.
int class_table::resize(int32_t columns, int32_t rows) {
  if (!lock(2)) return 0;
  // A refused size answers 0 and leaves the declared size as it was; parse relies on this when the
  // text declares no columns.
  if (columns <= 0 || rows < 0) {
    lock(0);
    return 0;
  }
  if (sized_) {
    last_column_ = columns - 1;
    last_row_ = rows - 1;
    lock(0);
    return 1;
  }
  // The write lock is released first because set_size takes it itself and would otherwise be
  // refused.
  lock(0);
  return set_size(columns, rows);
}

// An unsized table counts 0 rows and columns whatever cells are stored.
int32_t class_table::row_count() const { return sized_ ? last_row_ + 1 : 0; }

int32_t class_table::column_count() const { return sized_ ? last_column_ + 1 : 0; }

// Appends rows, each column + 1 empty cells wide, until the row exists, then widens that row if it
// is narrower; wider rows keep their width. Example: storing (0, 7) in an empty table appends rows
// 0 to 7, each one cell wide. Answers nullptr for negative coordinates or when memory runs out.
class_table::Cell* class_table::cell_slot(int32_t column, int32_t row) {
  if (column < 0 || row < 0) return nullptr;
  try {
    size_t width = static_cast<size_t>(column) + 1;
    while (rows_.size() <= static_cast<size_t>(row)) rows_.emplace_back(width);
    std::vector<Cell>& cells = rows_[static_cast<size_t>(row)];
    if (cells.size() < width) cells.resize(width);
    return &cells[static_cast<size_t>(column)];
  } catch (const std::bad_alloc&) {
    return nullptr;
  } catch (const std::length_error&) {
    return nullptr;
  }
}

// Turns any view into owned text, cutting the cell's tie to a backing. It takes no lock and checks
// no size, so a cell stored outside the declared size stays hidden until the size grows over it.
int class_table::set_cell(int32_t column, int32_t row, tab_value text) {
  Cell* cell = cell_slot(column, row);
  if (cell == nullptr) return 0;
  cell->owned = std::move(text);
  cell->view = {};
  cell->backing = nullptr;
  cell->external = false;
  return 1;
}

int class_table::set_cell_view(int32_t column, int32_t row, std::string_view text,
                               const TextBacking* backing) {
  Cell* cell = cell_slot(column, row);
  if (cell == nullptr) return 0;
  // The owned string's memory is released, since from now on the cell's text is the view into the
  // backing.
  cell->owned.clear();
  cell->owned.shrink_to_fit();
  cell->view = text;
  cell->backing = backing;
  cell->external = true;
  return 1;
}

int class_table::set_cell_text(int32_t column, int32_t row, tab_value text) {
  if (!lock(2)) return 0;
  int result = set_cell(column, row, std::move(text));
  lock(0);
  return result;
}

// Example: bytes 47 49 46 become "<CT_STREAM>474946", 11 + 2 × 3 = 17 characters; count 0 stores
// the bare marker and answers 1. Running out of memory answers 0, with the lock released.
int class_table::set_cell_stream(int32_t column, int32_t row, const uint8_t* bytes, int64_t count) {
  if (bytes == nullptr || count < 0) return 0;
  if (!lock(2)) return 0;
  int result = 0;
  try {
    std::string text(kStreamMarker.size() + 2 * static_cast<size_t>(count), '\0');
    std::copy(kStreamMarker.begin(), kStreamMarker.end(), text.begin());
    hex_encode(bytes, static_cast<size_t>(count), text.data() + kStreamMarker.size());
    result = set_cell(column, row, std::move(text));
  } catch (const std::bad_alloc&) {
    result = 0;
  } catch (const std::length_error&) {
    result = 0;
  }
  lock(0);
  return result;
}

int64_t class_table::set_cell_from_file(int32_t column, int32_t row, const std::string& path) {
  std::FILE* file = open_file(path, true);
  if (file == nullptr) return -1;
  int64_t size = -1;
  // The size comes from seeking to the end. A size of 0 or an unknown one answers -1, so an empty
  // file never becomes a cell.
  if (std::fseek(file, 0, SEEK_END) == 0) size = ftello(file);
  if (size <= 0 || std::fseek(file, 0, SEEK_SET) != 0) {
    std::fclose(file);
    return -1;
  }
  std::vector<uint8_t> bytes;
  try {
    bytes.resize(static_cast<size_t>(size));
  } catch (const std::exception&) {
    std::fclose(file);
    return -1;
  }
  size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  // A file that shrank or failed while being read is not stored as if it were whole.
  if (got != bytes.size()) return -1;
  if (set_cell_stream(column, row, bytes.data(), size) != 1) return -1;
  return size;
}

std::optional<std::string_view> class_table::find_cell(int32_t column, int32_t row) const {
  // Both checks are needed: the declared size can reach past the stored rows and cells, and stored
  // cells can lie outside it.
  if (row < 0 || column < 0 || row >= row_count() || column >= column_count()) return std::nullopt;
  if (static_cast<size_t>(row) >= rows_.size()) return std::nullopt;
  const std::vector<Cell>& cells = rows_[static_cast<size_t>(row)];
  if (static_cast<size_t>(column) >= cells.size()) return std::nullopt;
  return cells[static_cast<size_t>(column)].text();
}

std::string class_table::cell_text(int32_t column, int32_t row) const {
  const auto cell = find_cell(column, row);
  return cell ? std::string(*cell) : std::string();
}

int64_t class_table::cell_length(int32_t column, int32_t row) const {
  const auto cell = find_cell(column, row);
  return cell ? static_cast<int64_t>(cell->size()) : -1;
}

// Answers 1 whenever the read lock is taken, a missing cell included, which copies an empty
// string. The text must be strictly shorter than size so that the NUL fits: "abc" needs 4.
int class_table::get_cell_text(int32_t column, int32_t row, char* buffer, int64_t size) {
  if (!lock(1)) return 0;
  if (buffer != nullptr && size > 0) {
    const auto cell = find_cell(column, row);
    std::string_view text = cell ? *cell : std::string_view();
    if (static_cast<int64_t>(text.size()) < size) {
      std::copy(text.begin(), text.end(), buffer);
      buffer[text.size()] = '\0';
    } else {
      buffer[0] = '\0';
    }
  }
  lock(0);
  return 1;
}

std::string class_table::get_string(int32_t column, int32_t row) {
  if (!lock(1)) return std::string();
  std::string text;
  try {
    text = cell_text(column, row);
  } catch (const std::bad_alloc&) {
    text.clear();
  }
  lock(0);
  return text;
}

int32_t class_table::get_int(int32_t column, int32_t row) const {
  const auto cell = find_cell(column, row);
  // An absent or empty cell reads as 0 without being parsed; the tests pin what leading_int32
  // makes of blanks, signs, trailing text and values beyond int32.
  if (!cell || cell->empty()) return 0;
  return leading_int32(*cell);
}

int class_table::get_bool(int32_t column, int32_t row) const {
  const auto cell = find_cell(column, row);
  // True only when the first character is '1': "10" and "1x" read as 1, " 1" and "true" as 0.
  return (cell && !cell->empty() && (*cell)[0] == '1') ? 1 : 0;
}

// Answers 0, size untouched, when the cell is missing, holds no marker or the read lock is
// refused. Otherwise count = (length − 11) / 2. With room (the given size, or 0 without a buffer)
// above count, count pairs are decoded and one more byte is written; else a buffer with room gets
// a single 0. size then receives count.
int class_table::get_cell_stream(int32_t column, int32_t row, uint8_t* buffer,
                                 Ref<int64_t> size) {
  const auto cell = find_cell(column, row);
  if (!cell) return 0;
  // The cell is read under a read lock, as a copy of it would be.
  if (!lock(1)) return 0;
  const std::string_view text(*cell);
  const int64_t len = static_cast<int64_t>(text.size());
  if (text.find(kStreamMarker) == std::string_view::npos) {
    lock(0);
    return 0;
  }
  // Decoding starts after the marker's length wherever the marker stood; writers put it first.
  const int64_t count = (len - static_cast<int64_t>(kStreamMarker.size())) / 2;
  const int64_t room = buffer != nullptr ? *size : 0;
  if (count < room) {
    // count + 1 bytes: every pair, then the pair at the end of the text (a 0 byte, or the value
    // of a single last digit when the digit count is odd).
    std::string_view digits = text.substr(kStreamMarker.size());
    hex_decode(digits.substr(0, 2 * static_cast<size_t>(count)), buffer);
    std::string_view rest = digits.substr(2 * static_cast<size_t>(count));
    buffer[count] = hex_pair_value(rest.empty() ? '\0' : rest[0], '\0');
  } else if (room > 0) {
    buffer[0] = 0;
  }
  if (len != 0) size = count;
  lock(0);
  return 1;
}

// The file is opened, and so created or emptied, before the cell is looked at, so a failure still
// leaves an empty file behind. A buffer of length / 2 + 1 bytes always exceeds the decoded count
// (length − 11) / 2, so decoding is never cut short: a 2011-character cell gets 1006 bytes of room
// for its 1000.
int class_table::write_cell_to_file(int32_t column, int32_t row, const std::string& path) {
  std::FILE* file = open_file(path, false);
  if (file == nullptr) return 0;
  int result = 0;
  const int64_t len = cell_length(column, row);
  if (len >= 0) {
    try {
      std::vector<uint8_t> bytes(static_cast<size_t>(len / 2 + 1));
      int64_t count = static_cast<int64_t>(bytes.size());
      if (get_cell_stream(column, row, bytes.data(), count) == 1) {
        // A bare marker reports 0 bytes; writing nothing still counts as success.
        size_t n = static_cast<size_t>(std::max<int64_t>(count, 0));
        result = std::fwrite(bytes.data(), 1, n, file) == n ? 1 : 0;
      }
    } catch (const std::bad_alloc&) {
      result = 0;
    }
    // The hex text of a picture is read again only when the picture is shown again.
    const Cell* cell = static_cast<size_t>(row) < rows_.size() &&
                               static_cast<size_t>(column) < rows_[static_cast<size_t>(row)].size()
                           ? &rows_[static_cast<size_t>(row)][static_cast<size_t>(column)]
                           : nullptr;
    if (cell != nullptr && cell->external && cell->backing != nullptr) cell->backing->done_with(cell->view);
  }
  // A file whose bytes did not all reach the disk is a failure, not a success.
  if (std::fclose(file) != 0) result = 0;
  return result;
}

// The row count is written before the column count; parse searches for the columns element only
// after the rows end tag, so this order matters.
bool TableTextSink::head(int32_t columns, int32_t rows) {
  const std::string row_text = std::to_string(rows);
  const std::string column_text = std::to_string(columns);
  return put(kDeclaration) && put(kCrLf) && put(kRootOpen) && put(kCrLf) && put(kRowsOpen) &&
         put(row_text) && put(kRowsClose) && put(kCrLf) && put(kColumnsOpen) && put(column_text) &&
         put(kColumnsClose) && put(kCrLf);
}

bool TableTextSink::row_open() { return put(kRowOpen) && put(kCrLf); }
bool TableTextSink::row_close() { return put(kRowClose) && put(kCrLf); }
bool TableTextSink::cell_open() { return put(kCellOpen); }
bool TableTextSink::cell_close() { return put(kCellClose) && put(kCrLf); }
bool TableTextSink::tail() { return put(kRootClose) && put(kCrLf); }

// If the read lock is refused because a write lock is held, the text is still written with the
// declared size, but every cell is empty. Cells inside the declared size that are not stored are
// written empty, so a table read back stores them. The ok chain stops all output after the sink's
// first false.
bool class_table::write_xml(const std::function<bool(std::string_view)>& sink) {
  TableTextSink text(sink);
  const bool readable = lock(1) == 1;
  bool ok = text.head(column_count(), row_count());
  for (int32_t r = 0; ok && r < row_count(); ++r) {
    ok = text.row_open();
    for (int32_t c = 0; ok && c < column_count(); ++c) {
      const auto cell = readable ? find_cell(c, r) : std::nullopt;
      ok = text.cell(cell ? *cell : std::string_view());
    }
    ok = ok && text.row_close();
  }
  ok = ok && text.tail();
  if (readable) lock(0);
  return ok;
}

std::string class_table::to_xml() {
  // Measured first so the text is built in one allocation.
  size_t total = 0;
  write_xml([&](std::string_view piece) {
    total += piece.size();
    return true;
  });
  std::string text;
  text.reserve(total);
  write_xml([&](std::string_view piece) {
    text.append(piece);
    return true;
  });
  return text;
}

// Two passes as in to_xml, then a NUL appended that length counts: the 298-character two-by-one
// text gives 299. Always answers 1.
int class_table::get_xml_buffer(Ref<std::vector<char>> buffer, Ref<int64_t> length) {
  size_t total = 0;
  write_xml([&](std::string_view piece) {
    total += piece.size();
    return true;
  });
  std::vector<char>& out = buffer.get();
  out.clear();
  out.reserve(total + 1);
  write_xml([&](std::string_view piece) {
    out.insert(out.end(), piece.begin(), piece.end());
    return true;
  });
  out.push_back('\0');
  length = static_cast<int64_t>(out.size());
  return 1;
}

int class_table::parse_xml(std::string_view text) { return parse(text, false, nullptr); }

// The backing joins backings_ before parsing, so the views made during the read can never outlive
// their text; read_done is sent even when the read fails.
int class_table::parse_xml_in_place(std::string_view text,
                                    std::shared_ptr<const TextBacking> backing) {
  const TextBacking* keeper = backing.get();
  backings_.push_back(std::move(backing));
  const int result = parse(text, true, keeper);
  if (keeper != nullptr) keeper->read_done();
  return result;
}

// Reads the row count between the rows tags and the column count between the columns tags after
// the rows end, sizes the table with resize, then finds a row tag for each declared row and a cell
// tag for each column. A missing row tag ends a shorter table with success. A missing cell tag or
// cell end tag cuts the size to the complete rows and answers 0. Cells are stored as they come, so
// the rows before a failure stay.
int class_table::parse(std::string_view whole, bool in_place, const TextBacking* backing) {
  constexpr auto npos = std::string_view::npos;
  TableTextSearch search(whole, in_place);
  const size_t rs = search.find(kRowsOpen, 0);
  const size_t re = search.find(kRowsClose, 0);
  // Failing here leaves the table untouched: nothing has been resized or stored yet.
  if (rs == npos || re == npos) return 0;
  const size_t rows_start = rs + kRowsOpen.size();
  const int32_t rows =
      re > rows_start ? leading_int32(search.text().substr(rows_start, re - rows_start)) : 0;

  // Searching from past the rows end means a columns element placed before it is never found.
  const size_t cs = search.find(kColumnsOpen, re + 1);
  if (cs == npos) return 0;
  const size_t ce = search.find(kColumnsClose, cs);
  if (ce == npos) return 0;
  const size_t columns_start = cs + kColumnsOpen.size();
  const int32_t columns =
      ce > columns_start ? leading_int32(search.text().substr(columns_start, ce - columns_start)) : 0;

  resize(columns, rows);  // a refusal leaves the declared size as it was

  size_t pos = ce + 1;
  for (int32_t r = 0; r < rows; ++r) {
    // Sent once per row before its search, with the point the previous row's reading stopped at.
    if (backing != nullptr) backing->passed(whole, pos);
    pos = search.find(kRowTag, pos);
    if (pos == npos) {
      resize(columns, r);
      return 1;
    }
    pos += kRowTag.size();
    // Extra cells in a row are skipped, since the next row tag is searched from the last cell; a
    // short row instead takes cells from the row after it.
    for (int32_t c = 0; c < columns; ++c) {
      pos = search.find(kCellTag, pos);
      if (pos == npos) {
        resize(columns, r);
        return 0;
      }
      pos += kCellTag.size();
      // The cell ends at the first end tag after its start. The searches after it begin at the
      // cell's start, and every tag they look for opens with kTagStart: they may begin at the
      // first "<" inside the cell that opens kTagStart, or at the end tag when none does, so a
      // picture's hex text is read once, not again by the next search.
      size_t e = pos;
      size_t next = npos;
      for (;; ++e) {
        e = search.find('<', e);
        if (e == npos) break;
        const std::string_view at = search.text().substr(e);
        if (at.starts_with(kCellClose)) break;
        if (next == npos && at.starts_with(kTagStart)) next = e;
      }
      if (e == npos) {
        resize(columns, r);
        return 0;
      }
      if (next == npos) next = e;
      const std::string_view cell = search.text().substr(pos, e - pos);
      // Only cells of at least kInPlaceCellMinimum (64 KiB) stay views; an in-place read still
      // copies every smaller cell.
      const bool view = in_place && cell.size() >= kInPlaceCellMinimum;
      if ((view ? set_cell_view(c, r, cell, backing) : set_cell(c, r, tab_value(cell))) != 1) {
        resize(columns, r);
        return 0;
      }
      pos = next;
    }
  }
  return 1;
}

int class_table::load_xml_text(const char* text) {
  if (text == nullptr) return 0;
  // A string_view built from a C string ends at its first NUL, so nothing after it is read.
  return parse_xml(std::string_view(text));
}

std::FILE* class_table::open_file(const std::string& path, bool read) {
  return std::fopen(path.c_str(), read ? "rb" : "wb+");
}

// A NUL counts as breaking because load_xml_text reads only up to the first NUL. Example: in
// "x</CLASS_TABLE_COLUMN>y" the shared part starts at 3; the cell end tag is tried from 3 − 2 = 1
// and matches.
bool breaks_table_text(std::string_view cell) {
  if (cell.find('\0') != std::string_view::npos) return true;
  // Every tag text starts with "<CLASS_TABLE_" or "</CLASS_TABLE_": look only there.
  for (size_t at = cell.find("CLASS_TABLE_"); at != std::string_view::npos;
       at = cell.find("CLASS_TABLE_", at + 1)) {
    for (std::string_view tag : kTagTexts) {
      // Closing tags have "</" before the shared part, opening tags only "<"; the at >= open check
      // keeps the compared text starting inside the cell.
      size_t open = tag[1] == '/' ? 2 : 1;
      if (at >= open && cell.substr(at - open, tag.size()) == tag) return true;
    }
  }
  return false;
}

// Scans rows in order and the columns within each row, so the answer is the first breaking cell in
// row-major order.
std::optional<std::pair<int32_t, int32_t>> find_cell_breaking_text(const class_table& table) {
  for (int32_t r = 0; r < table.row_count(); ++r) {
    for (int32_t c = 0; c < table.column_count(); ++c) {
      const auto found = table.find_cell(c, r);
      if (found && breaks_table_text(*found)) return std::make_pair(c, r);
    }
  }
  return std::nullopt;
}

}  // namespace slideshow
