// Writing a slideshow executable from a list of pictures: the program part of the running
// executable, then a slideshow table with the player's options, the language text, the music
// and every picture (stored as it is or converted to JPEG by the picture options).
//
// No widgets: the creators (creators.h) gather the list and the options into a ShowCreation and
// lend a progress reporter; the tests drive it directly.
#pragma once

#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "slideshow/core/slideshow_rows.h"
#include "slideshow/ui/creators/creation_progress.h"

namespace show_creation {

// One picture of the list, as the list item holds it.
struct Item {
  QString path;
  std::string display_time;  // text, stored unchanged
  std::string back_color;    // text, stored unchanged
};

// The picture options that decide whether and how a picture is converted.
struct PictureOptions {
  bool compress = false;
  QString compress_text = "20";  // percent; quality = 100 - it (0 when not a number)
  bool limit_size = false;
  QString width_text = "1024";   // 800 when not a number
  QString height_text = "768";   // 600 when not a number
  bool keep_aspect_ratio = true;
  bool keep_exif = true;
  bool exif_rotation = true;
};

using Progress = creation::Progress;

struct ShowCreation {
  std::vector<Item> items;
  slideshow::ShowOptions options;
  PictureOptions picture;
  std::string language_text;
  QString music_path;       // the music label's caption; stored when it names an existing file
  QString program_path;     // the running executable
  QString temp_folder;      // where converted copies are made for a moment
  QString library_folder;   // the picture holder's image-library folder
};

enum class Outcome { written, stopped, failed, nothing_to_do };

struct Result {
  Outcome outcome = Outcome::nothing_to_do;
  QString message;  // for failed: "File error with: " + the output path
};

// The number in a text box: the whole text as a decimal integer, else fallback.
int number_or(const QString& text, int fallback);
// JPEG quality for a compression percentage text: 100 minus the percentage, the percentage
// being 0 when the text is not a number.
int quality_for(const QString& compress_text);
// Whether a picture with this extension (lower case, with its dot) goes in unchanged. turn is
// whether its EXIF orientation asks for a turn (only ever set for JPEG files).
bool stored_unchanged(const QString& extension, const PictureOptions& options, bool turn);

// Writes the slideshow executable out, replacing an earlier file only when the new one is whole.
// A list of which no picture could be stored fails (a show with nothing to show); STOP leaves
// an earlier output as it was.
Result create_executable(const ShowCreation& creation, const QString& out, const Progress& progress);

}  // namespace show_creation
