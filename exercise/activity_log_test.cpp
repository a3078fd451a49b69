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
  // What was logged: the log, then the lines the run still gathers in its record work file
  // until the record's end or the log's rotation point.
  std::string Log() { return ReadFile("AUXFILES/ACTIVITY.LOG") + ReadFile("AUXFILES/RECORD.TMP"); }
  void RemoveLog() {
    fs::remove("AUXFILES/ACTIVITY.LOG");
    fs::remove("AUXFILES/RECORD.TMP");
  }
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
  RemoveLog();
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
    RemoveLog();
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
    RemoveLog();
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
    RemoveLog();
    ActivityLogText(c.given);
    ActivityLog(c.correct);
    EXPECT_EQ(Log(), c.log);
  }
}

// A record of `lines` lines: lines - 4 record texts, then the closing frame's four lines.
void Record(int lines, const std::string& text = "rec") {
  for (int i = 0; i < lines - 4; ++i) ActivityLog(text);
}

// Each record goes whole into one log: when the log would pass 1000 lines with it, the log is
// moved aside first and the record starts the new log; a record that alone passes them goes
// aside with the log it starts.
TEST_F(ActivityLogTest, ARecordThatWouldTakeTheLogPastAThousandLinesStartsTheNewLog) {
  const std::string closing = "\r\n \\__________  Finishing time: 14:05:09  ___________/\r\n\r\n" +
                              std::string(75, '#') + "\r\n";
  struct Case {
    const char* name;
    int log_lines, record_lines;
    bool moved_first, moved_after;
  } cases[] = {
      {"1000 lines stay", 990, 10, false, false},
      {"1001 lines: the log goes first", 990, 11, true, false},
      {"an empty log stays", 0, 1000, false, false},
      {"a record of 1001 lines goes aside whole", 0, 1001, false, true},
      {"after a long log, a long record", 5, 1001, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RemoveLog();
    fs::remove("03-07-24.LOG");
    const std::string earlier = Lines(c.log_lines, "old");
    if (c.log_lines > 0) WriteFile("AUXFILES/ACTIVITY.LOG", earlier);
    Record(c.record_lines, "new");
    ActivityLog("Cerrar");
    const std::string record = Lines(c.record_lines - 4, "new") + closing;
    std::string dated;
    if (c.moved_first) dated += earlier;
    if (c.moved_after) dated += record;
    std::string log = c.moved_first ? "" : earlier;
    if (!c.moved_after) log += record;
    EXPECT_TRUE(ReadFile("03-07-24.LOG") == dated);
    EXPECT_TRUE(ReadFile("AUXFILES/ACTIVITY.LOG") == log);
    EXPECT_EQ(fs::exists("AUXFILES/ACTIVITY.LOG"), !log.empty());
    EXPECT_FALSE(fs::exists("AUXFILES/RECORD.TMP"));
  }
}

TEST_F(ActivityLogTest, SecondMoveOnTheSameDayAppendsToTheDatedLog) {
  struct Case {
    const char* name;
    std::string dated, log;
    std::string dated_after;
  } cases[] = {
      {"appended", Lines(1001, "old"), Lines(996, "new"), Lines(1001, "old") + Lines(996, "new")},
      {"dated log cut inside a line", Lines(1000, "old") + "Score = 40    ", Lines(996, "new"),
       Lines(1000, "old") + "Score = 40    \r\n" + Lines(996, "new")},
      {"empty dated log", "", Lines(996, "new"), Lines(996, "new")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteFile("03-07-24.LOG", c.dated);
    WriteFile("AUXFILES/ACTIVITY.LOG", c.log);
    fs::remove("AUXFILES/RECORD.TMP");
    ActivityLog("last");
    ActivityLog("Cerrar");
    EXPECT_TRUE(ReadFile("03-07-24.LOG") == c.dated_after);
    for (const auto& entry : fs::directory_iterator("AUXFILES"))
      EXPECT_EQ(entry.path().filename().string().find("03-07-24"), std::string::npos);
    EXPECT_EQ(ReadFile("AUXFILES/ACTIVITY.LOG").substr(0, 6), "last\r\n");
  }
}

// A line continued by the next record waits in memory until its end, so the work file (all that
// a killed run leaves) holds whole lines only.
TEST_F(ActivityLogTest, TheWorkFileTakesWholeLinesOnly) {
  ActivityLog("");
  ActivityLog("Score = 17,");
  EXPECT_EQ(ReadFile("AUXFILES/RECORD.TMP"), "\r\n");
  ActivityLog("   *   go;");
  EXPECT_EQ(ReadFile("AUXFILES/RECORD.TMP"), "\r\n");
  ActivityLog("Max score = 20 x  1 questions =  20");
  EXPECT_EQ(ReadFile("AUXFILES/RECORD.TMP"),
            "\r\nScore = 17       *   goMax score = 20 x  1 questions =  20\r\n");
  // At the end of the program a line left open gets its line end and goes with the record.
  ActivityLog("open,");
  HandOverActivityRecord();
  EXPECT_EQ(ReadFile("AUXFILES/ACTIVITY.LOG"),
            "\r\nScore = 17       *   goMax score = 20 x  1 questions =  20\r\nopen" +
                std::string(10, ' ') + "\r\n");
  EXPECT_FALSE(fs::exists("AUXFILES/RECORD.TMP"));
}

// A run's lines reach the log together, with the closing frame; until then they stay in the run's
// record work file, so another run's record cannot come between them.
TEST_F(ActivityLogTest, ARecordReachesTheLogWholeWithItsClosingFrame) {
  WriteFile("AUXFILES/ACTIVITY.LOG", "earlier\r\n");
  ActivityLog("Tutorial");
  ActivityLog(" 1)  20 points   14:05:09");
  EXPECT_EQ(ReadFile("AUXFILES/ACTIVITY.LOG"), "earlier\r\n");
  ActivityLog("Score = 20,");
  ActivityLog("Cerrar");
  const std::string log = ReadFile("AUXFILES/ACTIVITY.LOG");
  EXPECT_EQ(log.substr(0, 32), "earlier\r\nQUESTION / SCORE / TIME");
  EXPECT_NE(log.find("\r\n 1)  20 points   14:05:09\r\nScore = 20    \r\n"), std::string::npos);
  EXPECT_EQ(log.substr(log.size() - 77), std::string(75, '#') + "\r\n");
  EXPECT_FALSE(fs::exists("AUXFILES/RECORD.TMP"));
}

// A run that ended before its record's end left its lines in its work file; the next start puts
// them in the log, whole and on lines of their own, before anything of its own, and finishes a
// move onto the dated log that stopped between its steps without joining anything twice.
TEST_F(ActivityLogTest, TheNextStartAdoptsALeftRecordAndFinishesAHalfDoneMove) {
  const std::string old = Lines(3, "old");  // 15 bytes
  const std::string cut = "old\r\nScore = 40    ";  // 19 bytes, inside a line
  struct Case {
    const char* name;
    std::string dated, aside_name, aside;  // the dated log and the log set aside as the run ended
    std::string dated_after;
  } cases[] = {
      {"no move", old, "", "", old},
      // Set aside under the dated log's length, then appended to it in place.
      {"ended after the rename", old, "03-07-24@15.LOG", Lines(1001, "new"), old + Lines(1001, "new")},
      {"ended in the middle of the append", old + Lines(500, "new") + "ne", "03-07-24@15.LOG",
       Lines(1001, "new"), old + Lines(1001, "new")},
      {"ended before the aside was removed", old + Lines(1001, "new"), "03-07-24@15.LOG",
       Lines(1001, "new"), old + Lines(1001, "new")},
      {"dated log cut inside a line, ended in the middle", cut + "\r\n" + Lines(10, "new"),
       "03-07-24@19.LOG", Lines(1001, "new"), cut + "\r\n" + Lines(1001, "new")},
      {"dated log cut inside a line, ended after the rename", cut, "03-07-24@19.LOG",
       Lines(1001, "new"), cut + "\r\n" + Lines(1001, "new")},
      {"dated log changed meanwhile", "x\r\n", "03-07-24@15.LOG", Lines(1001, "new"),
       "x\r\n" + Lines(1001, "new")},
      // An earlier version set the log aside without the length and replaced the dated log whole.
      {"plain aside, ended after the rename", old, "03-07-24.LOG", Lines(1001, "new"),
       old + Lines(1001, "new")},
      {"plain aside, ended after the join", old + Lines(1001, "new"), "03-07-24.LOG",
       Lines(1001, "new"), old + Lines(1001, "new")},
      {"plain aside, dated log cut inside a line", cut, "03-07-24.LOG", Lines(1001, "new"),
       cut + "\r\n" + Lines(1001, "new")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RemoveLog();
    WriteFile("03-07-24.LOG", c.dated);
    if (!c.aside_name.empty()) WriteFile("AUXFILES/" + c.aside_name, c.aside);
    WriteFile("AUXFILES/RECORD.TMP", "left 1\r\nScore = 20    ");
    AdoptInterruptedRecords();
    EXPECT_TRUE(ReadFile("03-07-24.LOG") == c.dated_after);
    for (const auto& entry : fs::directory_iterator("AUXFILES"))
      EXPECT_EQ(entry.path().filename().string().find("03-07-24"), std::string::npos);
    EXPECT_FALSE(fs::exists("AUXFILES/RECORD.TMP"));
    EXPECT_EQ(ReadFile("AUXFILES/ACTIVITY.LOG"), "left 1\r\nScore = 20    \r\n");
    ActivityLog("mine");
    ActivityLog("Cerrar");
    EXPECT_EQ(ReadFile("AUXFILES/ACTIVITY.LOG").substr(0, 32),
              "left 1\r\nScore = 20    \r\nmine\r\n\r\n");
  }
}

// A run that ended while it handed a record to the log left the record under a name that holds
// the log's length before the append. The next start learns from the log how much went in and
// logs the rest, so nothing is logged twice or lost.
TEST_F(ActivityLogTest, AHandOverThatARunLeftUnfinishedIsFinishedOnceAtTheNextStart) {
  const std::string earlier = "earlier\r\n";
  const std::string head = "left 1\r\nleft 2\r\n";
  const std::string record = head + "Score = 20    ";
  struct Case {
    const char* name;
    std::string log;  // as the run left it
  } cases[] = {
      {"before the append", earlier},
      {"after the lines up to the rotation point went in", earlier + head},
      {"after the append", earlier + record + "\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RemoveLog();
    WriteFile("AUXFILES/ACTIVITY.LOG", c.log);
    // The record of another student's run (work-file set 1), which has ended.
    WriteFile("AUXFILES/RECORD1@" + std::to_string(earlier.size()) + ".TMP", record);
    AdoptInterruptedRecords();
    EXPECT_EQ(ReadFile("AUXFILES/ACTIVITY.LOG"), earlier + record + "\r\n");
    for (const auto& entry : fs::directory_iterator("AUXFILES"))
      EXPECT_EQ(entry.path().filename().string().find("RECORD"), std::string::npos)
          << entry.path();
  }
}

}  // namespace
