/*
 * Turns an item's file data into its column texts, reads numbers back out of them, and makes the
 * picture list's decisions that need no widgets. CompareItems answers one pair at a time and
 * SortedOrder only calls the comparison it is given, so a caller joins the two through a lambda
 * over its own items. MoveUp and MoveDown change the selection vector they are handed as well as
 * returning the exchanges. No function keeps state between calls.
 */
#include "slideshow/ui/browser/picture_list_rules.h"

#include <charconv>
#include <limits>

#include "slideshow/ui/browser/file_list_format.h"
#include "slideshow/ui/shared/picture_list_item.h"

namespace picture_list_rules {

QString SizeText(int64_t bytes) {
  // Dividing as a double keeps sizes past 32 bits exact: 5368709120 bytes give 5242880.
  double kb = static_cast<double>(bytes) / 1024.0;
  char buffer[64];
  // to_chars does not follow the locale, so the separator is always ".".
  auto result = std::to_chars(buffer, buffer + sizeof buffer, kb, std::chars_format::general, 15);
  return QString::fromLatin1(buffer, static_cast<int>(result.ptr - buffer));
}

QString DateText(const QDateTime& lastWrite) {
  QDateTime local = lastWrite.toLocalTime();
  QTime t = local.time();
  // Odd seconds lose one (9:05:07 gives 9:05:06), and the milliseconds are dropped because the new
  // QTime is built without them.
  local.setTime(QTime(t.hour(), t.minute(), t.second() - t.second() % 2));
  return local.toString(QStringLiteral("yyyy.MM.dd HH:mm:ss"));
}

QString FillHint(const QString& format, const QString& name, const QString& type,
                 const QString& size, const QString& date) {
  const QString* values[] = {&name, &type, &size, &date};
  int next = 0;
  QString out;
  for (int i = 0; i < format.size(); ++i) {
    QChar c = format[i];
    // A '%' that ends the format is copied as it is, and inserted values are never scanned again,
    // so "%s%" with the name "%s" gives "%s%".
    if (c == u'%' && i + 1 < format.size()) {
      if (format[i + 1] == u's') {
        if (next < 4) out += *values[next];
        ++next;
        ++i;
        continue;
      }
      if (format[i + 1] == u'%') {
        out += u'%';
        ++i;
        continue;
      }
    }
    out += c;
  }
  return out;
}

QString FileNameOf(const QString& path) {
  // Only '/' counts as a separator; a path without one is returned whole.
  int slash = path.lastIndexOf(u'/');
  return slash < 0 ? path : path.mid(slash + 1);
}

QString MeasurementsText(int height, int width) {
  return QString::number(height) + QStringLiteral(" * ") + QString::number(width);
}

int32_t TimerInterval(const QString& text) {
  const int32_t value = DisplayTimeOf(text);
  return value < 0 ? 6000 : value;
}

namespace {

// Reads "%d * %d" from the text the way a scanf pattern does: values that cannot be read leave
// their variable as it was.
void ScanMeasurements(const QString& text, int64_t& first, int64_t& second) {
  QByteArray bytes = text.toLatin1();
  const char* p = bytes.constData();
  const char* end = p + bytes.size();
  auto skip_space = [&] {
    while (p != end && (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')) ++p;
  };
  auto read_int = [&](int64_t& into) {
    skip_space();
    // Reading into an int32_t makes a number outside its range fail and leave `into` unchanged,
    // and the product of two read values always fits in int64_t.
    int32_t v = 0;
    const char* start = p;
    // from_chars takes no leading '+', so it is skipped here; on failure p goes back to before it.
    if (p != end && *p == '+') ++p;
    auto r = std::from_chars(p, end, v, 10);
    if (r.ec != std::errc()) {
      p = start;
      return false;
    }
    p = r.ptr;
    into = v;
    return true;
  };
  // After a failed first number nothing more is read; a missing '*' leaves the second value as it
  // was.
  if (!read_int(first)) return;
  skip_space();
  if (p == end || *p != '*') return;
  ++p;
  read_int(second);
}

int CompareText(const QString& a, const QString& b) {
  return QString::compare(a, b, Qt::CaseSensitive);
}

// Code 4, and every code other than 2 and 3, gives the date.
const QString& Column(const SortKeys& keys, int code) {
  switch (code) {
    case 2: return keys.type;
    case 3: return keys.size;
    default: return keys.date;
  }
}

}  // namespace

int CompareItems(const SortKeys& item1, const SortKeys& item2, int code,
                 const std::function<int()>& random3) {
  switch (code) {
    case 0:
      // An empty random3 answers 0, which SortedOrder treats as keeping the present order.
      return random3 ? random3() : 0;
    case 1:
      return CompareText(item1.name, item2.name) > 0 ? 1 : 0;
    case -1:
      return CompareText(item2.name, item1.name) > 0 ? 1 : 0;
    case 2: case 3: case 4:
      return CompareText(Column(item2, code), Column(item1, code)) < 0 ? 1 : 0;
    case -2: case -3: case -4:
      return CompareText(Column(item2, -code), Column(item1, -code)) > 0 ? 1 : 0;
    case 6: case -6: {
      if (item1.measurements.isEmpty()) return 0;
      int64_t a = 0, b = 0;
      ScanMeasurements(item1.measurements, a, b);
      int64_t product1 = a * b;
      // a and b carry item1's numbers into item2's scan, so an empty or unreadable item2 gives
      // product2 equal to product1 and neither direction answers 1. "768 * 1024" (786432) against
      // "600 * 800" (480000) answers 1 for code 6 and 0 for -6.
      if (!item2.measurements.isEmpty()) ScanMeasurements(item2.measurements, a, b);
      int64_t product2 = a * b;
      if (code == 6) return product2 < product1 ? 1 : 0;
      return product1 < product2 ? 1 : 0;
    }
    default:
      return 0;
  }
}

std::vector<int> SortedOrder(int count, const std::function<int(int, int)>& belongsAfter) {
  // A bottom-up merge sort: stable, and it only ever compares an element of the left run with
  // one of the right run, so a comparison that is not a consistent order (random answers, items
  // that equal everything) still gives a permutation and never reads outside the runs.
  std::vector<int> order(count > 0 ? count : 0);
  for (int i = 0; i < count; ++i) order[i] = i;
  std::vector<int> merged(order.size());
  // Runs of width 1, 2, 4 and so on are merged in pairs; five items take three passes.
  for (size_t width = 1; width < order.size(); width *= 2) {
    for (size_t lo = 0; lo < order.size(); lo += 2 * width) {
      // Both bounds are clamped, so a last run without a partner is copied through unchanged.
      size_t mid = std::min(lo + width, order.size());
      size_t hi = std::min(lo + 2 * width, order.size());
      size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) {
        // The right element goes first only when the left one belongs after it.
        if (belongsAfter(order[i], order[j]) == 1) merged[k++] = order[j++];
        else merged[k++] = order[i++];
      }
      while (i < mid) merged[k++] = order[i++];
      while (j < hi) merged[k++] = order[j++];
    }
    // Each pass writes every position of merged, so the swap makes it the new order.
    order.swap(merged);
  }
  return order;
}

std::vector<std::pair<int, int>> MoveUp(std::vector<bool>& selected) {
  std::vector<std::pair<int, int>> swaps;
  // Scanning top down, an item just moved to index - 1 is not met again: {false,true,true} gives
  // (1,0) then (2,1).
  for (int index = 0; index < static_cast<int>(selected.size()); ++index) {
    if (selected[index] && index > 0) {
      swaps.emplace_back(index, index - 1);
      selected[index] = false;
      selected[index - 1] = true;
    }
  }
  return swaps;
}

std::vector<std::pair<int, int>> MoveDown(std::vector<bool>& selected) {
  std::vector<std::pair<int, int>> swaps;
  int last = static_cast<int>(selected.size()) - 1;
  // Scanning bottom up, for the same reason: {true,true,false} gives (1,2) then (0,1).
  for (int index = last; index >= 0; --index) {
    if (selected[index] && index < last) {
      swaps.emplace_back(index, index + 1);
      selected[index] = false;
      selected[index + 1] = true;
    }
  }
  return swaps;
}

std::vector<DropStep> PlanDrop(const QStringList& names,
                               const std::function<bool(const QString&)>& isFolder) {
  std::vector<DropStep> plan;
  for (const QString& name : names) {
    // The file-list test comes before the folder test.
    if (file_list_format::is_file_list_name(name)) {
      plan.push_back({DropAction::LoadFileList, name});
    } else if (isFolder(name)) {
      plan.push_back({DropAction::OpenFolder, name});
      break;
    } else {
      plan.push_back({DropAction::AddPicture, name});
    }
  }
  return plan;
}

QString JoinFolderEntry(const QString& folder, const QString& entry) {
  if (folder.endsWith(u'/')) return folder + entry;
  return folder + u'/' + entry;
}

}  // namespace picture_list_rules
