#include "slideshow/core/executable_layout.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "slideshow/core/hex_text.h"

namespace slideshow {

namespace {

uint64_t read_le(std::string_view bytes, size_t at, size_t width) {
  uint64_t value = 0;
  for (size_t i = 0; i < width; ++i) {
    value |= uint64_t{static_cast<unsigned char>(bytes[at + i])} << (8 * i);
  }
  return value;
}

void put_le(std::string& out, uint64_t value, size_t width) {
  for (size_t i = 0; i < width; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

SlideshowSpan nothing_appended(uint64_t size) {
  SlideshowSpan span;
  span.program_length = size;
  return span;
}

SlideshowSpan windows_layout(std::string_view head, uint64_t size) {
  if (head.size() < kLayoutHeadSize || size < kLayoutHeadSize) return nothing_appended(size);
  if (head[kWindowsLengthOffset] == 'T') return nothing_appended(size);
  const uint64_t n = read_le(head, kWindowsLengthOffset, 4);
  if (n < kLayoutHeadSize || n >= size) return nothing_appended(size);
  SlideshowSpan span;
  span.present = true;
  span.program_length = n;
  span.table_offset = n;
  span.table_length = size - n;
  return span;
}

SlideshowSpan linux_layout(std::string_view tail, uint64_t size) {
  if (size < kLayoutTailSize || tail.size() < kLayoutTailSize) return nothing_appended(size);
  const std::string_view trailer = tail.substr(tail.size() - kTrailerSize);
  if (trailer.substr(16) != kTrailerMagic) return nothing_appended(size);
  const uint64_t program = read_le(trailer, 0, 8);
  const uint64_t text = read_le(trailer, 8, 8);
  // Checked without overflow: program + text + trailer must be exactly the file.
  const uint64_t room = size - kTrailerSize;
  if (text < 1 || program > room || text != room - program) return nothing_appended(size);
  if (tail[tail.size() - kTrailerSize - 1] != '\0') return nothing_appended(size);
  SlideshowSpan span;
  span.present = true;
  span.program_length = program;
  span.table_offset = program;
  span.table_length = text;
  return span;
}

bool read_at(std::FILE* file, uint64_t offset, uint64_t count, std::string& out) {
  if (offset > static_cast<uint64_t>(LLONG_MAX)) return false;
  if (fseeko(file, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
  try {
    out.assign(static_cast<size_t>(count), '\0');
  } catch (const std::exception&) {
    return false;
  }
  return std::fread(out.data(), 1, out.size(), file) == out.size();
}

bool file_size(std::FILE* file, uint64_t& size) {
  if (fseeko(file, 0, SEEK_END) != 0) return false;
  const off_t end = ftello(file);
  if (end < 0) return false;
  size = static_cast<uint64_t>(end);
  return true;
}

// Layout of an open file; false when it cannot be read.
bool layout_of(std::FILE* file, SlideshowSpan& span) {
  uint64_t size = 0;
  if (!file_size(file, size)) return false;
  std::string head, tail;
  const uint64_t head_size = size < kLayoutHeadSize ? size : kLayoutHeadSize;
  const uint64_t tail_size = size < kLayoutTailSize ? size : kLayoutTailSize;
  if (!read_at(file, 0, head_size, head) || !read_at(file, size - tail_size, tail_size, tail)) {
    return false;
  }
  span = locate_slideshow(head, tail, size);
  return true;
}

}  // namespace

SlideshowSpan locate_slideshow(std::string_view head, std::string_view tail, uint64_t size) {
  if (head.size() >= 2 && head.substr(0, 2) == "MZ") return windows_layout(head, size);
  return linux_layout(tail, size);
}

SlideshowSpan locate_slideshow(std::string_view file_bytes) {
  const uint64_t size = file_bytes.size();
  const std::string_view head = file_bytes.substr(0, kLayoutHeadSize);
  const std::string_view tail =
      file_bytes.substr(size < kLayoutTailSize ? 0 : size - kLayoutTailSize);
  return locate_slideshow(head, tail, size);
}

std::string layout_trailer(uint64_t program_length, uint64_t text_length) {
  std::string trailer;
  put_le(trailer, program_length, 8);
  put_le(trailer, text_length, 8);
  trailer.append(kTrailerMagic);
  return trailer;
}

AppendedState read_layout(const std::string& path, SlideshowSpan& span) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return AppendedState::unreadable;
  const bool ok = layout_of(file, span);
  std::fclose(file);
  if (!ok) return AppendedState::unreadable;
  return span.present ? AppendedState::present : AppendedState::none;
}

AppendedState read_appended_text(const std::string& path, std::string& text) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return AppendedState::unreadable;
  SlideshowSpan span;
  AppendedState state = AppendedState::unreadable;
  if (layout_of(file, span)) {
    state = AppendedState::none;
    if (span.present) {
      state = read_at(file, span.table_offset, span.table_length, text) ? AppendedState::present
                                                                         : AppendedState::unreadable;
      const size_t nul = text.find('\0');
      if (nul != std::string::npos) text.resize(nul);
    }
  }
  std::fclose(file);
  if (state != AppendedState::present) text.clear();
  return state;
}

namespace {

// The table text of a show file, mapped rather than read: the large cells (pictures) point into
// it, and only the picture that is shown is decoded. Pages that a read has passed are let go
// again, so a large show costs its process no more memory than a small one.
//
// The kernel maps more than the pages touched: on a fault it maps whole runs of file pages
// already cached (large folios of a file read ahead), megabytes beside the one asked for. So each
// release covers everything before the point reached, and once a cell or the whole read is done
// the whole mapping is let go, not only the pages of the cell.
class MappedTableText : public TextBacking {
 public:
  static std::shared_ptr<MappedTableText> map(int fd, uint64_t offset, uint64_t length) {
    const uint64_t page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
    const uint64_t start = offset / page * page;
    const uint64_t skip = offset - start;
    if (length == 0 || length > SIZE_MAX - skip) return nullptr;
    void* base = mmap(nullptr, static_cast<size_t>(skip + length), PROT_READ, MAP_PRIVATE, fd,
                      static_cast<off_t>(start));
    if (base == MAP_FAILED) return nullptr;
    // Read once from start to end while parsing: read ahead generously.
    madvise(base, static_cast<size_t>(skip + length), MADV_SEQUENTIAL);
    return std::shared_ptr<MappedTableText>(
        new MappedTableText(static_cast<char*>(base), static_cast<size_t>(skip + length), skip, page));
  }
  ~MappedTableText() override { munmap(base_, size_); }

  std::string_view text() const { return std::string_view(base_ + skip_, size_ - skip_); }

  void passed(std::string_view text, size_t upto) const override {
    constexpr size_t kStep = size_t{8} << 20;
    const char* end = text.data() + upto;
    if (end - (base_ + released_) >= static_cast<ptrdiff_t>(kStep)) {
      release_before(end);
      released_ = static_cast<size_t>(end - base_);
    }
  }
  void read_done() const override {
    // From now on the pictures are read one at a time, when shown.
    madvise(base_, size_, MADV_NORMAL);
    release_before(base_ + size_);
  }
  void done_with(std::string_view) const override { release_before(base_ + size_); }

 private:
  MappedTableText(char* base, size_t size, size_t skip, uint64_t page)
      : base_(base), size_(size), skip_(skip), page_(static_cast<size_t>(page)) {}

  // Lets go of every page from the start of the mapping up to the one holding `to`: they are
  // read from the file again if needed.
  void release_before(const char* to) const {
    const size_t last = std::min(size_, (static_cast<size_t>(to - base_) + page_ - 1) / page_ * page_);
    if (last > 0) madvise(base_, last, MADV_DONTNEED);
  }

  char* base_;
  size_t size_;
  size_t skip_;
  size_t page_;
  mutable size_t released_ = 0;
};

}  // namespace

AppendedState load_appended_slideshow(const std::string& path, class_table& table) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return AppendedState::unreadable;
  std::FILE* file = fdopen(fd, "rb");
  if (file == nullptr) {
    ::close(fd);
    return AppendedState::unreadable;
  }
  SlideshowSpan span;
  AppendedState state = AppendedState::unreadable;
  std::shared_ptr<MappedTableText> mapped;
  if (layout_of(file, span)) {
    state = span.present ? AppendedState::present : AppendedState::none;
    if (span.present) mapped = MappedTableText::map(fd, span.table_offset, span.table_length);
  }
  std::fclose(file);  // the mapping stays
  if (state != AppendedState::present) return state;
  if (mapped) {
    const std::string_view text = mapped->text();
    table.parse_xml_in_place(text, std::move(mapped));
    return state;
  }
  // A file that cannot be mapped is read as a whole.
  std::string text;
  const AppendedState read = read_appended_text(path, text);
  if (read == AppendedState::present) table.parse_xml(text);
  return read;
}

std::string running_executable_path() {
  std::vector<char> buffer(4096);
  for (;;) {
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return std::string();
    if (static_cast<size_t>(n) < buffer.size()) return std::string(buffer.data(), size_t(n));
    buffer.resize(buffer.size() * 2);
  }
}

ExecutableWriter::~ExecutableWriter() = default;

bool ExecutableWriter::fail() {
  error_ = "File error with: " + out_path_;
  file_.reset();  // removes the temporary file
  buffer_.clear();
  return false;
}

// Small pieces (the table text comes in many) are gathered before they reach the file.
bool ExecutableWriter::put(std::string_view bytes) {
  constexpr size_t kChunk = size_t{1} << 20;
  text_length_ += bytes.size();
  if (buffer_.size() + bytes.size() > kChunk && !flush()) return false;
  if (bytes.size() >= kChunk) return file_->write(bytes);
  buffer_.append(bytes);
  return true;
}

bool ExecutableWriter::flush() {
  const bool ok = file_->write(buffer_);
  buffer_.clear();
  return ok;
}

int ExecutableWriter::file_cell(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return 0;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || info.st_size <= 0) {
    ::close(fd);
    return 0;
  }
  constexpr size_t kPiece = size_t{1} << 20;
  std::vector<uint8_t> bytes(kPiece);
  std::string text(2 * kPiece, '\0');
  uint64_t left = static_cast<uint64_t>(info.st_size);
  bool ok = put(kStreamMarker);
  while (ok && left > 0) {
    const ssize_t n = ::read(fd, bytes.data(), static_cast<size_t>(std::min<uint64_t>(left, kPiece)));
    if (n < 0 && errno == EINTR) continue;
    // A file that shrank or failed while being read cannot be stored as if it were whole.
    if (n <= 0) {
      ok = false;
      break;
    }
    hex_encode(bytes.data(), static_cast<size_t>(n), text.data());
    ok = put(std::string_view(text.data(), 2 * static_cast<size_t>(n)));
    left -= static_cast<uint64_t>(n);
  }
  ::close(fd);
  return ok ? 1 : -1;
}

bool ExecutableWriter::begin_table(int32_t columns, int32_t rows) {
  if (!file_ || !file_->is_open()) return fail();
  text_length_ = 0;
  columns_ = columns;
  rows_left_ = rows;
  TableTextSink text([this](std::string_view piece) { return put(piece); });
  return text.head(columns, rows) || fail();
}

bool ExecutableWriter::add_row(const std::vector<RowCell>& cells, std::vector<bool>* stored) {
  if (!file_ || rows_left_ <= 0 || static_cast<int32_t>(cells.size()) != columns_) return fail();
  // A text that would read back as other cells would damage the show silently: refused.
  for (const RowCell& cell : cells)
    if (cell.file == nullptr && breaks_table_text(cell.text)) return fail();
  TableTextSink text([this](std::string_view piece) { return put(piece); });
  if (stored) stored->clear();
  bool ok = text.row_open();
  for (const RowCell& cell : cells) {
    if (!ok) break;
    if (cell.file == nullptr) {
      ok = text.cell(cell.text);
      continue;
    }
    const int got = text.cell_open() ? file_cell(*cell.file) : -1;
    if (stored) stored->push_back(got == 1);
    ok = got >= 0 && text.cell_close();
  }
  if (!ok || !text.row_close()) return fail();
  --rows_left_;
  return true;
}

bool ExecutableWriter::add_table_rows(const class_table& table) {
  std::vector<RowCell> cells(static_cast<size_t>(table.column_count()));
  for (int32_t r = 0; r < table.row_count(); ++r) {
    for (int32_t c = 0; c < table.column_count(); ++c)
      cells[static_cast<size_t>(c)].text = table.find_cell(c, r).value_or(std::string_view());
    if (!add_row(cells)) return false;
  }
  return true;
}

bool ExecutableWriter::finish_table() {
  if (!file_ || !file_->is_open() || rows_left_ != 0) return fail();
  TableTextSink text([this](std::string_view piece) { return put(piece); });
  if (!text.tail() || !put(std::string_view("\0", 1))) return fail();
  const uint64_t text_length = text_length_;
  if (!put(layout_trailer(program_length_, text_length)) || !flush()) return fail();
  // The file must read back as this program part and this table text before it replaces
  // anything.
  SlideshowSpan span;
  if (read_layout(file_->temp_path(), span) != AppendedState::present ||
      span.program_length != program_length_ || span.table_length != text_length)
    return fail();
  if (!file_->commit(0755)) return fail();
  file_.reset();
  return true;
}

bool ExecutableWriter::begin(const std::string& program, const std::string& out) {
  out_path_ = out;
  error_.clear();
  buffer_.clear();
  file_ = std::make_unique<ReplacingFile>();
  std::FILE* in = std::fopen(program.c_str(), "rb");
  if (in == nullptr) return fail();
  SlideshowSpan span;
  if (!layout_of(in, span) || fseeko(in, 0, SEEK_SET) != 0 || !file_->open(out)) {
    std::fclose(in);
    return fail();
  }
  program_length_ = span.program_length;
  std::vector<char> chunk(1 << 20);
  uint64_t left = program_length_;
  while (left > 0) {
    const size_t want = left < chunk.size() ? static_cast<size_t>(left) : chunk.size();
    if (std::fread(chunk.data(), 1, want, in) != want || !file_->write(chunk.data(), want)) {
      std::fclose(in);
      return fail();
    }
    left -= want;
  }
  std::fclose(in);
  return true;
}

void ExecutableWriter::abandon() {
  file_.reset();
  buffer_.clear();
}

}  // namespace slideshow
