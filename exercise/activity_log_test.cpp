// The activity-log writer against the real console runtime on the toolkit's fake console, in a
// temporary program folder.
#include "exercise/activity_log.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "exercise/settings.h"
#include "toolkit/testing/fake_console.h"

namespace {

namespace fs = std::filesystem;

class ActivityLogTest : public toolkit_testing::ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    fs::create_directory("AUXFILES");
    console.clock.tm_year = 2024 - 1900;
    console.clock.tm_mon = 2;  // March
    console.clock.tm_mday = 7;
    console.clock.tm_hour = 14;
    console.clock.tm_min = 5;
    console.clock.tm_sec = 9;
    LanguageSetting = "English";
    DataFolder = "DATA06\\";
    ExerciseFile = "VERBS01.TUT";
    UserName = "Ana";
  }
  void TearDown() override {
    EXPECT_TRUE(console.errors.empty());
    ConsoleTest::TearDown();
  }
  std::string Log() { return ReadFile("AUXFILES/ACTIVITY.LOG"); }
  static std::string Lines(int count, const std::string& text = "x") {
    std::string bytes;
    for (int i = 0; i < count; ++i) bytes += text + "\r\n";
    return bytes;
  }
};

TEST_F(ActivityLogTest, OpeningFrameInBothLanguages) {
  // Width n = 33 + length of "DATA06\" = 40: 46 underscores and 40 blanks inside the frame.
  const std::string top = " " + std::string(46, '_') + "\r\n/   " + std::string(40, ' ') +
                          "   \\\r\n";
  const std::string bottom = "\\" + std::string(46, '_') + "/\r\n\r\n";
  ActivityLog("Abrir");
  EXPECT_EQ(Log(), top + " Data file:     DATA06\\VERBS01.TUT\r\n" + bottom +
                       "Date: 03-07-2024            User: Ana.          \r\n"
                       "Time: 14:05:09\r\n\r\n");
  fs::remove("AUXFILES/ACTIVITY.LOG");
  LanguageSetting = "Spanish";
  ActivityLog("ABRIR");
  EXPECT_EQ(Log(), top + " Archivo:     DATA06\\VERBS01.TUT\r\n" + bottom +
                       "Fecha: 03-07-2024           Usuario: Ana.          \r\n"
                       "Hora: 14:05:09\r\n\r\n");
}

TEST_F(ActivityLogTest, LongExerciseNameLeavesNoGapAndWidensTheFrame) {
  ExerciseFile = "A_VERY_LONG_NAME.TUT";  // 20 characters
  ActivityLog("abrir");
  const std::string log = Log();
  // n = 14 + 7 + 1 + 20 + 3 = 45: the frame lines hold 51 underscores.
  EXPECT_EQ(log.substr(0, 53), " " + std::string(51, '_') + "\r");
  EXPECT_NE(log.find("\r\n Data file: DATA06\\A_VERY_LONG_NAME.TUT\r\n"), std::string::npos);
}

