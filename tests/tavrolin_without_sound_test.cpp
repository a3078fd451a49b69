// Tavrolin on a machine without sound: no GStreamer plugins, no sound server, no sound card.
// The window, an unattended creation and a slideshow with background music all run through, for
// the program's own choice of media back end and for each back end a user may name.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>

#include "slideshow/core/executable_layout.h"
#include "slideshow/core/slideshow_rows.h"
#include "slideshow/core/table.h"
#include "tests/support/headless_run.h"

namespace {

// Half a second of a 440 Hz tone, 8 kHz mono 16-bit PCM.
std::string ToneWav() {
  const uint32_t rate = 8000, samples = 4000;
  std::string data;
  for (uint32_t i = 0; i < samples; ++i) {
    const int16_t value = static_cast<int16_t>((i * 440 * 2 / rate) % 2 ? 8000 : -8000);
    data.push_back(static_cast<char>(value & 0xFF));
    data.push_back(static_cast<char>((value >> 8) & 0xFF));
  }
  auto u32 = [](uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
  };
  auto u16 = [](uint16_t v) { return std::string{static_cast<char>(v), static_cast<char>(v >> 8)}; };
  return "RIFF" + u32(36 + static_cast<uint32_t>(data.size())) + "WAVE" + "fmt " + u32(16) + u16(1) +
         u16(1) + u32(rate) + u32(rate * 2) + u16(2) + u16(16) + "data" +
         u32(static_cast<uint32_t>(data.size())) + data;
}

// A machine without sound for a run: its folders ("no-plugins", "runtime") are made in `folder`.
void AddMachineWithoutSound(const headless::ProgramFolder& folder, headless::RunOptions& options) {
  options.environment.insert({
      {"XDG_RUNTIME_DIR", folder.path("runtime").string()},
      // GStreamer finds no plugin at all, and builds a fresh registry of nothing.
      {"GST_PLUGIN_SYSTEM_PATH_1_0", folder.path("no-plugins").string()},
      {"GST_PLUGIN_PATH_1_0", folder.path("no-plugins").string()},
      {"GST_REGISTRY_1_0", folder.path("gst-registry.bin").string()},
      // No sound server can be reached, and none is started.
      {"PULSE_SERVER", "unix:" + folder.path("no-pulse-server").string()},
      {"PULSE_RUNTIME_PATH", folder.path("runtime").string()},
      {"ALSA_CONFIG_PATH", folder.path("no-alsa.conf").string()},
  });
}

// A slideshow executable made from the folder's Tavrolin: its tune.wav as the music and
// AUXFILES/SOUNDMAP.PNG shown for 0.4 s, written as the creators write a show (the settings rows,
// then the picture's row).
void WriteMusicShow(const headless::ProgramFolder& folder, const std::filesystem::path& output, bool loop_music) {
  slideshow::class_table table;
  slideshow::ShowOptions show;
  show.display_time = "400";
  show.loop_music = loop_music;
  slideshow::start_show_table(table, show, "", folder.path("tune.wav").string());
  ASSERT_EQ(table.cell_text(0, 6), "tune.wav");
  const std::string picture = folder.path("AUXFILES/SOUNDMAP.PNG").string();
  slideshow::ExecutableWriter writer;
  ASSERT_TRUE(writer.begin(folder.path("Tavrolin").string(), output.string()) &&
              writer.begin_table(table.column_count(), table.row_count() + 1) &&
              writer.add_table_rows(table) &&
              writer.add_row({{"SOUNDMAP.PNG"}, {{}, &picture}, {"400"}, {"0"}}) && writer.finish_table())
      << writer.error();
}

// The media back end named in QT_MEDIA_BACKEND; empty: the program chooses.
class WithoutSound : public testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    folder_.copy_program("Tavrolin");
    folder_.copy_from_suite("AUXFILES/SOUNDMAP.PNG");
    for (const char* sub : {"home", "no-plugins", "runtime"}) folder_.make_folder(sub);
    folder_.write_file("show.lvfl", folder_.path("AUXFILES/SOUNDMAP.PNG").string() + "\r\n");
  }

  headless::RunOptions Options(const headless::ProgramFolder& folder, double seconds = 60) const {
    headless::RunOptions options = headless::tavrolin_options(folder);
    options.time_limit_seconds = seconds;
    AddMachineWithoutSound(folder_, options);
    if (!GetParam().empty()) options.environment["QT_MEDIA_BACKEND"] = GetParam();
    return options;
  }

  headless::ProgramFolder folder_;
};

