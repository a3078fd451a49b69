#include "slideshow/ui/shared/picture_list_item.h"

#include <QListWidgetItem>

#include <charconv>
#include <cstdint>

QString ListSubItem(const QListWidgetItem* item, int column) {
  if (!item) return QString();
  return item->data(Qt::UserRole + column).toString();
}

void SetListSubItem(QListWidgetItem* item, int column, const QString& text) {
  if (item) item->setData(Qt::UserRole + column, text);
}

namespace {

// The text as a whole decimal integer from low to high: blanks around it, an optional sign and
// ASCII digits; false for anything else, a number out of that range included.
bool WholeNumber(const QString& text, int64_t low, int64_t high, int64_t& value) {
  const QByteArray bytes = text.trimmed().toLatin1();
  const char* begin = bytes.constData();
  const char* end = begin + bytes.size();
  // from_chars takes "-" but not "+"; "+-5" is no number.
  if (begin != end && *begin == '+' && ++begin != end && *begin == '-') return false;
  if (begin == end) return false;
  int64_t parsed = 0;
  const auto result = std::from_chars(begin, end, parsed, 10);
  if (result.ec != std::errc() || result.ptr != end || parsed < low || parsed > high) return false;
  value = parsed;
  return true;
}

}  // namespace

int32_t DisplayTimeOf(const QString& text) {
  int64_t value = 0;
  return WholeNumber(text, INT32_MIN, INT32_MAX, value) ? static_cast<int32_t>(value) : 6000;
}

uint32_t BackColorOf(const QString& text) {
  // Written as an unsigned 32-bit value; a signed one is the same colour.
  int64_t value = 0;
  return WholeNumber(text, INT32_MIN, UINT32_MAX, value) ? static_cast<uint32_t>(value) : 0;
}

int32_t ItemDisplayTime(const QListWidgetItem* item) { return DisplayTimeOf(ListSubItem(item, colDisplayTime)); }

uint32_t ItemBackColor(const QListWidgetItem* item) { return BackColorOf(ListSubItem(item, colBackColor)); }