TEST_F(ActivityLogTest, ColumnHeaderAndClosingFrameInBothLanguages) {
  struct Case {
    std::string language, header, closing;
  } cases[] = {
      {"English",
       "QUESTION / SCORE / TIME      *  Answer given   --> Correct answer\r\n"
       "_______________________     ________________       ______________\r\n\r\n",
       "\r\n \\__________  Finishing time: 14:05:09  ___________/\r\n\r\n"},
      {"english",  // only the exact "English" gives English texts
       "PREGUNTA / PUNTOS / HORA     *  Respuesta dada --> Respuesta correcta\r\n"
       "_______________________     __________________     __________________\r\n\r\n",
       "\r\n \\____________  Hora final: 14:05:09  _____________/\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    fs::remove("AUXFILES/ACTIVITY.LOG");
    LanguageSetting = c.language;
    ActivityLog("Tutorial");
    ActivityLog("cErRaR");
    EXPECT_EQ(Log(), c.header + c.closing + std::string(75, '#') + "\r\n");
  }
}

TEST_F(ActivityLogTest, RecordTexts) {
  struct Case {
    const char* name;
    std::vector<std::string> entries;
    std::string log;
  } cases[] = {
      {"plain record", {" 1)  20 points   14:05:09"}, " 1)  20 points   14:05:09\r\n"},
      {"empty record", {""}, "\r\n"},
      {"starts with a command word", {"Abrir la puerta", "Cerrar."}, "Abrir la puerta\r\nCerrar.\r\n"},
      {"semicolon continues directly", {"   *   go;", "  -->  goes"}, "   *   go  -->  goes\r\n"},
      {"comma continues after the zone",
       {"Score = 40,", "Max score = 20 x  5 questions =  100"},
       "Score = 40    Max score = 20 x  5 questions =  100\r\n"},
      {"comma zone from a full zone", {"Score = -12345,", "x"}, "Score = -12345" + std::string(14, ' ') + "x\r\n"},
      {"run summary",
       {"", "Score = 40,", "Max score = 20 x  3 questions =  60", "Percentage = 66%"},
       "\r\nScore = 40    Max score = 20 x  3 questions =  60\r\nPercentage = 66%\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove("AUXFILES/ACTIVITY.LOG");
    for (const std::string& entry : c.entries) ActivityLog(entry);
    EXPECT_EQ(Log(), c.log);
  }
}

TEST_F(ActivityLogTest, AnswerTextsAreWrittenWholeOnLinesOfTheirOwn) {
  struct Case {
    std::string given, correct, log;
  } cases[] = {
      {"   *   yes,", "  -->  Yes.", "   *   yes,\r\n  -->  Yes.\r\n"},
      {"   *   no;", "  -->  No.", "   *   no;\r\n  -->  No.\r\n"},
      {"  OK = abrir", " 2)  20 points   14:05:09", "  OK = abrir\r\n 2)  20 points   14:05:09\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    fs::remove("AUXFILES/ACTIVITY.LOG");
    ActivityLogText(c.given);
    ActivityLog(c.correct);
    EXPECT_EQ(Log(), c.log);
  }
}

TEST_F(ActivityLogTest, MovesTheLogAsideOnceItPassesAThousandLines) {
  WriteFile("AUXFILES/ACTIVITY.LOG", Lines(999));
  ActivityLog("line 1000");
  EXPECT_FALSE(fs::exists("03-07-24.LOG"));
  ActivityLog("line 1001");
  EXPECT_FALSE(fs::exists("AUXFILES/ACTIVITY.LOG"));
  EXPECT_EQ(ReadFile("03-07-24.LOG"), Lines(999) + "line 1000\r\nline 1001\r\n");
  ActivityLog("fresh");
  EXPECT_EQ(Log(), "fresh\r\n");
}

TEST_F(ActivityLogTest, OpeningFrameCanCarryTheLogPastTheLimitAtOnce) {
  WriteFile("AUXFILES/ACTIVITY.LOG", Lines(996));
  ActivityLog("Abrir");
  EXPECT_FALSE(fs::exists("AUXFILES/ACTIVITY.LOG"));
  const std::string dated = ReadFile("03-07-24.LOG");
  EXPECT_EQ(dated.substr(0, 996 * 3), Lines(996));
  EXPECT_EQ(dated.substr(dated.size() - 18), "Time: 14:05:09\r\n\r\n");
}

TEST_F(ActivityLogTest, SecondMoveOnTheSameDayAppendsToTheDatedLog) {
  struct Case {
    const char* name;
    std::string dated, log, entry;
    std::string dated_after, log_after;  // log_after empty: the log was moved
  } cases[] = {
      {"1000 lines stay", Lines(1001, "old"), Lines(999, "new"), "last", Lines(1001, "old"),
       Lines(999, "new") + "last\r\n"},
      {"1001 lines are appended", Lines(1001, "old"), Lines(1000, "new"), "last",
       Lines(1001, "old") + Lines(1000, "new") + "last\r\n", ""},
      {"dated log cut inside a line", Lines(1000, "old") + "Score = 40    ", Lines(1000, "new"),
       "last", Lines(1000, "old") + "Score = 40    \r\n" + Lines(1000, "new") + "last\r\n", ""},
      {"log ending inside a line", Lines(1001, "old"), Lines(1000, "new"), "Score = 40,",
       Lines(1001, "old") + Lines(1000, "new") + "Score = 40    ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("03-07-24.LOG", c.dated);
    WriteFile("AUXFILES/ACTIVITY.LOG", c.log);
    ActivityLog(c.entry);
    EXPECT_TRUE(ReadFile("03-07-24.LOG") == c.dated_after);
    EXPECT_EQ(fs::exists("AUXFILES/ACTIVITY.LOG"), !c.log_after.empty());
    if (!c.log_after.empty()) {
      EXPECT_TRUE(Log() == c.log_after);
    }
  }
}

}  // namespace