TEST_P(WithoutSound, TheMainWindowStartsAndStaysUp) {
  // The settings folder appears once the window is made. A termination request is handled once
  // the start-up is over and the window waits for its user, and ends the run as the user's close
  // would, writing the settings: a run that fails on its way up never gets there.
  headless::RunOptions options = Options(folder_);
  const std::filesystem::path settings = folder_.path("home/data/Korvana/Tavrolin");
  auto came = std::make_shared<bool>(false);
  options.on_start = headless::terminate_when([settings] { return std::filesystem::exists(settings); }, came);
  const headless::Result r = folder_.run_script("Tavrolin", "", options);
  EXPECT_TRUE(*came) << "the window never came up: " << r.stderr_text;
  EXPECT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_TRUE(std::filesystem::exists(settings / "Tavrolin.ini")) << r.stderr_text;
}

TEST_P(WithoutSound, UnattendedCreationEnds) {
  headless::RunOptions options = Options(folder_);
  options.arguments = {"show.lvfl", "300", "0", "0", "0", "0", "show.exe"};
  const headless::Result r = folder_.run_script("Tavrolin", "", options);
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_TRUE(folder_.exists("show.exe"));
}

TEST_P(WithoutSound, AShowWithMusicPlaysThroughSilently) {
  folder_.write_file("tune.wav", ToneWav());
  WriteMusicShow(folder_, folder_.path("show.exe"), true);

  headless::ProgramFolder player;
  player.copy_program(folder_.path("show.exe").string());
  player.make_folder("home");
  const auto start = std::chrono::steady_clock::now();
  const headless::Result r = player.run_script("show.exe", "", Options(player));
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_FALSE(r.timed_out);
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_GE(seconds, 0.4);  // the one picture was shown for its display time
}

INSTANTIATE_TEST_SUITE_P(Backends, WithoutSound, testing::Values("", "ffmpeg", "gstreamer"),
                         [](const testing::TestParamInfo<std::string>& info) {
                           return info.param.empty() ? std::string("ProgramsChoice") : info.param;
                         });


// The media player lives in a module of the program folder (tavrolin_music.so), loaded only when
// music plays. A slideshow executable written outside the program folder finds it in the
// installed program folder (here the one the installation record names), never beside itself.
class MusicModule : public testing::Test {
 protected:
  void SetUp() override {
    program_.copy_program("Tavrolin");
    program_.copy_from_suite(kModule);
    program_.copy_from_suite("AUXFILES/SOUNDMAP.PNG");
    for (const char* sub : {"home", "no-plugins", "runtime"}) program_.make_folder(sub);
    program_.write_file("tune.wav", ToneWav());
  }

  headless::RunOptions Options() const {
    headless::RunOptions options = headless::tavrolin_options(program_);
    AddMachineWithoutSound(program_, options);
    return options;
  }

  // Tavrolin started once from the program folder writes the installation record, once its
  // window has painted.
  void RecordTheInstallation() {
    headless::RunOptions options = Options();
    const std::filesystem::path record = program_.path("home/system/Korvana/Tavrolin/Installation.ini");
    auto came = std::make_shared<bool>(false);
    options.on_start = headless::terminate_when([record] { return std::filesystem::exists(record); }, came);
    const headless::Result r = program_.run_script("Tavrolin", "", options);
    ASSERT_TRUE(*came) << "no installation record was written: " << r.stderr_text;
  }

  void WriteShow(headless::ProgramFolder& shows) { WriteMusicShow(program_, shows.path("show.exe"), false); }

  struct ShowRun {
    headless::Result result;
    double seconds = 0;
    std::set<std::string> modules;  // the paths of every music module the run had loaded
  };

