// The exercises shipped in the program folder's DATA06 folder: each is listed in the index, is
// split cleanly into its work files, and can be answered right to the end, which the activity
// log records as full marks.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/headless_run.h"
#include "tests/tulko_folder.h"

namespace {

using Lines = std::vector<std::string>;

// The exercises of the shipped index: the first line of every six, without trailing blanks.
Lines ShippedExercises() {
  headless::ProgramFolder suite;
  suite.copy_from_suite("DATA06");
  const Lines index = suite.read_lines("DATA06/FILESTUT.IND");
  Lines names;
  for (std::size_t i = 0; i + 6 <= index.size(); i += 6) {
    std::string name = index[i];
    while (!name.empty() && name.back() == ' ') name.pop_back();
    names.push_back(name);
  }
  return names;
}

// Keys from the licence notice to the first page of the index's entry `entry` (from 0).
Lines ToFirstPage(std::size_t entry) {
  Lines keys = {"Enter"};
  keys.insert(keys.end(), entry, "Abajo");
  keys.push_back("Enter");  // the chooser
  keys.push_back("Enter");  // the preparation's key prompt
  return keys;
}

// What the program shows a page at a time: its work file of page text.
struct Prepared {
  Lines text;
  Lines answers;
  std::vector<int> marker_lines;  // line number (from 1) of each question's marker
};

// The keys that answer every question right, in order. A typed answer always goes to the last
// question marker of the page shown, so each question is brought to the page's last marker by
// moving the page a line at a time. The page position follows the runner: after a page that
// reaches the last line is drawn, the next page starts one line higher.
// `alternatives` gives, for a question (from 1), another accepted answer to type instead; its
// comment box is closed with Esc.
Lines AnswerEveryQuestion(const Prepared& p, const std::map<std::size_t, std::string>& alternatives = {}) {
  const int line_count = static_cast<int>(p.text.size());
  int top = 1;    // the runner's top line
  int shown = 1;  // the top line of the page on the screen
  auto draw = [&] {
    shown = top;
    if (top >= line_count - 19) top = line_count - 20;
  };
  draw();
  Lines keys;
  for (std::size_t q = 0; q < p.answers.size(); ++q) {
    const int wanted = std::max(1, p.marker_lines[q] - 19);
    while (shown != wanted) {
      if (shown < wanted) {
        keys.push_back("Abajo");
        ++top;
      } else {
        keys.push_back("Arriba");
        top = std::max(1, top - 1);
      }
      draw();
    }
    const auto alternative = alternatives.find(q + 1);
    if (alternative == alternatives.end()) {
      keys.push_back("text:" + p.answers[q]);
      keys.push_back("Enter");
    } else {
      keys.push_back("text:" + alternative->second);
      keys.push_back("Enter");
      keys.push_back("snap");
      keys.push_back("Esc");
    }
    draw();
  }
  return keys;
}

bool AsciiOnly(const std::string& text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 128; });
}

// The number of characters a page row shows of a text line: colour codes are not shown.
std::size_t VisibleLength(const std::string& line) {
  std::size_t length = 0;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '<') {
      ++i;  // the colour code
    } else if (line[i] != '>') {
      ++length;
    }
  }
  return length;
}

class BundledExercises : public ::testing::Test {
 protected:
  void SetUp() override {
    folder.copy_program("tulko");
    folder.copy_from_suite("AUXFILES");
    folder.copy_from_suite("DATA06");
    folder.remove("AUXFILES/ACTIVITY.LOG");
    folder.remove("AUXFILES/TULKO.INI");  // the defaults: English, DATA06\.
  }

  Prepared Prepare(std::size_t entry) {
    const headless::Result r = folder.run("tulko", ToFirstPage(entry));
    EXPECT_EQ(r.exit_code, 3) << r.stderr_text;
    EXPECT_TRUE(r.events_of("error").empty()) << r.trace.substr(0, 2000);
    Prepared p;
    p.text = folder.read_lines("AUXFILES/TEXT.TMP");
    p.answers = folder.read_lines("AUXFILES/ANSWERS.TMP");
    for (std::size_t i = 0; i < p.text.size(); ++i) {
      if (!p.text[i].empty() && p.text[i][0] == '@')
        p.marker_lines.push_back(static_cast<int>(i + 1));
    }
    return p;
  }

  headless::ProgramFolder folder;
};

