// The slideshow table: text cells addressed (column, row), both from 0, with a declared size kept
// apart from the cells actually stored, byte cells as hexadecimal text, and a text form of its
// own (the table text, root element CLASS_TABLE_XML) that slideshow executables carry.
//
// Every read answers only inside both the declared size and the stored cells. The lock states
// are not thread locks: they only stop an operation from reading while another operation of the
// same table holds the write lock.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/by_ref.h"

namespace slideshow {

using tab_value = std::string;
using t_vector = std::vector<tab_value>;

// Marker that opens a byte cell; two lowercase hex digits per byte follow it.
inline constexpr std::string_view kStreamMarker = "<CT_STREAM>";

// Text kept outside the table (a mapped file) that cells may point into instead of holding copies.
// The table tells it how far a read has got and when a cell's bytes have been used, so that it
// may let go of the memory behind them; the text stays readable all the same.
class TextBacking {
 public:
  virtual ~TextBacking() = default;
  // The read has passed text[0, upto).
  virtual void passed(std::string_view /*text*/, size_t /*upto*/) const {}
  // The cell's bytes have been decoded and are not needed for now.
  virtual void done_with(std::string_view /*cell*/) const {}
  // The read has ended; from now on only the large cells are read from the text again.
  virtual void read_done() const {}
};

// Cells shorter than this are copied out of a backing text when it is read in place, so that the
// names, times and settings read later never touch it again; longer ones (picture bytes) stay
// in it.
inline constexpr size_t kInPlaceCellMinimum = size_t{64} << 10;

class class_table {
 public:
  class_table();

  // Declared size and locks back to "not sized, free"; stored cells stay.
  void reset();
  // kind 1: read lock, 2: write lock, 0: release. 0 when refused, else 1.
  int lock(int kind);
  // Removes every cell and the declared size.
  int clear();
  // Sets the declared size once (columns > 0, rows >= 0); later calls change nothing. 1 whenever
  // the write lock was taken.
  int set_size(int32_t columns, int32_t rows);
  int add_rows(int32_t n);
  int resize(int32_t columns, int32_t rows);
  int32_t row_count() const;
  int32_t column_count() const;

  // Stores a cell without lock or size checks, growing the stored rows as needed.
  int set_cell(int32_t column, int32_t row, tab_value text);
  int set_cell_text(int32_t column, int32_t row, tab_value text);
  // Stores count bytes as a byte cell. 0 when bytes is absent.
  int set_cell_stream(int32_t column, int32_t row, const uint8_t* bytes, int64_t count);
  // Stores a whole file as a byte cell; its size in bytes, or -1 (cannot be read, empty, or the
  // store failed).
  int64_t set_cell_from_file(int32_t column, int32_t row, const std::string& path);

  // Cell text inside the declared size and stored, else empty text.
  std::string cell_text(int32_t column, int32_t row) const;
  // Length in bytes, -1 when missing.
  int64_t cell_length(int32_t column, int32_t row) const;
  int64_t get_cell_length(int32_t column, int32_t row) const { return cell_length(column, row); }
  // Copies the text and a NUL when it fits in size bytes, else an empty string. A buffer of size
  // 0 (or none) receives nothing.
  int get_cell_text(int32_t column, int32_t row, char* buffer, int64_t size);
  std::string get_string(int32_t column, int32_t row);
  int32_t get_int(int32_t column, int32_t row) const;
  int get_bool(int32_t column, int32_t row) const;
  // Decodes a byte cell into buffer (which needs byte count + 1 bytes) and reports the byte count
  // in size. 1 for a byte cell, 0 when missing or not one (size untouched then).
  int get_cell_stream(int32_t column, int32_t row, uint8_t* buffer, Ref<int64_t> size);
  // Creates or empties the file, then writes the decoded bytes of a byte cell into it. 0 when the
  // file cannot be written or the cell is missing or not a byte cell.
  int write_cell_to_file(int32_t column, int32_t row, const std::string& path);

  // The table text of the declared size.
  std::string to_xml();
  // The same text handed out in pieces, in order; stops and answers false as soon as the sink
  // does. Lets a writer stream the text to a file without holding a second copy of it.
  bool write_xml(const std::function<bool(std::string_view)>& sink);
  // The table text with a terminating NUL; length counts the NUL.
  int get_xml_buffer(Ref<std::vector<char>> buffer, Ref<int64_t> length);
  int parse_xml(std::string_view text);
  // parse_xml of text up to its first NUL, without copying the large cells: they point into
  // text, which backing keeps alive as long as the table holds them.
  int parse_xml_in_place(std::string_view text, std::shared_ptr<const TextBacking> backing);
  // 0 when text is absent; otherwise parse_xml of the text up to its first NUL.
  int load_xml_text(const char* text);
  // A file opened as raw bytes: "rb" when read, else "wb+". nullptr when it cannot be opened.
  static std::FILE* open_file(const std::string& path, bool read);

  // The text of the stored cell inside the declared size, or nothing.
  std::optional<std::string_view> find_cell(int32_t column, int32_t row) const;

 private:
  // A cell holds its text, or points into the backing text.
  struct Cell {
    std::string owned;
    std::string_view view;
    const TextBacking* backing = nullptr;  // what view points into
    bool external = false;
    std::string_view text() const { return external ? view : std::string_view(owned); }
  };
  int set_cell_view(int32_t column, int32_t row, std::string_view text, const TextBacking* backing);
  Cell* cell_slot(int32_t column, int32_t row);
  int parse(std::string_view text, bool in_place, const TextBacking* backing);

  std::vector<std::vector<Cell>> rows_;
  // Every text that cells may point into (a second in-place read may leave cells of the first).
  std::vector<std::shared_ptr<const TextBacking>> backings_;
  uint8_t lock_state_ = 0;
  bool sized_ = false;
  int32_t lock_count_ = 0;
  int32_t last_row_ = -1;
  int32_t last_column_ = -1;
};

// The first cell inside the declared size whose text would not come back unchanged from the
// table text: one holding a tag text of the table text or a NUL byte.
std::optional<std::pair<int32_t, int32_t>> find_cell_breaking_text(const class_table& table);
// Whether one cell's text would not come back unchanged from the table text.
bool breaks_table_text(std::string_view cell);

// The table text written piece by piece, for a writer that produces its rows as it goes: the
// head with the declared size, then each row (its cells' texts may come in pieces), then the
// tail. The writer is trusted to give exactly the declared rows and columns.
class TableTextSink {
 public:
  explicit TableTextSink(std::function<bool(std::string_view)> sink) : sink_(std::move(sink)) {}
  bool head(int32_t columns, int32_t rows);
  bool row_open();
  bool row_close();
  bool cell_open();
  bool put(std::string_view piece) { return sink_(piece); }
  bool cell_close();
  bool cell(std::string_view text) { return cell_open() && put(text) && cell_close(); }
  bool tail();

 private:
  std::function<bool(std::string_view)> sink_;
};

}  // namespace slideshow
