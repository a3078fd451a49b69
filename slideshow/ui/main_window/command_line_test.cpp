// The command line's rules: the switch, the outputs made and the unattended form.
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "slideshow/ui/main_window/command_line.h"

namespace {

TEST(CommandLine, SuffixesSwitchesAndOutputs) {
  EXPECT_TRUE(tavrolin::IsInstanceSwitch("/S"));
  EXPECT_FALSE(tavrolin::IsInstanceSwitch("/show"));
  for (const char* out : {"a.avi", "a.GIF", "a.swf", "a.Exe", "a.scr"}) EXPECT_TRUE(tavrolin::IsCreatorOutput(out)) << out;
  for (const char* out : {"a.txt", "a", "gif", "a.gif/b"}) EXPECT_FALSE(tavrolin::IsCreatorOutput(out)) << out;
}

TEST(CommandLine, AnUnattendedCreationIsAFileListWithSixValuesEndingInAnOutput) {
  QTemporaryDir dir;
  const QString folder = dir.path();
  struct Case {
    QStringList arguments;
    int index;
  };
  const Case cases[] = {
      {{"l.lvfl", "3000", "255", "0", "0", "0", "show.GIF"}, 0},
      {{"a.jpg", "b.jpg", "l.LVFL", "3000", "255", "0", "0", "0", "o.exe"}, 2},
      {{"a.jpg", "/s", "l.lvfl", "3000", "255", "0", "0", "0", "o.scr"}, 2},
      {{"l.lvfl", "3000", "255", "0", "0", "0"}, -1},                 // no output
      {{"l.lvfl", "3000", "255", "0", "0", "0", "o.txt"}, -1},        // nothing it makes
      {{folder, "l.lvfl", "3000", "255", "0", "0", "0", "o.gif"}, -1},  // a folder ends the examination
      {{"l.lvfl", "o.gif"}, -1},
      {{}, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tavrolin::UnattendedListIndex(c.arguments), c.index) << c.arguments.join(' ').toStdString();
}

TEST(CommandLine, PathsBecomeAbsoluteAndTheSwitchGoesWhereverItStands) {
  struct Case {
    QStringList arguments;
    QStringList prepared;
  };
  const Case cases[] = {
      {{"/s", "pics/a.jpg"}, {"/start/pics/a.jpg"}},
      {{"a.jpg", "/S", "../b.jpg"}, {"/start/a.jpg", "/b.jpg"}},
      {{"pics", "/s"}, {"/start/pics"}},
      {{"/abs/l.lvfl", "3000", "255", "0", "0", "0", "out/show.gif"},
       {"/abs/l.lvfl", "3000", "255", "0", "0", "0", "/start/out/show.gif"}},
      // The values after a file list are no paths, even a "/s" among them is taken out.
      {{"./l.LVFL", "/s", "3000", "255", "640", "480", "20", "o.exe", "x"},
       {"/start/l.LVFL", "3000", "255", "640", "480", "20", "/start/o.exe", "/start/x"}},
      {{"l.lvfl", "2500"}, {"/start/l.lvfl", "2500"}},
      {{""}, {""}},
      {{}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tavrolin::PrepareArguments(c.arguments, "/start"), c.prepared) << c.arguments.join(' ').toStdString();
}

}  // namespace
