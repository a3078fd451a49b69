// Exercise chooser and the repair of its index file.
#include "exercise/chooser.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "console/numbered_files.h"
#include "console/runtime.h"
#include "console/text_line_reader.h"
#include "exercise/read_whole_file.h"
#include "exercise/settings.h"

namespace {

constexpr int kIndexFile = 6;
constexpr int kNameWidth = 8;
constexpr int kDescriptionWidth = 76;
constexpr int kFirstListRow = 3;
constexpr int kLastListRow = 17;
constexpr std::size_t kMaxLines = std::numeric_limits<int16_t>::max();

std::string Field(const std::string& line, std::size_t width) {
  std::string field = line.substr(0, width);
  field.resize(width, ' ');
  return field;
}

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

bool IsBlank(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

struct Chooser {
  std::vector<std::string> names{""};         // 1-based
  std::vector<std::string> descriptions{""};  // 5 per entry, 1-based
  int entries = 0;
  int first_shown = 1;
  int selected = 1;
  int selection_row = kFirstListRow;
  bool tone_allowed = true;
  bool finished = false;
  std::string result;

  void Tone() {
    if (!tone_allowed) return;
    con::sound_tone(100, 0.3);
    tone_allowed = false;
  }

  void StepDown() {
    if (selected < entries) {
      ++selected;
      if (++selection_row > kLastListRow) {
        ++first_shown;
        selection_row = kLastListRow;
      }
    } else {
      Tone();
    }
  }

  void StepUp() {
    if (selected > 1) {
      --selected;
      if (--selection_row < kFirstListRow) {
        --first_shown;
        selection_row = kFirstListRow;
      }
    } else {
      Tone();
    }
  }

  void Down(int steps) {
    for (int i = 0; i < steps; ++i) StepDown();
  }
  void Up(int steps) {
    for (int i = 0; i < steps; ++i) StepUp();
  }

  void DrawFrameScreen() const {
    con::screen_color(0, 7);
    con::screen_clear();
    CenteredMessage(std::string("\xDA") + std::string(16, '\xC4') + "\xBF", int16_t{2});
    for (int16_t row = kFirstListRow; row <= kLastListRow; ++row)
      CenteredMessage(std::string("\xB3") + std::string(16, ' ') + "\xB3", row);
    CenteredMessage(std::string("\xC0") + std::string(16, '\xC4') + "\xD9", int16_t{18});
    con::screen_color(0, 3);
    if (LanguageSetting == "English") {
      CenteredMessage(std::string("Use the UP and DOWN arrows to select a file and press ENTER"),
                      int16_t{1});
      con::screen_locate(5, 7);
      con::screen_print(" Press ESC to exit ");
      con::screen_locate(7, 6);
      con::screen_print(" Pulsa E para Espa\xA4ol ");
    } else {
      CenteredMessage(
          std::string("Usa las flechas ARRIBA y ABAJO para seleccionar un fichero y da ENTER"),
          int16_t{1});
      con::screen_locate(5, 5);
      con::screen_print(" Pulsa ESC para salir ");
      con::screen_locate(7, 6);
      con::screen_print(" Press E for English ");
    }
    con::screen_color(14);
    con::screen_locate(7, 13);
    con::screen_print("E");
    con::screen_color(0, 7);
  }

  void DrawList() const {
    const int shown = entries < 15 ? entries : 15;
    for (int i = 1; i <= shown; ++i)
      CenteredMessage("\xB3    " + names[first_shown + i - 1] + "    \xB3",
                      static_cast<int16_t>(i + 2));
    con::screen_locate(17, 50);
    con::screen_print(con::number_text(entries) + " files");
    con::screen_color(7, 0);
    CenteredMessage(" " + names[selected] + " ", static_cast<int16_t>(selection_row));
    con::screen_color(0, 7);
    con::screen_locate(20, 1);
    for (int line = 1; line <= 5; ++line)
      con::screen_print("   " + descriptions[(selected - 1) * 5 + line]);
    con::screen_color(0, 2);
    CenteredMessage(DataFolder + names[selected] + ".TUT", int16_t{19});
    con::screen_color(0, 7);
  }

  void Act(const std::string& key) {
    if (key == "Abajo") {
      Down(1);
    } else if (key == "Arriba") {
      Up(1);
    } else if (key == "Derecha") {
      Down(5);
    } else if (key == "Izquierda") {
      Up(5);
    } else if (key == "AvPag") {
      Down(14);
    } else if (key == "RePag") {
      Up(14);
    } else if (key == "Inicio") {
      if (selected == 1) con::sound_tone(100, 0.3);
      Up(selected - 1);
    } else if (key == "Fin") {
      Down(entries - 1);
    } else if (key == "Enter") {
      result = TrimRight(names[selected]) + ".TUT";
      finished = true;
    } else if (key == "Esc") {
      con::screen_color(7, 0);
      con::screen_clear();
      result.clear();
      finished = true;
    } else if (key == "e") {
      LanguageSetting = LanguageSetting == "English" ? "Spanish" : "English";
      DrawFrameScreen();
    }
  }
};

}  // namespace

std::optional<std::vector<std::string>> RepairIndex(const std::string& index_path,
                                                    int16_t count) {
  // A whole number of entries needs nothing, a single line is left as it is (it cannot be an
  // entry), and a count at the 16-bit limit may stand for a longer file, where nothing is known
  // to be missing and padding would pass the limit.
  if (count % 6 == 0 || count == 1 || count == std::numeric_limits<int16_t>::max())
    return std::nullopt;
  const std::optional<std::string> whole = ReadWholeFile(index_path);
  if (!whole) {
    con::runtime_error(53);
    return std::nullopt;
  }
  // The lines as the count read them.
  std::vector<std::string> lines = con::split_text_lines(*whole);
  // One line too many is dropped only when it is blank; a line with text is kept and the
  // index is padded up to the next whole entry instead.
  if (lines.size() % 6 == 1 && IsBlank(lines.back())) lines.pop_back();
  while (lines.size() % 6 != 0 && lines.size() < kMaxLines) lines.push_back(" ");
  // Never fewer entries than the index showed before, and never an empty index from one that
  // held bytes: such a result would mean the lines were misread, and the index stays.
  if (lines.size() / 6 < static_cast<std::size_t>(count / 6) ||
      (lines.empty() && !whole->empty()))
    return std::nullopt;
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  // The index is replaced only by a complete copy, in one rename; on any failure (a read-only
  // or full folder, a folder in the way) it stays as it was, and this run shows the repaired
  // entries all the same. The failure is told once a run: every pass of the chooser finds the
  // same index to repair.
  static std::string told_for;
  if (const int error = con::NumberedFiles::replace_whole(index_path, text);
      error != 0 && told_for != index_path) {
    con::runtime_error(error);
    told_for = index_path;
  }
  return lines;
}

std::string ChooseExercise(const std::string& index_path) {
  std::string path = index_path;
  const int16_t count = CONTARENTRADAS(path);
  std::vector<std::string> lines;
  if (std::optional<std::vector<std::string>> repaired = RepairIndex(index_path, count)) {
    lines = std::move(*repaired);
  } else if (count > 1) {
    // A single line cannot be an entry; the index is left as it is and counts as empty.
    const int whole_entries = count / 6;
    con::file_open(index_path, con::FileMode::Input, kIndexFile);
    for (int line = 1; line <= whole_entries * 6; ++line)
      lines.push_back(con::file_line_input(kIndexFile));
    con::file_close(kIndexFile);
  }
  if (lines.size() < 6) return "";

  Chooser chooser;
  chooser.entries = static_cast<int>(std::min(lines.size(), kMaxLines) / 6);
  for (int entry = 0; entry < chooser.entries; ++entry) {
    const std::size_t first = static_cast<std::size_t>(entry) * 6;
    chooser.names.push_back(Field(lines[first], kNameWidth));
    for (std::size_t line = 1; line <= 5; ++line)
      chooser.descriptions.push_back(Field(lines[first + line], kDescriptionWidth));
  }

  chooser.DrawFrameScreen();
  while (!chooser.finished) {
    chooser.DrawList();
    chooser.tone_allowed = true;
    chooser.Act(TECLA(std::string()));
  }
  return chooser.result;
}