  // Runs show.exe from `shows`, noting which music modules its process maps while it runs.
  ShowRun RunShow(headless::ProgramFolder& shows) {
    ShowRun run;
    headless::RunOptions options = Options();
    auto modules = std::make_shared<std::set<std::string>>();
    options.on_start = [modules](int pid) {
      const std::string maps = "/proc/" + std::to_string(pid) + "/maps";
      const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
      while (std::chrono::steady_clock::now() < give_up) {
        std::ifstream in(maps);
        std::string line;
        bool any = false;
        while (std::getline(in, line)) {
          any = true;
          const size_t at = line.find('/');
          if (at != std::string::npos && line.find(kModule) != std::string::npos) modules->insert(line.substr(at));
        }
        if (!any) return;  // the program has ended
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
    };
    const auto start = std::chrono::steady_clock::now();
    run.result = shows.run_script("show.exe", "", options);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.modules = *modules;
    return run;
  }

  static int SilentMusicLines(const std::string& errors) {
    int lines = 0;
    for (size_t at = errors.find("background music is silent"); at != std::string::npos;
         at = errors.find("background music is silent", at + 1))
      ++lines;
    return lines;
  }

  static constexpr const char* kModule = "tavrolin_music.so";
  headless::ProgramFolder program_;
};

TEST_F(MusicModule, AShowFindsTheInstalledModuleNeverOnePlantedBesideIt) {
  RecordTheInstallation();
  headless::ProgramFolder downloads;
  WriteShow(downloads);
  // A library of the same name dropped beside the show.
  std::filesystem::copy_file(program_.path(kModule), downloads.path(kModule));

  ShowRun run = RunShow(downloads);
  ASSERT_FALSE(run.result.timed_out);
  EXPECT_EQ(run.result.exit_code, 0) << run.result.stderr_text;
  EXPECT_GE(run.seconds, 0.4);  // the picture was shown for its display time
  EXPECT_EQ(run.modules, std::set<std::string>{std::filesystem::canonical(program_.path(kModule)).string()})
      << run.result.stderr_text;
  EXPECT_EQ(SilentMusicLines(run.result.stderr_text), 0) << run.result.stderr_text;
}

// The record's folder serves every user's shows: a module there is loaded only while root alone
// may write the folder. Once its group may write it (a folder handed to a class, or one a
// damaged show once named), the show plays without it.
TEST_F(MusicModule, AShowLoadsNoModuleFromARecordedFolderOthersMayWrite) {
  RecordTheInstallation();
  std::filesystem::permissions(program_.root(), std::filesystem::perms::group_write, std::filesystem::perm_options::add);
  headless::ProgramFolder downloads;
  WriteShow(downloads);

  ShowRun run = RunShow(downloads);
  ASSERT_FALSE(run.result.timed_out);
  EXPECT_EQ(run.result.exit_code, 0) << run.result.stderr_text;
  EXPECT_EQ(run.modules.count(std::filesystem::canonical(program_.path(kModule)).string()), 0u)
      << run.result.stderr_text;
}

TEST_F(MusicModule, WithoutTheModuleAShowPlaysSilentlyAndSaysSoOnce) {
#ifdef INSTALLED_FOLDER
  if (std::filesystem::exists(std::filesystem::path(INSTALLED_FOLDER) / kModule))
    GTEST_SKIP() << "a music module is installed in " << INSTALLED_FOLDER << ", which every show finds";
#endif
  RecordTheInstallation();
  program_.remove(kModule);
  headless::ProgramFolder downloads;
  WriteShow(downloads);

  ShowRun run = RunShow(downloads);
  ASSERT_FALSE(run.result.timed_out);
  EXPECT_EQ(run.result.exit_code, 0) << run.result.stderr_text;
  EXPECT_GE(run.seconds, 0.4);
  EXPECT_TRUE(run.modules.empty());
  EXPECT_EQ(SilentMusicLines(run.result.stderr_text), 1) << run.result.stderr_text;
}

// Tavrolin starts without the media libraries; only the module needs them.
TEST(MusicModuleLinks, TavrolinDoesNotNeedTheMediaLibraryAndTheModuleDoes) {
  if (std::system("command -v readelf >/dev/null 2>&1") != 0) GTEST_SKIP() << "readelf (binutils) is missing";
  auto needed = [](const std::filesystem::path& file) {
    std::string out;
    if (FILE* pipe = popen(("readelf -d '" + file.string() + "' 2>&1").c_str(), "r")) {
      char buffer[512];
      while (fgets(buffer, sizeof buffer, pipe)) {
        const std::string line = buffer;
        if (line.find("(NEEDED)") != std::string::npos) out += line;
      }
      pclose(pipe);
    }
    return out;
  };
  const std::string program = needed(headless::suite_dir() / "Tavrolin");
  ASSERT_NE(program.find("libQt6Widgets"), std::string::npos) << program;
  EXPECT_EQ(program.find("libQt6Multimedia"), std::string::npos) << program;
  const std::string module = needed(headless::suite_dir() / "tavrolin_music.so");
  EXPECT_NE(module.find("libQt6Multimedia"), std::string::npos) << module;
}

}  // namespace