TEST_F(BundledExercises, EveryExerciseIsWellFormedAndAnsweredRightGivesFullMarks) {
  const Lines names = ShippedExercises();
  ASSERT_GE(names.size(), 5u);
  for (std::size_t entry = 0; entry < names.size(); ++entry) {
    const std::string& name = names[entry];
    SCOPED_TRACE(name);
    ASSERT_TRUE(folder.exists("DATA06/" + name + ".TUT"));
    folder.remove("AUXFILES/ACTIVITY.LOG");

    const Prepared p = Prepare(entry);
    const std::size_t questions = p.answers.size();
    ASSERT_GT(questions, 0u);
    ASSERT_EQ(p.marker_lines.size(), questions);
    EXPECT_GE(p.text.size(), 25u);
    EXPECT_LE(p.text.size(), 60u);
    for (std::size_t q = 0; q < questions; ++q) {
      EXPECT_EQ(p.text[p.marker_lines[q] - 1], "@ " + std::to_string(q + 1) + " ");
      EXPECT_FALSE(p.answers[q].empty()) << "question " << q + 1;
      EXPECT_TRUE(AsciiOnly(p.answers[q])) << p.answers[q];
    }
    // Only one question may stand on the first page: the student answers the last question
    // of the page shown, so an earlier one there could never be reached.
    if (questions > 1) {
      EXPECT_GT(p.marker_lines[1], 20) << "two questions on the first page";
    }
    for (const std::string& line : p.text) {
      // A comment line on a page means a question's blocks were not closed where meant.
      EXPECT_NE(line.substr(0, 1), "#") << line;
      EXPECT_LE(VisibleLength(line), 75u) << line;
    }

    Lines keys = ToFirstPage(entry);
    const Lines answering = AnswerEveryQuestion(p);
    keys.insert(keys.end(), answering.begin(), answering.end());
    keys.push_back("Esc");
    keys.push_back("y");  // leave the exercise: the run's summary goes to the log
    const headless::Result r = folder.run("tulko", keys);
    EXPECT_EQ(r.exit_code, 3) << r.stderr_text;
    EXPECT_TRUE(r.events_of("error").empty()) << r.trace.substr(0, 2000);
    EXPECT_TRUE(r.last().contains("Use the UP and DOWN arrows")) << r.last().text();

    const std::string log = tulko_test::Logged(folder);
    const std::string file = name + ".TUT";
    const std::string gap(15 - std::min<std::size_t>(15, file.size()), ' ');
    EXPECT_NE(log.find(" Data file: " + gap + "DATA06\\" + file + "\r\n"), std::string::npos);
    for (std::size_t q = 0; q < questions; ++q) {
      const std::string record = " " + std::to_string(q + 1) + ")  " +
                                 std::to_string(20 * (q + 1)) + " points   ";
      EXPECT_NE(log.find(record), std::string::npos) << record;
      EXPECT_NE(log.find("\r\n  OK = " + p.answers[q] + "\r\n"), std::string::npos)
          << p.answers[q];
    }
    EXPECT_EQ(log.find("   *   "), std::string::npos) << "a wrong answer was recorded";
    const std::string full = std::to_string(20 * questions);
    EXPECT_NE(log.find("Score = " + full + " "), std::string::npos) << log;
    EXPECT_NE(log.find(" questions =  " + full + "\r\nPercentage = 100%\r\n"), std::string::npos)
        << log;
    for (const char* work : {"TEXT.TMP", "ANSWERS.TMP", "COMMENTS.TMP"}) {
      EXPECT_FALSE(folder.exists(std::string("AUXFILES/") + work)) << work;
    }
  }
}

// The screen draws bytes 181, 214, 224 and 233 (the programs' Á Í Ó Ú) with their code page 437
// box glyphs, so the shipped texts shown on screen do without those capitals; closing lines are
// in readable colours and fit any score.
TEST_F(BundledExercises, ScreenTextsAvoidBoxGlyphCapitalsAndFaintColours) {
  Lines files = {"AUXFILES/WARRANTY.TXT", "AUXFILES/LICENCIA.GNU", "DATA06/FILESTUT.IND"};
  for (const std::string& name : ShippedExercises()) files.push_back("DATA06/" + name + ".TUT");
  for (const std::string& file : files) {
    SCOPED_TRACE(file);
    const std::string text = folder.read_file(file);
    ASSERT_FALSE(text.empty());
    for (unsigned char capital : {181, 214, 224, 233}) {
      EXPECT_EQ(text.find(static_cast<char>(capital)), std::string::npos) << int(capital);
    }
    // Light green, light cyan, yellow, white, light red, light magenta and dark grey on the
    // grey page are hard to read.
    for (const char* faint : {"<2", "<3", "<&", "<0", "<$", "<%", "<8"}) {
      EXPECT_EQ(text.find(faint), std::string::npos) << faint;
    }
    EXPECT_EQ(text.find("Muy bien"), std::string::npos);
  }
}

