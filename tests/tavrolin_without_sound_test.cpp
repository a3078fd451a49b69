// Tavrolin on a machine without sound: no GStreamer plugins, no sound server, no sound card.
// The window, an unattended creation and a slideshow with background music all run through, for
// the program's own choice of media back end and for each back end a user may name.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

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
    options.environment.insert({
        {"XDG_RUNTIME_DIR", folder_.path("runtime").string()},
        // GStreamer finds no plugin at all, and builds a fresh registry of nothing.
        {"GST_PLUGIN_SYSTEM_PATH_1_0", folder_.path("no-plugins").string()},
        {"GST_PLUGIN_PATH_1_0", folder_.path("no-plugins").string()},
        {"GST_REGISTRY_1_0", folder_.path("gst-registry.bin").string()},
        // No sound server can be reached, and none is started.
        {"PULSE_SERVER", "unix:" + folder_.path("no-pulse-server").string()},
        {"PULSE_RUNTIME_PATH", folder_.path("runtime").string()},
        {"ALSA_CONFIG_PATH", folder_.path("no-alsa.conf").string()},
    });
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
  slideshow::class_table table;
  slideshow::ShowOptions show;
  show.display_time = "400";
  show.loop_music = true;
  slideshow::start_show_table(table, show, "", folder_.path("tune.wav").string());
  ASSERT_EQ(table.cell_text(0, 6), "tune.wav");
  // Written as the creators write a show: the settings rows, then the picture's row.
  const std::string picture = folder_.path("AUXFILES/SOUNDMAP.PNG").string();
  slideshow::ExecutableWriter writer;
  ASSERT_TRUE(writer.begin(folder_.path("Tavrolin").string(), folder_.path("show.exe").string()) &&
              writer.begin_table(table.column_count(), table.row_count() + 1) &&
              writer.add_table_rows(table) &&
              writer.add_row({{"SOUNDMAP.PNG"}, {{}, &picture}, {"400"}, {"0"}}) && writer.finish_table())
      << writer.error();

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

}  // namespace
