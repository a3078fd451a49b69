// A byte 26 (the end mark an old editor leaves at the end of a text file) in each text file that
// tulko and tulkolog read: the index, the exercise files, the settings file and the activity
// log. The byte is dropped where it stands: it neither ends the file nor starts a line, so what
// was appended after it is read, and the files are left as they are.
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/fixture_file.h"
#include "tests/support/headless_run.h"
#include "tests/tulko_folder.h"

namespace {

using tulko_test::Crlf;
using tulko_test::NumberedLines;

using Lines = std::vector<std::string>;
using tulko_test::Columns;
using tulko_test::Index;
using tulko_test::Settings;
using tulko_test::ToChooser;

// `text` with `mark` put in before the first `before`.
std::string MarkedBefore(std::string text, const std::string& before,
                         const std::string& mark = "\x1A") {
  const std::size_t at = text.find(before);
  EXPECT_NE(at, std::string::npos) << before;
  if (at != std::string::npos) text.insert(at, mark);
  return text;
}

// A folder of the program folder covered by a small tmpfs that holds the folder's files and is
// then filled up, so that no file in it can grow or be replaced. Undone when the object goes.
class FullFolder {
 public:
  // Empty when it is in place, else why it could not be made.
  std::string make(const std::filesystem::path& folder) {
    if (::geteuid() != 0) return "mounting a tmpfs needs root";
    std::vector<std::pair<std::string, std::string>> files;  // what the folder holds, kept
    std::size_t bytes = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      std::ifstream in(entry.path(), std::ios::binary);
      files.emplace_back(entry.path().filename().string(),
                         std::string(std::istreambuf_iterator<char>(in), {}));
      bytes += files.back().second.size() + 4096;
    }
    const std::string path = folder.string();
    // Room for the folder's files and a little more, which the filler then takes.
    const std::string size = "size=" + std::to_string(bytes + 16 * 4096);
    if (::mount("tmpfs", path.c_str(), "tmpfs", 0, size.c_str()) != 0)
      return std::string("tmpfs: ") + std::strerror(errno);
    mounted_ = path;
    // The tmpfs is empty: each file goes back as a new one.
    for (const auto& [name, content] : files)
      if (!fixture_file::make_new(folder / name, content)) return "the folder's files do not fit in the tmpfs";
    // Fill what room is left, a page at a time, until the file system refuses.
    std::FILE* filler = std::fopen((folder / "FILLER").c_str(), "wb");
    if (!filler) return "no filler file";
    const std::string page(4096, 'x');
    while (std::fwrite(page.data(), 1, page.size(), filler) == page.size() &&
           std::fflush(filler) == 0) {
    }
    std::fclose(filler);
    return "";
  }

  ~FullFolder() {
    if (!mounted_.empty()) ::umount2(mounted_.c_str(), MNT_DETACH);
  }

 private:
  std::string mounted_;
};

class EndMarkTest : public tulko_test::TulkoTest {
 protected:
  void SetUp() override {
    TulkoTest::SetUp();
    folder.copy_from_suite("DATA06");
    UseSettings(Settings("C", "English", "DATA06\\"));
    shipped_index = folder.read_file("DATA06/FILESTUT.IND");
    shipped_lines = folder.read_lines("DATA06/FILESTUT.IND");
    for (std::size_t i = 0; i + 6 <= shipped_lines.size(); i += 6) {
      std::string name = shipped_lines[i];
      while (!name.empty() && name.back() == ' ') name.pop_back();
      names.push_back(name);
    }
  }

  // The chooser lists every entry of the shipped index, with its count, and shows the first
  // entry's path.
  void ExpectEveryEntryListed(const headless::Snapshot& s) const {
    EXPECT_EQ(Columns(s, 17, 50, 8), " " + std::to_string(names.size()) + " files") << s.text();
    for (std::size_t i = 0; i < names.size(); ++i) {
      std::string name = names[i];
      name.resize(8, ' ');
      EXPECT_EQ(Columns(s, static_cast<int>(i) + 3, 36, 8), name) << s.text();
    }
    std::string first = names[0];
    first.resize(8, ' ');
    EXPECT_TRUE(s.contains("DATA06\\" + first + ".TUT")) << s.text();
  }

