// Writing a picture file without risking the one it replaces.
//
// The new content goes to a replacing file's temporary in the target's folder, with the target's
// extension after its random part (writers choose the format by it); only a complete file is
// renamed over the target. A staged file that is never committed is removed, and one a killed
// save left is removed by the next save of the same target.
#pragma once

#include <QByteArray>
#include <QString>

#include "slideshow/core/replacing_file.h"

// Writes bytes as the whole content of path (created or emptied); false on any short write or
// a failing close.
bool picture_write_whole(const QString& path, const QByteArray& bytes);

class picture_staged_file {
 public:
  explicit picture_staged_file(const QString& target);
  picture_staged_file(const picture_staged_file&) = delete;
  picture_staged_file& operator=(const picture_staged_file&) = delete;

  // False when no temporary file could be made beside the target (missing or read-only folder).
  bool ready() const { return !temp_path_.isEmpty(); }
  // The path to write to.
  const QString& path() const { return temp_path_; }
  // Gives the written file the target's permissions (an existing target's, else a new file's
  // usual ones) and renames it over the target.
  bool commit();
  // Writes bytes as the whole content of the temporary file; false on any short write or a
  // failing close (a full disk, a file-size limit), never a cut file passed as written.
  bool write(const QByteArray& bytes);

 private:
  slideshow::ReplacingFile file_;
  QString temp_path_;
};
