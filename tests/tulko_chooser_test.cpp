// tulko's exercise chooser: the list with its moves, tones and scrolling, the path and
// description lines, the language key, the index repair and names that look like wildcards.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/tulko_folder.h"

namespace {

using tulko_test::Columns;
using tulko_test::Index;
using tulko_test::Settings;
using tulko_test::ToChooser;
using tulko_test::TulkoTest;

class TulkoChooserTest : public TulkoTest {
 protected:
  void SetUp() override {
    TulkoTest::SetUp();
    UseSettings(Settings("C", "English"));
  }
};

std::string Blanks(int lines) {
  std::string text;
  for (int i = 0; i < lines; ++i) text += " \r\n";
  return text;
}

TEST_F(TulkoChooserTest, MovesTonesAndScrolling) {
  struct Case {
    int entries;
    std::vector<std::string> keys;
    int selected;     // entry under the bar
    int bar_row;      // 3-17
    int first_shown;  // entry on row 3
    int tones;
  } cases[] = {
      {1, {"Abajo", "Arriba", "Inicio", "Fin"}, 1, 3, 1, 3},
      {2, {"Abajo"}, 2, 4, 1, 0},
      {2, {"Abajo", "Abajo"}, 2, 4, 1, 1},
      {2, {"Fin", "Inicio"}, 1, 3, 1, 0},
      {10, {"AvPag"}, 10, 12, 1, 1},
      {10, {"AvPag", "RePag"}, 1, 3, 1, 2},
      {10, {"Abajo", "Abajo", "Abajo", "Fin"}, 10, 12, 1, 1},
      {10, {"Abajo", "Abajo", "Abajo", "Fin", "Inicio"}, 1, 3, 1, 1},
      {10, {"Abajo", "Abajo", "Abajo", "Fin", "Inicio", "Inicio"}, 1, 3, 1, 2},
      {10, {"Derecha", "Izquierda", "Izquierda"}, 1, 3, 1, 1},
      {10, {"E", "q", "F1", "Abajo"}, 2, 4, 1, 0},
      {15, {"Fin"}, 15, 17, 1, 0},
      {16, {"AvPag"}, 15, 17, 1, 0},
      {16, {"AvPag", "Abajo"}, 16, 17, 2, 0},
      {16, {"Fin"}, 16, 17, 2, 0},
      {16, {"Fin", "RePag"}, 2, 3, 2, 0},
      {16, {"Fin", "RePag", "Arriba"}, 1, 3, 1, 0},
      {16, {"Fin", "Abajo", "Derecha"}, 16, 17, 2, 2},  // one tone per key
  };
  for (const Case& c : cases) {
    std::string keys;
    for (const auto& k : c.keys) keys += k + " ";
    SCOPED_TRACE(std::to_string(c.entries) + " entries: " + keys);
    UseIndex(Index(c.entries));
    std::vector<std::string> script = c.keys;
    script.push_back("snap");
    const auto r = Run(ToChooser(script));
    const auto& s = r.last();
    const std::string selected = (c.selected < 10 ? "EX0" : "EX") + std::to_string(c.selected);
    const std::string first = (c.first_shown < 10 ? "EX0" : "EX") + std::to_string(c.first_shown);
    EXPECT_EQ(Columns(s, c.bar_row, 34, 12), "  " + selected + "      ");
    EXPECT_EQ(s.background(c.bar_row, 34), 0);
    EXPECT_EQ(s.background(c.bar_row, 45), 0);
    EXPECT_EQ(s.foreground(c.bar_row, 36), 7);
    EXPECT_EQ(Columns(s, 3, 36, 8), first + "    ");
    EXPECT_EQ(s.trimmed_row(19), "                               DATA\\" + selected + "    .TUT");
    EXPECT_EQ(s.trimmed_row(20),
              "   Exercise " + selected.substr(2) + " description 1");
    EXPECT_EQ(s.trimmed_row(24),
              "   Exercise " + selected.substr(2) + " description 5");
    EXPECT_EQ(r.events_of("tone"), std::vector<std::string>(c.tones, "100 0.3"));
    if (c.entries > 15) {
      EXPECT_EQ(Columns(s, 17, 36, 8),
                (c.first_shown + 14 < 10 ? "EX0" : "EX") + std::to_string(c.first_shown + 14) +
                    "    ");
    }
  }
}

TEST_F(TulkoChooserTest, FrameScreenListAndCountLine) {
  UseIndex(Index(2));
  const auto r = Run(ToChooser({"snap"}));
  const auto& s = r.last();
  EXPECT_EQ(Columns(s, 2, 30, 20), " \u250c" + [] {
    std::string line;
    for (int i = 0; i < 16; ++i) line += "\u2500";
    return line;
  }() + "\u2510 ");
  EXPECT_EQ(Columns(s, 5, 30, 20), " \u2502                \u2502 ");
  EXPECT_EQ(Columns(s, 18, 31, 1), "\u2514");
  EXPECT_EQ(Columns(s, 4, 31, 18), "\u2502    EX02        \u2502");
  EXPECT_EQ(Columns(s, 17, 50, 8), " 2 files");
  EXPECT_EQ(s.background(10, 1), 7);
  EXPECT_EQ(s.foreground(10, 1), 0);
  // Path line black on green.
  EXPECT_EQ(s.background(19, 40), 2);
  EXPECT_EQ(s.foreground(19, 40), 0);
}

TEST_F(TulkoChooserTest, LowerCaseEOnlySwitchesTheLanguageForTheRun) {
  UseIndex(Index(3));
  const auto r = Run(ToChooser({"Abajo", "snap", "e", "snap", "E", "snap", "e", "snap", "e",
                                "Esc", "snap"}));
  ASSERT_GE(r.snapshots.size(), 5u);
  struct Screen {
    int snapshot;
    bool english;
  } screens[] = {{0, true}, {1, false}, {2, false}, {3, true}};
  for (const Screen& sc : screens) {
    SCOPED_TRACE(sc.snapshot);
    const auto& s = r.snapshots[sc.snapshot];
    if (sc.english) {
      EXPECT_TRUE(s.contains("Use the UP and DOWN arrows to select a file and press ENTER"));
      EXPECT_EQ(Columns(s, 5, 7, 19), " Press ESC to exit ");
      EXPECT_EQ(Columns(s, 7, 6, 22), " Pulsa E para Espa\u00f1ol ");
    } else {
      EXPECT_TRUE(s.contains(
          "Usa las flechas ARRIBA y ABAJO para seleccionar un fichero y da ENTER"));
      EXPECT_EQ(Columns(s, 5, 5, 22), " Pulsa ESC para salir ");
      EXPECT_EQ(Columns(s, 7, 6, 21), " Press E for English ");
    }
    EXPECT_EQ(s.background(5, 8), 3);
    EXPECT_EQ(s.foreground(7, 13), 14);
    EXPECT_EQ(Columns(s, 7, 13, 1), "E");
    // The selection and the count line stay as they were.
    EXPECT_EQ(Columns(s, 4, 34, 12), "  EX02      ");
    EXPECT_EQ(Columns(s, 17, 50, 8), " 3 files");
  }
  EXPECT_TRUE(r.snapshots[4].contains("\u00bfQuieres salir del programa TULKO? (S / N)"));
  EXPECT_EQ(folder.read_file("AUXFILES/TULKO.INI"), Settings("C", "English"));
}

TEST_F(TulkoChooserTest, NameFieldsAndTheReturnedFileName) {
  struct Case {
    std::string name_line, path_line, chosen;
  } cases[] = {
      {"ABC", "DATA\\ABC     .TUT", "DATA\\ABC.TUT"},
      {"  XY", "DATA\\  XY    .TUT", "DATA\\  XY.TUT"},
      {"LONGNAME12", "DATA\\LONGNAME.TUT", "DATA\\LONGNAME.TUT"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name_line);
    UseIndex(c.name_line + "\r\n1\r\n2\r\n3\r\n4\r\n5\r\n");
    const auto r = Run(ToChooser({"snap", "Enter", "snap"}));
    ASSERT_GE(r.snapshots.size(), 2u);
    EXPECT_TRUE(r.snapshots[0].contains(c.path_line));
    // The runner reports the chosen file, which this folder does not hold.
    EXPECT_TRUE(r.snapshots[1].contains(c.chosen)) << r.snapshots[1].text();
  }
}

TEST_F(TulkoChooserTest, IndexRepairKeepsEveryLineThatHoldsText) {
  struct Case {
    const char* name;
    std::string index, repaired;
    const char* count_line;  // empty: no entry, the exit question follows
  } cases[] = {
      {"7 lines, blank last", Index(1) + "   \r\n", Index(1), " 1 files"},
      {"7 lines, text last", Index(1) + "EX02\r\n", Index(1) + "EX02\r\n" + Blanks(5),
       " 2 files"},
      {"7 lines, no final line end", Index(1) + "EX02", Index(1) + "EX02\r\n" + Blanks(5),
       " 2 files"},
      {"8 lines", Index(1) + "EX02\r\nSecond\r\n", Index(1) + "EX02\r\nSecond\r\n" + Blanks(4),
       " 2 files"},
      {"7 lines, then byte 26", Index(1) + "EX02\r\n\x1A", Index(1) + "EX02\r\n" + Blanks(5),
       " 2 files"},
      // Two indexes joined: the lines after the first one's end mark are entries too.
      {"8 lines, then byte 26 and more", Index(1) + "EX02\r\nSecond\r\n\x1Aread too\r\n",
       Index(1) + "EX02\r\nSecond\r\nread too\r\n" + Blanks(3), " 2 files"},
      // The mark is dropped where it stands: it does not start a line, so these 12 lines need
      // no repair and the index stays as it is.
      {"byte 26 inside a line", Index(1) + "EX02\x1A" + Index(1),
       Index(1) + "EX02\x1A" + Index(1), " 2 files"},
      {"1 line", "EX01\r\n", "EX01\r\n", ""},
      {"empty", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseIndex(c.index);
    folder.write_file("DATA/NADA", "old scratch\r\n");
    const auto r = Run(ToChooser({"Fin", "snap"}));
    EXPECT_EQ(folder.read_file("DATA/FILESTUT.IND"), c.repaired);
    const auto& s = r.last();
    if (*c.count_line) {
      EXPECT_EQ(Columns(s, 17, 50, 8), c.count_line);
    } else {
      EXPECT_TRUE(s.contains("Do you want to exit the TULKO programme?"));
    }
    // A repaired index needs no repair at the next start.
    Run(ToChooser({"snap"}));
    EXPECT_EQ(folder.read_file("DATA/FILESTUT.IND"), c.repaired);
  }
}

// An index that two tools wrote one after the other carries the first one's end mark (byte 26)
// somewhere inside. The mark is dropped where it stands and every entry stays where it was:
// the chooser lists all three, with their own descriptions, and the index on disk keeps them.
TEST_F(TulkoChooserTest, EndMarksInTheIndexAreDroppedAndEveryEntryKeepsItsPlace) {
  const std::string clean = Index(3);
  // The index with `mark` put in before byte `at` of the clean text.
  const auto with = [&](std::string text, std::size_t at, const std::string& mark) {
    return text.insert(at, mark);
  };
  const std::size_t second = clean.find("EX02");
  const std::size_t third = clean.find("EX03");
  struct Case {
    const char* name;
    std::string index;
  } cases[] = {
      {"start of a line", with(clean, second, "\x1A")},
      {"middle of a line", with(clean, second + 2, "\x1A")},
      {"end of a line", with(clean, second + 4, "\x1A")},
      {"end of a description line", with(clean, third - 2, "\x1A")},
      {"end of the file", clean + "\x1A"},
      {"end of the file, no final line end", clean.substr(0, clean.size() - 2) + "\x1A"},
      {"twice", with(with(clean, third, "\x1A"), second + 1, "\x1A")},
      {"two together", with(clean, second, "\x1A\x1A")},
      {"start of the file", "\x1A" + clean},
      // A line that holds only the mark is an empty line, not no line.
      {"alone on a line",
       std::string(clean).replace(clean.find("Exercise 02 description 3"), 25, "\x1A")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseIndex(c.index);
    const auto r = Run(ToChooser({"snap", "Abajo", "snap", "Fin", "snap"}));
    ASSERT_GE(r.snapshots.size(), 3u);
    for (int entry = 1; entry <= 3; ++entry) {
      SCOPED_TRACE(entry);
      const auto& s = r.snapshots[entry - 1];
      const std::string number = "0" + std::to_string(entry);
      EXPECT_EQ(Columns(s, 17, 50, 8), " 3 files");
      for (int row = 3; row <= 5; ++row)
        EXPECT_EQ(Columns(s, row, 36, 8), "EX0" + std::to_string(row - 2) + "    ");
      EXPECT_TRUE(s.contains("DATA\\EX" + number + "    .TUT")) << s.text();
      EXPECT_EQ(s.trimmed_row(20), "   Exercise " + number + " description 1");
      EXPECT_EQ(s.trimmed_row(24), "   Exercise " + number + " description 5");
    }
    const std::string on_disk = folder.read_file("DATA/FILESTUT.IND");
    // Rewritten without the marks, or (a mark only at the end) left as it was.
    EXPECT_TRUE(on_disk == clean || on_disk == c.index) << on_disk;
  }
}

TEST_F(TulkoChooserTest, IndexLongerThanTheLargestLineCountIsReadUpToItAndKept) {
  // 5,462 entries: 32,772 lines, of which the count takes 32,767, the last being a name line.
  const std::string index = Index(5462);
  UseIndex(index);
  const auto r = Run(ToChooser({"Fin", "snap"}));
  EXPECT_TRUE(r.events_of("error").empty());
  EXPECT_EQ(Columns(r.last(), 17, 50, 11), " 5461 files");
  EXPECT_TRUE(r.last().contains("DATA\\EX5461  .TUT"));
  EXPECT_TRUE(folder.read_file("DATA/FILESTUT.IND") == index) << "the index was changed";
}

TEST_F(TulkoChooserTest, EightLineIndexGivesASecondEntryFromItsLastLines) {
  UseIndex(Index(1) + "EX02\r\nSecond\r\n");
  const auto r = Run(ToChooser({"Abajo", "snap"}));
  const auto& s = r.last();
  EXPECT_EQ(s.trimmed_row(20), "   Second");
  EXPECT_EQ(s.trimmed_row(21), "");
  EXPECT_EQ(s.trimmed_row(24), "");
  EXPECT_TRUE(s.contains("DATA\\EX02    .TUT"));
}

TEST_F(TulkoChooserTest, SevenLineIndexWithABlankLastLineIsRewrittenWhole) {
  UseIndex(Index(1) + "\r\n");
  Run(ToChooser({"snap"}));
  EXPECT_EQ(folder.read_file("DATA/FILESTUT.IND"), Index(1));
  EXPECT_FALSE(folder.exists("DATA/NADA"));
}

TEST_F(TulkoChooserTest, WildcardNamesDeleteNothingInTheDataFolder) {
  UseIndex("*\r\na\r\nb\r\nc\r\nd\r\ne\r\nUNIT?\r\na\r\nb\r\nc\r\nd\r\ne\r\n");
  folder.write_file("DATA/UNIT1.TUT", "Text\r\n");
  folder.write_file("DATA/UNIT2.TUT", "");
  folder.write_file("DATA/EMPTY.TUT", "");
  folder.write_file("DATA/NOTES.TXT", "");
  const auto before = folder.list("DATA");
  const auto r = Run(ToChooser({"Enter", "x", "Esc", "x", "Abajo", "Enter", "x", "Esc", "x",
                                "snap"}));
  EXPECT_EQ(folder.list("DATA"), before);
  EXPECT_EQ(folder.read_file("DATA/UNIT1.TUT"), "Text\r\n");
}

}  // namespace
