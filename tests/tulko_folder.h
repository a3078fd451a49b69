// A temporary tulko program folder for whole-program tests: the built tulko, an AUXFILES
// folder, optional settings and a data folder with a generated index.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/headless_run.h"

namespace tulko_test {

// A text file's bytes: each line ended by CR LF, as tulko writes its files.
inline std::string Crlf(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// `count` numbered lines ("label 1" ...), each ended by CR LF.
inline std::string NumberedLines(const std::string& label, int count) {
  std::string text;
  for (int i = 1; i <= count; ++i) text += label + " " + std::to_string(i) + "\r\n";
  return text;
}

inline std::string Settings(const std::string& colour, const std::string& language,
                            const std::string& data_folder = "DATA\\") {
  return colour + "\r\n" + language + "\r\n" + data_folder + "\r\nNone\r\nLinux\r\n";
}

// An index of `entries` entries named EX01, EX02, ... with five description lines each.
inline std::string Index(int entries) {
  std::string text;
  for (int i = 1; i <= entries; ++i) {
    const std::string number = (i < 10 ? "0" : "") + std::to_string(i);
    text += "EX" + number + "\r\n";
    for (int line = 1; line <= 5; ++line)
      text += "Exercise " + number + " description " + std::to_string(line) + "\r\n";
  }
  return text;
}

// What the runs in the folder logged: the activity log, then the lines that a run which ended
// before its record's end (its script ran out, as when the window is closed) still holds in its
// record work file, which the next start appends to the log.
inline std::string Logged(const headless::ProgramFolder& folder) {
  std::string bytes;
  for (const char* name : {"AUXFILES/ACTIVITY.LOG", "AUXFILES/RECORD.TMP"})
    if (folder.exists(name)) bytes += folder.read_file(name);
  return bytes;
}

// The same as lines, split at CR LF.
inline std::vector<std::string> LoggedLines(const headless::ProgramFolder& folder) {
  std::vector<std::string> lines;
  for (const char* name : {"AUXFILES/ACTIVITY.LOG", "AUXFILES/RECORD.TMP"})
    if (folder.exists(name))
      for (std::string& line : folder.read_lines(name)) lines.push_back(std::move(line));
  return lines;
}

// `length` screen columns of a snapshot row from `column` (1-based), as UTF-8.
inline std::string Columns(const headless::Snapshot& snapshot, int row, int column, int length) {
  const std::string& text = snapshot.row(row);
  std::string out;
  int current = 1;
  for (std::size_t i = 0; i < text.size();) {
    std::size_t size = 1;
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    if (lead >= 0xF0) size = 4;
    else if (lead >= 0xE0) size = 3;
    else if (lead >= 0xC0) size = 2;
    if (current >= column && current < column + length) out += text.substr(i, size);
    i += size;
    ++current;
  }
  return out;
}

// A folder of stand-in programs (each ends at once) to be the whole PATH of a run, so that which
// outside program tulko starts does not depend on what the machine has installed.
inline std::string StubPrograms(headless::ProgramFolder& folder, const std::string& name,
                                const std::vector<std::string>& programs) {
  folder.make_folder(name);
  for (const std::string& program : programs) {
    const std::string file = name + "/" + program;
    folder.write_file(file, "#!/bin/sh\nexit 0\n");
    std::filesystem::permissions(folder.path(file), std::filesystem::perms::owner_all);
  }
  return folder.path(name).string();
}

// Keys that take tulko from its licence notice to the chooser's first key.
inline std::vector<std::string> ToChooser(std::vector<std::string> keys) {
  keys.insert(keys.begin(), "Enter");
  return keys;
}

class TulkoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.copy_program("tulko");
    folder.make_folder("AUXFILES");
    folder.make_folder("DATA");
  }
  void UseSettings(const std::string& settings) { folder.write_file("AUXFILES/TULKO.INI", settings); }
  void UseIndex(const std::string& index) { folder.write_file("DATA/FILESTUT.IND", index); }
  headless::Result Run(const std::vector<std::string>& keys) {
    headless::Result result = folder.run("tulko", keys);
    EXPECT_FALSE(result.timed_out);
    return result;
  }

  headless::ProgramFolder folder;
};

}  // namespace tulko_test
