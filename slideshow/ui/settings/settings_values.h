// Values of the settings file that need no window: window places, the recent-folder list's
// rules and the font height.
#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

namespace tavrolin {

// A window place read from "WindowPos": "MAX", or up to four integers "left;top;width;height".
// Numbers that are missing keep the values of fallback (the centred default place).
struct WindowPlace {
  bool Maximized = false;
  QRect Rect;
};
WindowPlace ParseWindowPlace(const QString& text, const QRect& fallback);
QString FormatWindowPlace(bool maximized, const QRect& rect);

// The default place: size centred on a screen, left and top never negative.
QRect CentredPlace(const QSize& size, const QSize& screen);

// A window place (its frame's top left corner and the size of its inside) kept within the
// screen's available area: no larger than the area less the frame (none while not yet known),
// moved in as far as needed. A place that lies within the area already is kept exactly.
QRect KeptWithin(const QRect& place, const QRect& available, const QSize& frame);

// The recent-folder list after putting folder into it (at its front or its end); at most 12
// entries, compared as exact text. The caller checks that the folder exists.
QStringList WithRecentFolder(QStringList entries, const QString& folder, bool atFront);

// A font's height as the settings keep it: negative numbers are character heights in pixels.
int FontHeightOf(const QFont& font, double pixelsPerInch);
// Heights of 0 or of more than 1000 pixels either way leave the font as it is.
void SetFontHeight(QFont& font, int height);

}  // namespace tavrolin
