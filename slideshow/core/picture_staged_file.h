// Writing a picture file without risking the one it replaces.
//
// The new content goes to a temporary file in the target's folder, with the target's extension
// (writers choose the format by it); only a complete file is renamed over the target. A
// staged file that is never committed is removed.
#pragma once

#include <QString>

class picture_staged_file {
 public:
  explicit picture_staged_file(const QString& target);
  ~picture_staged_file();
  picture_staged_file(const picture_staged_file&) = delete;
  picture_staged_file& operator=(const picture_staged_file&) = delete;

  // False when no temporary file could be made beside the target (missing or read-only folder).
  bool ready() const { return !temp_path_.isEmpty(); }
  // The path to write to.
  const QString& path() const { return temp_path_; }
  // Gives the written file the target's permissions (an existing target's, else the usual ones
  // for a new file) and renames it over the target.
  bool commit();

 private:
  QString target_;
  QString temp_path_;
};
