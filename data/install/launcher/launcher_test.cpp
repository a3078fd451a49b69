// The launcher's own parts: SHA-256, the record of shipped files, and bringing a user's copy of
// a program folder up to date from a fixture install (real ELF programs: copies of this test).
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "data/install/launcher/program_copy.h"
#include "data/install/launcher/sha256.h"
#include "data/install/launcher/shipped_record.h"
#include "tests/support/fixture_file.h"

namespace launcher {
namespace {

namespace fs = std::filesystem;

TEST(Sha256, KnownDigests) {
  EXPECT_EQ(sha256_hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(sha256_hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // Two blocks, fed in uneven pieces.
  const std::string text = "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq";
  // Eight pieces of 7 bytes make the 56-byte text, so this checks that several add calls build the
  // same state as hashing the text in one go.
  Sha256 pieces;
  for (size_t at = 0; at < text.size(); at += 7) pieces.add(text.substr(at, 7));
  EXPECT_EQ(pieces.hex(), "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  // A million bytes run through 15625 full blocks before the padding, so this checks the block
  // loop over a long input and the 64-bit length written in the last block.
  EXPECT_EQ(sha256_hex(std::string(1000000, 'a')),
            "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(ShippedRecord, RoundTripsOddPathsAndReadsEarlierRecords) {
  // One entry has every field set and one has only defaults, so the round trip must keep both
  // filled and empty values.
  ShippedRecord record;
  ShippedEntry entry;
  entry.shipped = sha256_hex("a");
  entry.install = {12, 1000, 2000, 77};
  entry.install_hash = entry.shipped;
  entry.copy_hash = sha256_hex("b");
  entry.copy = {13, 3000, 4000, 78};
  record["DATA06/with space.TUT"] = entry;
  // A path with a backslash and a newline must pass format_record and parse_record unchanged,
  // since a record holds one entry a line.
  record["DATA06/back\\slash\nand line"] = ShippedEntry{};
  EXPECT_EQ(parse_record(format_record(record)), record);
  // The formatted record, with its first 22 characters replaced by another line, must parse to
  // nothing rather than to a partial record.
  EXPECT_TRUE(parse_record("something else\n" + format_record(record).substr(22)).empty());

  const std::string a = sha256_hex("a"), b = sha256_hex("b");
  // In sha256sum's form, a leading backslash marks an escaped name, so the file text x\\y names
  // x\y; the junk line is skipped, which leaves two entries.
  const ShippedRecord old = parse_sha256sum_record(a + "  tulko\n\\" + b + "  DATA06/x\\\\y.TUT\n" +
                                                   "junk line\n");
  ASSERT_EQ(old.size(), 2u);
  EXPECT_EQ(old.at("tulko").shipped, a);
  EXPECT_EQ(old.at("DATA06/x\\y.TUT").shipped, b);
}

TEST(RunTimeFiles, AreKnownByName) {
  // Logs, settings, the lock, temporary files with random suffixes and the launcher's own record
  // files are all written at run time, and a copy must never take or replace them.
  for (const char* name : {"ACTIVITY.LOG", "01-14-26.log", "TEXT1.TMP", "TULKO.INI", "tulko.lck",
                           "FILESTUT.IND.x1Y2z3", "01-14-26.LOG.AbCdEf", ".shipped.sha256",
                           ".installed.sha256", ".installed.sha256.new"}) {
    EXPECT_TRUE(is_run_time_file(name)) << name;
  }
  // FILESTUT.IND is shipped, although FILESTUT.IND with a suffix is a run-time file, so a name is
  // judged whole and not by its prefix.
  for (const char* name : {"FILESTUT.IND", "PAST01.TUT", "tulko", "SOUNDMAP.EXE", "A.PNG"}) {
    EXPECT_FALSE(is_run_time_file(name)) << name;
  }
}

// Reads the whole file as bytes; a file that is missing reads as an empty string.
std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A fixture written whole, so a file the test replaces is never seen cut; a write that fails
// fails the test.
void write(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  ASSERT_TRUE(fixture_file::write_whole(p, bytes)) << "cannot write " << p;
}

// Each test gets a fresh temporary root holding an install and an own copy; the programs in the
// install are this test's own executable, so they have a real ELF form and a size worth checking.
class ProgramCopy : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/launcher_test.XXXXXX";
    root_ = ::mkdtemp(pattern);
    install_ = root_ / "install";
    own_ = root_ / "own";
    program_ = read("/proc/self/exe");
    write(install_ / "tulko", program_);
    // Only tulko is given execute modes here, so the first test can check that the copy carries
    // those modes over.
    fs::permissions(install_ / "tulko", fs::perms(0755));
    write(install_ / "AUXFILES/tulkolog", program_);
    write(install_ / "Tavrolin", program_);
    write(install_ / "bmp2avi", program_);
    write(install_ / "DATA06/PAST01.TUT", "past\r\n");
    write(install_ / "DATA06/FILESTUT.IND", "index\r\n");
    write(install_ / "DATA06/back\\slash.TUT", "odd name\r\n");
    // Files a root run wrote into the install; a user's copy must start without them.
    write(install_ / "AUXFILES/ACTIVITY.LOG", "root was here\r\n");
    write(install_ / "AUXFILES/TULKO.INI", "root was here\r\n");
  }
  void TearDown() override { fs::remove_all(root_); }

  // Refreshes with no notice and no waiting time; any note counts as a failure, since a plain
  // fixture should raise none.
  void refresh() {
    const CopyOutcome outcome = refresh_copy(install_.string(), own_.string());
    EXPECT_TRUE(outcome.ok);
    for (const std::string& note : outcome.notes) ADD_FAILURE() << note;
  }

  fs::path root_, install_, own_;
  std::string program_;
};

// Tavrolin and bmp2avi run from the install and are left out; no scratch entry whose name starts
// with .copying may remain once the refresh ends.
TEST_F(ProgramCopy, FirstStartCopiesWhatTulkoUsesAndNothingARunWrites) {
  refresh();
  EXPECT_EQ(read(own_ / "tulko"), program_);
  EXPECT_NE(fs::status(own_ / "tulko").permissions() & fs::perms::owner_exec, fs::perms::none);
  EXPECT_EQ(read(own_ / "AUXFILES/tulkolog"), program_);
  EXPECT_EQ(read(own_ / "DATA06/back\\slash.TUT"), "odd name\r\n");
  EXPECT_FALSE(fs::exists(own_ / "Tavrolin"));
  EXPECT_FALSE(fs::exists(own_ / "bmp2avi"));
  EXPECT_FALSE(fs::exists(own_ / "AUXFILES/ACTIVITY.LOG"));
  EXPECT_FALSE(fs::exists(own_ / "AUXFILES/TULKO.INI"));
  for (const auto& item : fs::directory_iterator(own_)) {
    EXPECT_NE(item.path().filename().string().rfind(".copying", 0), 0u) << item.path();
  }
}

// A data file the user edited is kept through updates, one left unchanged follows the install, and
// a program is replaced even when the copy holds a cut one.
TEST_F(ProgramCopy, EditedFilesStayUnchangedOnesFollowAndProgramsAreAlwaysTheInstalls) {
  refresh();
  write(own_ / "DATA06/FILESTUT.IND", "index\r\nthe teacher's\r\n");
  // A 36864-byte prefix of the program stands for a copy cut short.
  write(own_ / "tulko", program_.substr(0, 36864));  // a cut program, as a broken copy held
  for (int update = 1; update <= 2; ++update) {
    write(install_ / "DATA06/FILESTUT.IND", "index " + std::to_string(update) + "\r\n");
    write(install_ / "DATA06/PAST01.TUT", "past " + std::to_string(update) + "\r\n");
    refresh();
    EXPECT_EQ(read(own_ / "DATA06/FILESTUT.IND"), "index\r\nthe teacher's\r\n");
    EXPECT_EQ(read(own_ / "DATA06/PAST01.TUT"), "past " + std::to_string(update) + "\r\n");
    EXPECT_EQ(read(own_ / "tulko"), program_);
  }
}

// The old record claims the hash of a 40960-byte prefix while the file holds 36864 bytes, so
// nothing in the record matches; the refresh must judge the program by its contents.
TEST_F(ProgramCopy, AProgramCutByAnEarlierLauncherIsMendedWhateverItsRecordSays) {
  // An earlier launcher hashed one state of a program being rewritten and copied another: its
  // record names contents that the copy does not hold.
  fs::create_directories(own_);
  write(own_ / "tulko", program_.substr(0, 36864));
  write(own_ / "DATA06/PAST01.TUT", "past\r\n");
  write(own_ / ".shipped.sha256", sha256_hex(program_.substr(0, 40960)) + "  tulko\n" +
                                      sha256_hex("past\r\n") + "  DATA06/PAST01.TUT\n" +
                                      sha256_hex(program_) + "  Tavrolin\n");
  write(own_ / "Tavrolin", program_);
  refresh();
  EXPECT_EQ(read(own_ / "tulko"), program_);
  // Tavrolin is named in the old record but is no longer copied, so it is removed; the old
  // .shipped.sha256 record gives way to .shipped.
  EXPECT_FALSE(fs::exists(own_ / "Tavrolin"));
  EXPECT_FALSE(fs::exists(own_ / ".shipped.sha256"));
  EXPECT_TRUE(fs::exists(own_ / ".shipped"));
}

TEST_F(ProgramCopy, AProgramBeingRewrittenInTheInstallNeverReplacesAWholeOne) {
  refresh();
  std::string next = program_;
  // Flipping one bit in the middle gives contents that differ from the first build at the same
  // size.
  next[next.size() / 2] ^= 1;  // another build of the program
  // The install holds only part of the new build, so the refresh must keep the copy's whole
  // program and not take the cut one.
  write(install_ / "tulko", next.substr(0, 36864));  // the rewrite has come this far
  refresh();
  EXPECT_EQ(read(own_ / "tulko"), program_);  // this run keeps the whole program it had
  write(install_ / "tulko", next);            // the rewrite ends
  refresh();
  EXPECT_EQ(read(own_ / "tulko"), next);
}

// The program has its full size and a whole form, but its hash differs from the install record, so
// the refresh waits out its 300 ms, tells once that the install is being updated, and fails with
// one note.
TEST_F(ProgramCopy, AProgramThatDiffersFromTheInstallRecordIsNeverCopied) {
  // A reinstall writing another build of tulko in place over the old one: the file has its full
  // size and a whole ELF form, but the install's record (written after the files) names another.
  write(install_ / ".installed.sha256", sha256_hex(program_) + "  tulko\n");
  std::string next = program_;
  next[next.size() / 2] ^= 1;
  write(install_ / "tulko", next);
  std::vector<std::string> told;
  const auto started = std::chrono::steady_clock::now();
  const CopyOutcome first = refresh_copy(install_.string(), own_.string(),
                                         [&](const std::string& text) { told.push_back(text); },
                                         std::chrono::milliseconds(300));
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
  EXPECT_FALSE(first.ok);
  ASSERT_EQ(told.size(), 1u);
  EXPECT_NE(told[0].find("is being updated"), std::string::npos) << told[0];
  ASSERT_EQ(first.notes.size(), 1u);
  EXPECT_NE(first.notes[0].find("neither copied nor run"), std::string::npos) << first.notes[0];
  // Neither the program nor the install's own record reaches the copy.
  EXPECT_FALSE(fs::exists(own_ / "tulko"));
  EXPECT_FALSE(fs::exists(own_ / ".installed.sha256"));
  // The reinstall ends by writing its record: the next start copies the program.
  write(install_ / ".installed.sha256", sha256_hex(next) + "  tulko\n");
  refresh();
  EXPECT_EQ(read(own_ / "tulko"), next);
  EXPECT_FALSE(fs::exists(own_ / ".installed.sha256"));
}

// A link to a file becomes a regular file in the copy and a relative link to a folder is followed;
// a dangling link and one that leads up into the install are left out, and each is named only on
// the first start.
TEST_F(ProgramCopy, LinksAreFollowedAndOnesThatLeadNowhereAreToldOnce) {
  write(root_ / "teacher/MINE.TUT", "the teacher's\r\n");
  write(root_ / "teacher/unit 2/TWO.TUT", "two\r\n");
  fs::create_symlink(root_ / "teacher/MINE.TUT", install_ / "DATA06/MINE.TUT");
  fs::create_symlink("../../teacher/unit 2", install_ / "DATA06/UNIT2");
  fs::create_symlink("GONE.TUT", install_ / "DATA06/LOST.TUT");
  // .. points from DATA06 back to the install itself, so following it would copy the install into
  // itself without end.
  fs::create_symlink("..", install_ / "DATA06/UP");
  for (int start = 1; start <= 2; ++start) {
    const CopyOutcome outcome = refresh_copy(install_.string(), own_.string());
    EXPECT_TRUE(outcome.ok);
    EXPECT_EQ(read(own_ / "DATA06/MINE.TUT"), "the teacher's\r\n");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(own_ / "DATA06/MINE.TUT")));
    EXPECT_EQ(read(own_ / "DATA06/UNIT2/TWO.TUT"), "two\r\n");
    EXPECT_FALSE(fs::exists(fs::symlink_status(own_ / "DATA06/LOST.TUT")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(own_ / "DATA06/UP")));
    std::string notes;
    for (const std::string& note : outcome.notes) notes += note + "\n";
    if (start == 1) {
      EXPECT_EQ(outcome.notes.size(), 2u) << notes;
      EXPECT_NE(notes.find("DATA06/LOST.TUT is left out of your copy: No such file"),
                std::string::npos) << notes;
      EXPECT_NE(notes.find("DATA06/UP is left out of your copy"), std::string::npos) << notes;
    } else {
      EXPECT_TRUE(outcome.notes.empty()) << notes;  // told once
    }
  }
  // A file the teacher changes through the link follows into the copy.
  write(root_ / "teacher/MINE.TUT", "changed\r\n");
  refresh();
  EXPECT_EQ(read(own_ / "DATA06/MINE.TUT"), "changed\r\n");
}

}  // namespace
}  // namespace launcher
