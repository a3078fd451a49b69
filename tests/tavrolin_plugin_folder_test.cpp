// A slideshow executable is started from wherever its user saved it. Plugin folders and a qt.conf
// planted beside it (or beside Tavrolin) are never looked at: the system call trace of a run
// shows no file of them opened, not even their folders.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/fixture_file.h"
#include "tests/support/headless_run.h"

namespace {

namespace fs = std::filesystem;

// Copies of the system's own plugins (so a run that took them would work), and a qt.conf that
// points Qt at yet another folder of the same place.
void PlantPlugins(headless::ProgramFolder& folder) {
  const fs::path system = "/usr/lib/x86_64-linux-gnu/qt6/plugins";
  for (const char* kind : {"platforms/libqoffscreen.so", "imageformats/libqjpeg.so", "imageformats/libqgif.so"}) {
    const fs::path source = system / kind;
    if (!fs::exists(source)) continue;
    for (const char* base : {"", "elsewhere/"}) {
      folder.make_folder(std::string(base) + fs::path(kind).parent_path().string());
      fs::copy_file(source, folder.path(std::string(base) + kind), fs::copy_options::overwrite_existing);
    }
  }
  folder.write_file("qt.conf", "[Paths]\nPrefix=" + folder.path("elsewhere").string() + "\nPlugins=.\n");
}

// The lines of the trace that name a planted file or folder.
std::vector<std::string> PlantedLinesOf(const std::string& trace, const headless::ProgramFolder& folder,
                                        const std::vector<std::string>& planted = {
                                            "/platforms", "/imageformats", "/qt.conf", "/qt6.conf", "/elsewhere"}) {
  std::vector<std::string> found;
  std::istringstream lines(trace);
  for (std::string line; std::getline(lines, line);)
    for (const std::string& name : planted)
      if (line.find("\"" + folder.root().string() + name) != std::string::npos) found.push_back(line);
  return found;
}

TEST(PluginFolder, NeitherAShowNorTavrolinLooksBesideItself) {
  const std::vector<std::string> strace = headless::strace_wrapper({});
  if (strace.empty()) GTEST_SKIP() << "strace is needed (scripts/setup.sh installs it)";
  headless::ProgramFolder program;
  program.copy_program("Tavrolin");
  program.copy_from_suite("AUXFILES/SOUNDMAP.PNG");
  program.make_folder("home");
  program.write_file("show.lvfl", program.path("AUXFILES/SOUNDMAP.PNG").string() + "\r\n");

  headless::ProgramFolder downloads;
  downloads.make_folder("home");

  struct Case {
    const char* what;
    headless::ProgramFolder& folder;
    const char* file;
    std::vector<std::string> arguments;
  };
  const Case cases[] = {
      // Its picture is converted to JPEG: the image format plugins are looked for.
      {"Tavrolin writing a show", program, "Tavrolin", {"show.lvfl", "300", "0", "0", "0", "0", "show.exe"}},
      {"the show played", downloads, "show.exe", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.file == std::string("show.exe")) {
      ASSERT_TRUE(program.exists("show.exe"));
      downloads.copy_program(program.path("show.exe").string());
    }
    PlantPlugins(c.folder);
    headless::RunOptions options = headless::tavrolin_options(c.folder);
    options.arguments = c.arguments;
    const fs::path trace = c.folder.root().parent_path() / (c.folder.root().filename().string() + ".strace");
    options.wrapper = headless::strace_wrapper({"-f", "-e", "trace=openat,open,access,stat,newfstatat,statx",
                                                "-o", trace.string()});
    const headless::Result r = c.folder.run_script(c.file, "", options);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
    std::ifstream in(trace);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(trace);
    // The run looked for its picture format plugins somewhere.
    ASSERT_NE(text.find("/imageformats"), std::string::npos) << "the trace holds no plugin search";
    const std::vector<std::string> planted = PlantedLinesOf(text, c.folder);
    EXPECT_TRUE(planted.empty()) << planted.front();
  }
}

// The image library is taken from the program folder of Tavrolin as it was built, where its user
// or root put it; a slideshow executable, even one so damaged that it opens as Tavrolin and
// makes pictures from a command line, never takes it from beside itself, nor does Tavrolin from
// a folder that anyone may write.
TEST(PluginFolder, TheImageLibraryBesideAShowOrInAFolderAllMayWriteIsNotLoaded) {
  const std::vector<std::string> strace = headless::strace_wrapper({});
  if (strace.empty()) GTEST_SKIP() << "strace is needed (scripts/setup.sh installs it)";
  const fs::path system = "/usr/lib/x86_64-linux-gnu";
  if (!fs::exists(system / "libIL.so.1") || !fs::exists(system / "libILU.so.1"))
    GTEST_SKIP() << "the image library (libdevil1c2) is not installed";

  struct Case {
    const char* what;
    bool damaged_show;          // the program with a cut show appended
    fs::perms folder_mode;      // the folder the program and the library lie in
    bool loaded;                // the library beside the program is the one loaded
  };
  const fs::perms usual = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                          fs::perms::others_read | fs::perms::others_exec;
  const Case cases[] = {
      {"Tavrolin in its own folder", false, usual, true},
      {"Tavrolin in a folder all may write", false, usual | fs::perms::others_write, false},
      {"a damaged show in a downloads folder", true, usual, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    headless::ProgramFolder folder;
    folder.copy_program("Tavrolin");
    if (c.damaged_show) {
      // What is left of a show whose trailer was cut off: the program and part of a table.
      const fs::path program = folder.path("Tavrolin");
      ASSERT_TRUE(fixture_file::write_whole(program, folder.read_file("Tavrolin") + "[Slideshow]\r\nCount="));
      fs::permissions(program, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                      fs::perm_options::add);
    }
    folder.copy_from_suite("AUXFILES/SOUNDMAP.PNG");
    folder.make_folder("home");
    folder.write_file("pictures.lvfl", folder.path("AUXFILES/SOUNDMAP.PNG").string() + "\r\n");
    for (const char* library : {"libIL.so.1", "libILU.so.1"})
      fs::copy_file(system / library, folder.path(library), fs::copy_options::overwrite_existing);
    fs::permissions(folder.root(), c.folder_mode);
    headless::RunOptions options = headless::tavrolin_options(folder);
    options.arguments = {"pictures.lvfl", "300", "0", "0", "0", "0", "out.gif"};
    const fs::path trace = folder.root().parent_path() / (folder.root().filename().string() + ".strace");
    options.wrapper = headless::strace_wrapper({"-f", "-e", "trace=openat,open", "-o", trace.string()});
    const headless::Result r = folder.run_script("Tavrolin", "", options);
    fs::permissions(folder.root(), usual);
    EXPECT_FALSE(r.timed_out);
    EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
    EXPECT_TRUE(folder.exists("out.gif"));
    std::ifstream in(trace);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(trace);
    // The picture went through the image library, from one folder or the other.
    ASSERT_NE(text.find("libIL.so.1"), std::string::npos) << "the image library was not looked for";
    EXPECT_EQ(!PlantedLinesOf(text, folder, {"/libIL"}).empty(), c.loaded);
  }
}

}  // namespace