  std::string shipped_index;
  Lines shipped_lines;
  Lines names;  // the entries' exercise names
};

// ---- the index ----

// The second entry's last description line, empty in the shipped index, holds only the mark:
// it is an empty line, so every entry keeps its place and the index needs no repair.
TEST_F(EndMarkTest, AMarkAloneOnAnEmptyIndexLineIsAnEmptyLine) {
  const Lines& lines = shipped_lines;
  ASSERT_GE(lines.size(), 18u);
  ASSERT_EQ(lines[11], "");  // line 12: the fifth description line of the second entry
  Lines marked = lines;
  marked[11] = "\x1A";
  const std::string index = Crlf(marked);
  folder.write_file("DATA06/FILESTUT.IND", index);

  const auto r = Run(ToChooser({"snap", "Abajo", "snap"}));
  ASSERT_GE(r.snapshots.size(), 2u);
  ExpectEveryEntryListed(r.snapshots[0]);
  const headless::Snapshot& second = r.snapshots[1];
  EXPECT_TRUE(second.contains("DATA06\\PAST01  .TUT")) << second.text();
  EXPECT_EQ(second.trimmed_row(20), "   " + lines[7]);
  EXPECT_EQ(second.trimmed_row(24), "");  // the marked line, empty
  EXPECT_TRUE(r.events_of("error").empty());
  EXPECT_EQ(folder.read_file("DATA06/FILESTUT.IND"), index);
}

// With a mark inside the index, on a full disk, the chooser still shows every entry: the lines
// after the mark are read as they stand, and nothing needs writing.
TEST_F(EndMarkTest, AMarkInAnIndexOnAFullDiskHidesNoEntry) {
  const std::string index = MarkedBefore(shipped_index, "ARTIC01");
  folder.write_file("DATA06/FILESTUT.IND", index);
  FullFolder full;
  if (const std::string why = full.make(folder.path("DATA06")); !why.empty())
    GTEST_SKIP() << "cannot make a full folder (" << why
                 << "); run as root where mounts are allowed to test this";
  const auto r = Run(ToChooser({"snap"}));
  ExpectEveryEntryListed(r.last());
  EXPECT_EQ(r.events_of("error"), Lines{});
  EXPECT_EQ(folder.read_file("DATA06/FILESTUT.IND"), index);
}

// ---- exercise files ----

// A marked exercise prepares exactly as the shipped one: the same page text, answers and
// comments, and the page shows the marked line whole.
TEST_F(EndMarkTest, AMarkInAnExerciseFileChangesNothingOfItsPreparation) {
  struct Case {
    const char* name;
    int entry;  // from 0
    std::string before;  // the mark goes in before this text
    std::string shown;   // a line the first page shows
  } cases[] = {
      {"before the second question", 1, "2. I (see) a good film last night.",
       "2. I (see) a good film last night."},
      {"inside a line", 0, "ter (work) in a hospital.", "1. My sister (work) in a hospital."},
  };
  const Lines work_files = {"AUXFILES/TEXT.TMP", "AUXFILES/ANSWERS.TMP", "AUXFILES/COMMENTS.TMP"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = "DATA06/" + names[static_cast<std::size_t>(c.entry)] + ".TUT";
    Lines keys = {"Enter"};
    keys.insert(keys.end(), static_cast<std::size_t>(c.entry), "Abajo");
    keys.insert(keys.end(), {"Enter", "Enter", "snap"});

    const std::string shipped = folder.read_file(file);
    Run(keys);
    Lines prepared;
    for (const std::string& work : work_files) prepared.push_back(folder.read_file(work));
    ASSERT_GE(folder.read_lines("AUXFILES/ANSWERS.TMP").size(), 2u);

    const std::string marked = MarkedBefore(shipped, c.before);
    folder.write_file(file, marked);
    const auto r = Run(keys);
    for (std::size_t i = 0; i < work_files.size(); ++i)
      EXPECT_EQ(folder.read_file(work_files[i]), prepared[i]) << work_files[i];
    EXPECT_TRUE(r.last().contains(c.shown)) << r.last().text();
    EXPECT_TRUE(r.events_of("error").empty());
    EXPECT_EQ(folder.read_file(file), marked);
    folder.write_file(file, shipped);
  }
}

