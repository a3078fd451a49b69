#include "slideshow/ui/settings/settings_values.h"

#include <algorithm>
#include <cmath>

namespace tavrolin {

constexpr int kLargestPlace = 16777215;  // QWIDGETSIZE_MAX

WindowPlace ParseWindowPlace(const QString& text, const QRect& fallback) {
  WindowPlace place;
  place.Rect = fallback;
  if (text == "MAX") {
    place.Maximized = true;
    return place;
  }
  // Read like "%d;%d;%d;%d": numbers in order until one does not read.
  int values[4] = {fallback.left(), fallback.top(), fallback.width(), fallback.height()};
  const QStringList parts = text.split(';');
  for (int i = 0; i < 4 && i < parts.size(); ++i) {
    const QString p = parts[i].trimmed();
    int end = 0;
    if (end < p.size() && (p[end] == '-' || p[end] == '+')) ++end;
    const int digits = end;
    while (end < p.size() && p[end].isDigit()) ++end;
    if (end == digits) break;
    bool ok = false;
    const int v = p.left(end).toInt(&ok);
    if (!ok) break;
    // Window geometry never goes beyond Qt's largest widget size; clamping keeps the rectangle's
    // arithmetic inside int for any number a damaged file holds.
    values[i] = std::clamp(v, -kLargestPlace, kLargestPlace);
    if (end != p.size()) break;  // text after the number ends the reading
  }
  place.Rect = QRect(values[0], values[1], values[2], values[3]);
  return place;
}

QString FormatWindowPlace(bool maximized, const QRect& rect) {
  if (maximized) return "MAX";
  return QString("%1;%2;%3;%4").arg(rect.left()).arg(rect.top()).arg(rect.width()).arg(rect.height());
}

QRect CentredPlace(const QSize& size, const QSize& screen) {
  const int left = std::max(0, (screen.width() - size.width()) / 2);
  const int top = std::max(0, (screen.height() - size.height()) / 2);
  return QRect(QPoint(left, top), size);
}

QRect KeptWithin(const QRect& place, const QRect& available, const QSize& frameSize) {
  const QSize frame = frameSize.expandedTo(QSize(0, 0));  // not yet known: none
  const QSize room = (available.size() - frame).expandedTo(QSize(1, 1));
  const QSize size = place.size().expandedTo(QSize(1, 1)).boundedTo(room);
  // The outer size (inside and frame) decides how far right and down the corner may stand.
  const int lastLeft = available.left() + available.width() - (size.width() + frame.width());
  const int lastTop = available.top() + available.height() - (size.height() + frame.height());
  const int left = std::clamp(place.left(), available.left(), std::max(available.left(), lastLeft));
  const int top = std::clamp(place.top(), available.top(), std::max(available.top(), lastTop));
  return QRect(QPoint(left, top), size);
}

QStringList WithRecentFolder(QStringList entries, const QString& folder, bool atFront) {
  const int at = entries.indexOf(folder);
  if (at >= 0) entries.removeAt(at);
  if (entries.size() >= 12) entries.removeAt(11);
  if (atFront)
    entries.prepend(folder);
  else
    entries.append(folder);
  return entries;
}

int FontHeightOf(const QFont& font, double pixelsPerInch) {
  if (font.pixelSize() > 0) return -font.pixelSize();
  if (font.pointSizeF() > 0) return -int(std::lround(font.pointSizeF() * pixelsPerInch / 72.0));
  return 0;
}

void SetFontHeight(QFont& font, int height) {
  // No screen font is taller than this: a larger number (a damaged settings file) is no height.
  constexpr int kTallest = 1000;
  if (height < 0 && height >= -kTallest)
    font.setPixelSize(-height);
  else if (height > 0 && height <= kTallest)
    font.setPixelSize(height);
}

}  // namespace tavrolin
