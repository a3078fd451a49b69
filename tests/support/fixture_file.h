// Fixture files of the tests, written so that a run never leaves or reads one cut short.
#pragma once

#include <filesystem>
#include <string_view>

namespace fixture_file {

// Writes the bytes to a temporary beside the target and renames it over the target once whole
// (mode 0644); false, with no temporary left, when any step fails.
bool write_whole(const std::filesystem::path& target, std::string_view bytes);

// Makes a new file with the bytes; false when the name is taken (nothing of anybody's is
// replaced) or the bytes cannot be written whole.
bool make_new(const std::filesystem::path& target, std::string_view bytes);

}  // namespace fixture_file
