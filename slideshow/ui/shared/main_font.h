// The companion windows (picture windows, player, progress window) follow the main window's font.
#pragma once

#include <QFont>

// A copy of font's family, pitch and size on top of own (colour and style kept), or own itself
// when those already agree.
QFont TakeMainFont(const QFont& own, const QFont& font);