// ---- the settings file ----

TEST_F(EndMarkTest, AMarkInTheSettingsFileKeepsEverySetting) {
  UseIndex(Index(1));
  const std::string settings = Settings("C", "Spanish");
  struct Case {
    const char* name;
    std::string file;
  } cases[] = {
      {"at its start", "\x1A" + settings},
      {"in its second line", MarkedBefore(settings, "nish")},
      {"at its end", settings + "\x1A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseSettings(c.file);
    const auto r = Run(ToChooser({"snap"}));
    EXPECT_TRUE(r.events_of("error").empty());
    // Spanish, and the index of the data folder DATA\ .
    EXPECT_TRUE(r.last().contains("Usa las flechas ARRIBA y ABAJO")) << r.last().text();
    EXPECT_EQ(Columns(r.last(), 17, 50, 8), " 1 files");
    EXPECT_TRUE(r.last().contains("DATA\\EX01    .TUT"));
    EXPECT_EQ(folder.read_file("AUXFILES/TULKO.INI"), c.file);
    EXPECT_FALSE(folder.exists("FILESTUT.IND"));
  }
}

// ---- the activity log ----

// An old editor left its end mark after the log's first lines; the records appended after it
// are the viewer's to show.
TEST_F(EndMarkTest, TheLogViewerShowsTheRecordsAfterAMark) {
  const std::string log =
      NumberedLines("Earlier record", 3) + "\x1A" + NumberedLines("Later record", 25);
  headless::ProgramFolder viewer;
  viewer.copy_program("AUXFILES/tulkolog");
  viewer.write_file("ACTIVITY.LOG", log);
  const auto r = viewer.run("tulkolog", {"snap", "Fin", "snap", "Esc", "Enter"});
  ASSERT_EQ(r.snapshots.size(), 2u);
  EXPECT_EQ(r.snapshots[0].trimmed_row(1), "Earlier record 1");
  EXPECT_EQ(r.snapshots[0].trimmed_row(4), "Later record 1");
  EXPECT_EQ(Columns(r.snapshots[0], 24, 72, 4), " 28 ");
  EXPECT_EQ(r.snapshots[1].trimmed_row(20), "Later record 25");
  EXPECT_EQ(Columns(r.snapshots[1], 22, 72, 4), " 28 ");
  EXPECT_EQ(viewer.read_file("ACTIVITY.LOG"), log);
}

// The rotation counts the lines after a mark too: a record that would take the log past 1000
// lines with them moves the log onto the dated log first and starts the new log whole.
TEST_F(EndMarkTest, TheLogRotatesWhenTheLinesAfterAMarkTakeItPast1000Lines) {
  const std::string log = NumberedLines("Earlier record", 1) + "\x1A" +
                          NumberedLines("Later record", 994);
  folder.write_file("AUXFILES/ACTIVITY.LOG", log);
  // The run ends with the window closed in the exercise, so the next start hands its record
  // over to the log.
  Run(ToChooser({"Enter", "Enter"}));
  Run(ToChooser({}));
  // The dated log's name for the fixed clock (01-15-2026), in the program folder.
  ASSERT_TRUE(folder.exists("01-15-26.LOG"));
  EXPECT_EQ(folder.read_file("01-15-26.LOG"), log);
  const std::string fresh = folder.read_file("AUXFILES/ACTIVITY.LOG");
  EXPECT_NE(fresh.find("Data file:"), std::string::npos) << fresh;
  EXPECT_EQ(fresh.find("record"), std::string::npos) << fresh;
}

}  // namespace
