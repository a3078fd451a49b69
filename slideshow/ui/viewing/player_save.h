// Saving the player's picture under a name the user chose (Save as...). Runs on any thread: it
// touches no widget, and the messages it would show are handed back with its result.
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <optional>

#include "slideshow/ui/viewing/picture_loading.h"

namespace player_save {

struct Request {
  QString shown_file;      // the file the picture was read from
  QString target;          // the chosen name
  QImage picture;          // the picture shown
  QString library_folder;  // where the optional image library is looked for
  // A picture shown reduced for the screen: read whole again first, and that is saved.
  std::optional<picture_loading::Request> whole;
};

struct Result {
  bool saved = false;
  QStringList messages;  // for the user, in order; empty when saved
};

// A GIF shown (which the picture classes cannot write) is copied from its file; every other
// picture is written in the format its name gives. Either way the target is replaced only once
// the new file is whole: a failure (a full disk, a folder that cannot be written) keeps an
// earlier file of that name and says so. A symbolic link chosen as the name stays a link: the
// file it leads to is written. Saving a GIF onto the shown file itself, by whatever path or link,
// leaves it as it is.
Result Save(const Request& request);

// Whether two paths name the same file once links are followed (a missing file by its folder).
bool SameFile(const QString& a, const QString& b);

}  // namespace player_save