// Common correct forms a teacher accepts through a comment are accepted with 20 points.
TEST_F(BundledExercises, CommonAlternativesAreAccepted) {
  const Lines names = ShippedExercises();
  struct Case {
    const char* exercise;
    std::size_t question;
    const char* answer;
  } cases[] = {
      {"TIME01", 4, "It's quarter past three."},
      {"TIME01", 3, "It's quarter to twelve."},
      {"VERBS01", 5, "She has got two brothers."},
      {"VERBS01", 5, "She's got two brothers."},
      {"PAST01", 4, "They did not eat fish."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const auto entry = static_cast<std::size_t>(
        std::find(names.begin(), names.end(), c.exercise) - names.begin());
    ASSERT_LT(entry, names.size());
    folder.remove("AUXFILES/ACTIVITY.LOG");
    const Prepared p = Prepare(entry);
    Lines keys = ToFirstPage(entry);
    const Lines answering = AnswerEveryQuestion(p, {{c.question, c.answer}});
    keys.insert(keys.end(), answering.begin(), answering.end());
    keys.push_back("Esc");
    keys.push_back("y");
    const headless::Result r = folder.run("tulko", keys);
    EXPECT_TRUE(r.events_of("error").empty());
    ASSERT_FALSE(r.snapshots.empty());
    EXPECT_TRUE(r.snapshots[0].contains(
        "Your answer is correct, although there is another correct answer."))
        << r.snapshots[0].text();
    EXPECT_TRUE(r.snapshots[0].contains("Press ENTER to continue."));
    // The acceptance adds 20 to what the answer's score line logged (a "partly right" charge
    // of the diagnosis stays), and every later question its 20.
    const std::string log = tulko_test::Logged(folder);
    const std::string score_line = "\r\n " + std::to_string(c.question) + ") ";
    const std::size_t at = log.rfind(score_line);
    ASSERT_NE(at, std::string::npos) << log;
    const int logged = std::stoi(log.substr(at + score_line.size()));
    const int questions = static_cast<int>(p.answers.size());
    const int score = logged + 20 * (questions - static_cast<int>(c.question) + 1);
    EXPECT_GT(score, 20 * questions - 20) << log;
    EXPECT_NE(log.find("Score = " + std::to_string(score) + " "), std::string::npos) << log;
    EXPECT_NE(log.find("Percentage = " + std::to_string(score * 100 / (20 * questions)) + "%"),
              std::string::npos)
        << log;
  }
}

// F4 on an exercise with a picture hands the picture to the program that shows it, and that
// program is there after the set-up.
TEST_F(BundledExercises, PictureKeyStartsAnInstalledViewerOnThePicture) {
  const Lines names = ShippedExercises();
  const auto entry =
      static_cast<std::size_t>(std::find(names.begin(), names.end(), "COLOR01") - names.begin());
  ASSERT_LT(entry, names.size());
  Lines keys = ToFirstPage(entry);
  keys.push_back("F4");
  const headless::Result r = folder.run("tulko", keys);
  const Lines shells = r.events_of("shell");
  ASSERT_EQ(shells.size(), 1u) << r.last().text();
  const std::string program = shells[0].substr(0, shells[0].find(' '));
  EXPECT_TRUE(program == "firefox" || program == "xdg-open") << shells[0];
  EXPECT_EQ(shells[0], program + " DATA06/COLOR01.PNG");
  EXPECT_TRUE(folder.exists("DATA06/COLOR01.PNG"));
  bool found = false;
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t colon = path.find(':', start);
    if (colon == std::string::npos) colon = path.size();
    const std::string candidate = path.substr(start, colon - start) + "/" + program;
    if (access(candidate.c_str(), X_OK) == 0) found = true;
    start = colon + 1;
  }
  EXPECT_TRUE(found) << program << " is not on the PATH";
}

// Every shipped exercise that offers "F4 = picture" has its own picture, drawn for its questions.
TEST_F(BundledExercises, EveryOfferedPictureIsTheExercisesOwn) {
  std::map<std::string, std::string> pictures;
  for (const std::string& name : ShippedExercises()) {
    const std::string file = "DATA06/" + name + ".PNG";
    if (!folder.exists(file)) continue;
    const std::string bytes = folder.read_file(file);
    EXPECT_EQ(bytes.substr(1, 3), "PNG") << file;
    for (const auto& [other, other_bytes] : pictures) EXPECT_NE(bytes, other_bytes) << name << other;
    pictures[name] = bytes;
  }
  for (const char* drawn : {"VERBS01", "PAST01", "ARTIC01", "COLOR01", "TIME01"}) {
    EXPECT_TRUE(pictures.count(drawn)) << drawn;
  }
}

}  // namespace

