// The main of the window tests: one QApplication for the whole run (on the offscreen platform
// unless another is asked for), numbers read and written with ".".
#include <QApplication>
#include <clocale>
#include <cstdlib>

#include <gtest/gtest.h>

#include "slideshow/ui/viewing/background_music.h"

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  TBackgroundMusic::ChooseMediaBackend();
  QApplication app(argc, argv);
  std::setlocale(LC_NUMERIC, "C");
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
