// Replacing a file only once its new content is on disk whole.
#pragma once

#include <QString>
#include <string_view>

namespace tavrolin {

// Writes bytes to a new file beside path and renames it over path. Any failure (a full disk, a
// size limit, a folder that cannot be written) removes the new file and keeps the old one.
// An existing file keeps its permission bits; a new one gets 0666 less the umask. The name goes
// to the system as its own bytes (native_file_name).
bool WriteWholeFile(const QString& path, std::string_view bytes);

}  // namespace tavrolin
