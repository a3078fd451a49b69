#include "exercise/left_temporaries.h"

#include "console/numbered_files.h"
#include "exercise/activity_log.h"
#include "exercise/shared_folder.h"

void RemoveLeftTemporaries(const std::string& data_folder) {
  // A replacement under the log's turn may still be under way while another run holds it; the
  // files are then left for a later start, and the start does not wait for long.
  ActivityLogTurn turn(500);
  if (!turn.ours()) return;
  con::NumberedFiles::remove_left_replacements(
      ".", [](const std::string& name) { return IsDatedLogName(name); });
  con::NumberedFiles::remove_left_replacements("AUXFILES", [](const std::string& name) {
    return name == "TULKO.INI" || IsRecordWorkFileName(name);
  });
  // The index is the data folder's FILESTUT.IND; the folder is written with its final "\".
  const std::size_t end = data_folder.find_last_not_of("\\/");
  const std::string folder =
      end == std::string::npos ? std::string(".") : data_folder.substr(0, end + 1);
  con::NumberedFiles::remove_left_replacements(
      folder, [](const std::string& name) { return name == "FILESTUT.IND"; });
}
