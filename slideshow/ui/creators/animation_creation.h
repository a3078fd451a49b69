// Turning the picture list into an animated GIF, an SWF animation with its HTML page, or an AVI
// clip. The GIF is written here (giflib); the SWF and the AVI are made by the converters
// jpeg2swf and bmp2avi of the program folder from frame files written into the settings folder.
//
// No widgets: the creators (creators.h) gather the list and its options into an AnimationJob and
// lend a progress reporter; the tests drive these functions directly.
#pragma once

#include <QByteArray>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <vector>

#include "slideshow/ui/creators/creation_progress.h"

namespace animation_creation {

struct Item {
  QString path;
  int32_t display_time = 6000;  // milliseconds
  uint32_t back_color = 0;      // 0x00BBGGRR
};

using Progress = creation::Progress;

struct AnimationJob {
  std::vector<Item> items;
  QString time_text = "6000";  // the display-time box
  bool limit_size = false;
  QString width_text = "1024";   // 800 when not a whole number
  QString height_text = "768";   // 600 when not a whole number
  bool keep_aspect_ratio = true;
  bool compress = false;
  QString compress_text = "20";  // percent; 0 when not a whole number
  bool loop = false;
  bool transparent = false;
  uint32_t back_color = 0;       // the background colour swatch
  QString music;                 // the music label's text ("..." when none)
  QString program_folder;        // ends with "/"
  QString settings_folder;       // ends with "/"
  QString library_folder;        // the picture holder's image-library folder
  QString converter_hint;        // shown while the converter runs
};

enum class Outcome { written, stopped, failed };

struct Result {
  Outcome outcome = Outcome::failed;
  QString message;  // for failed: "File error with: " + the output path
  int frames = 0;   // pictures that went in
};

// "#RRGGBB" for a colour value 0x00BBGGRR.
QString ColorToHtml(uint32_t colour);
// The general decimal form with up to 15 significant digits and "." ("0.166666666666667").
QString RateText(double rate);

// Command lines of the converters (argument lists, in the order of their fixed command texts).
// stage: the size box the HTML page declares, given to jpeg2swf as "-X w -Y h" so the movie's
// stage is that box (empty: jpeg2swf chooses).
QStringList SwfArguments(const QString& output, bool compress, int compression, double rate,
                         bool limit_size, bool keep_aspect_ratio, const QStringList& frame_names,
                         QSize stage = QSize());
QStringList AviArguments(const QString& output, bool compress, int compression, double rate,
                         const QString& music);
QStringList UpdaterArguments(const QString& swf_file);

// The fifteen lines of the HTML page that embeds an SWF, each ended by CR LF.
QByteArray SwfHtmlPage(const QString& swf_file, const QString& width, const QString& height,
                       uint32_t back_color, bool loop);

// Runs a program with arguments in a working folder and waits for it without a time limit;
// true only when it started and ended by itself with exit code 0. Replaceable for tests.
using Runner = std::function<bool(const QString& program, const QStringList& arguments,
                                  const QString& working_folder)>;
bool RunAndWait(const QString& program, const QStringList& arguments,
                const QString& working_folder);

Result CreateGif(const QString& output, const AnimationJob& job, const Progress& progress);

// Whether a file holds a whole SWF / AVI as the converters write them (the sizes in their
// headers match the file).
bool IsWholeSwf(const QString& path);
bool IsWholeAvi(const QString& path);
// Writes the frames, runs jpeg2swf and, once the SWF is in place, writes the HTML page beside it
// (".htm"). A converter that fails, or leaves no whole SWF, fails the creation: no page then.
Result CreateSwf(const QString& output, const AnimationJob& job, const Progress& progress,
                 const Runner& run = RunAndWait);
// Writes the frames and runs bmp2avi. The caller has already set the size box the clip needs
// (limit_size on, 800 × 600, proportions off). A picture shown for k seconds is written once
// and linked k - 1 times.
Result CreateAvi(const QString& output, const AnimationJob& job, const Progress& progress,
                 const Runner& run = RunAndWait);

}  // namespace animation_creation
