// The main of every test program of the windows: one QApplication for the whole run (on the
// offscreen platform unless another is asked for), numbers read and written with ".", and every
// widget made or used off the user-interface thread ends the run.
#include <QApplication>
#include <clocale>
#include <cstdlib>

#include <gtest/gtest.h>

#include "slideshow/ui/shared/ui_thread_check.h"
#ifdef UI_TESTS_PLAY_MUSIC
#include "slideshow/ui/viewing/background_music.h"
#endif

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
#ifdef UI_TESTS_PLAY_MUSIC
  // The programs whose tests can start the background music play it through the back end that
  // Tavrolin picks.
  TBackgroundMusic::ChooseMediaBackend();
#endif
  TCheckedApplication app(argc, argv);
  TCheckedApplication::Check(true);
  std::setlocale(LC_NUMERIC, "C");
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
