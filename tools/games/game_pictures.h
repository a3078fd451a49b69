// What every game template shares: reading the pictures appended to its own file, and its start.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <QVector>

#include <functional>

class QWidget;

struct GamePictures {
  QVector<QImage> pictures;  // the records that decode as pictures, in file order
  int unreadable = 0;        // records that do not: the player is told, never left to guess
  QString problem;           // why there are none, for the game's message
};

// Reads the game file at path. A game shows its pictures no larger than the screen: each is
// decoded no larger than `largest` (in its own proportions), so a camera photo costs what the
// screen shows of it, and any picture the slideshow program takes (up to 2^28 pixels) is read.
GamePictures read_game_pictures(const QString& path, QSize largest);

// "N of the M pictures of this game cannot be read.", or empty when every one can.
QString unreadable_text(const GamePictures& game);

// The games' main routine: reads the running executable's pictures, then shows the window that
// make_window builds from them (or a message when there are none) and runs until it closes.
// With "--pictures" as the only argument it prints how many pictures the game carries and ends
// without a window (exit code 0 when it carries any).
int run_game(int argc, char** argv, const QString& title,
             const std::function<QWidget*(const QVector<QImage>&)>& make_window);
