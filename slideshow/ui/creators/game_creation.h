// Picture games: a copy of a game template of the program folder with its own length at byte
// offset 80 and the pictures appended as JPEG records (slideshow/core/game_file.h).
//
// No widgets: the creators (creators.h) gather the list's paths and the picture options into a
// GameJob; the tests drive CreateGame directly.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "slideshow/ui/creators/creation_progress.h"

namespace game_creation {

// The template files of the three games, in the program folder.
inline const char kPuzzleTemplate[] = "puzzle_game";
inline const char kQuembitTemplate[] = "quembit_game";
inline const char kSnakesTemplate[] = "snakes_game";

// How many pictures each game takes from a list of `count`.
int PuzzlePictures(int count);
int QuembitPictures(int count);
int SnakesPictures(int count);

struct GameJob {
  QStringList paths;             // the list's pictures, in list order
  bool compress = false;
  QString compress_text = "20";  // percent; 0 when not a whole number
  bool limit_size = false;
  QString width_text = "1024";   // 800 when not a whole number
  QString height_text = "768";   // 600 when not a whole number
  bool keep_aspect_ratio = true;
  QString temp_folder;           // the settings folder, where converted copies live for a moment
  QString library_folder;        // the picture holder's image-library folder
};

using Progress = creation::Progress;

enum class Outcome { written, stopped, failed };

struct Result {
  Outcome outcome = Outcome::failed;
  QString message;   // for failed: "File error with: " + the output path
  int records = 0;   // pictures written
};

// Writes the game file from the template and the first `count` pictures of the job. A picture
// that cannot be read (or converted) is left out; when none is left, the creation fails. The game
// file replaces an earlier one only when whole, and is made executable.
Result CreateGame(const QString& output, const QString& template_file, int count,
                  const GameJob& job, const Progress& progress);

}  // namespace game_creation
