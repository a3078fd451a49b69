// The command line's rules: the switch, the outputs made and the unattended form.
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <optional>

#include "slideshow/ui/main_window/command_line.h"

namespace {

// IsInstanceSwitch matches "/s" in either case but not a longer word that starts with it.
// IsCreatorOutput takes a name whose suffix, in any case, is one of the five the program makes. A
// name without a dot, a bare "gif", or a suffix that sits before a slash is rejected.
TEST(CommandLine, SuffixesSwitchesAndOutputs) {
  EXPECT_TRUE(tavrolin::IsInstanceSwitch("/S"));
  EXPECT_FALSE(tavrolin::IsInstanceSwitch("/show"));
  for (const char* out : {"a.avi", "a.GIF", "a.swf", "a.Exe", "a.scr"}) EXPECT_TRUE(tavrolin::IsCreatorOutput(out)) << out;
  for (const char* out : {"a.txt", "a", "gif", "a.gif/b"}) EXPECT_FALSE(tavrolin::IsCreatorOutput(out)) << out;
}

// The index is the file list's place among all the arguments. Pictures and "/s" before the list
// still count toward it: in the second and third cases it is 2. Any failing rule gives -1: fewer
// than six values, a last value that is no creator output, or a folder before the list.
TEST(CommandLine, AnUnattendedCreationIsAFileListWithSixValuesEndingInAnOutput) {
  // The temporary folder exists on disk, so the examination sees a real folder. It is removed when
  // dir leaves scope.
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
  // The joined arguments go into the failure message, so a failing case can be told apart from the
  // others.
  for (const Case& c : cases)
    EXPECT_EQ(tavrolin::UnattendedListIndex(c.arguments), c.index) << c.arguments.join(' ').toStdString();
}

// ExamineArguments walks the arguments once. It collects pictures until a folder or a file list
// ends the walk, and the switch is dropped wherever it stands.
TEST(CommandLine, PicturesComeFirstAndAFileListOrAFolderEndsTheExamination) {
  QTemporaryDir dir;
  const QString folder = dir.path();
  struct Case {
    const char* what;
    QStringList arguments;
    QStringList pictures;  // in order
    bool firstIsPicture;   // the first picture is the first argument: it needs no new window
    QString folder;
    int list;
    QStringList values;
  };
  // "/s" first means the first picture is not the first argument, so firstIsPicture is false. At
  // most six arguments after the list become its values, taken verbatim, and the rest are dropped.
  // A folder in that place is only a value and does not end anything.
  const Case cases[] = {
      {"nothing", {}, {}, false, "", -1, {}},
      {"pictures", {"a.jpg", "b.png"}, {"a.jpg", "b.png"}, true, "", -1, {}},
      {"the switch is no picture", {"/s", "a.jpg", "/S"}, {"a.jpg"}, false, "", -1, {}},
      {"a folder ends it", {"a.jpg", folder, "b.jpg", "l.lvfl"}, {"a.jpg"}, true, folder, -1, {}},
      {"a list alone", {"l.lvfl"}, {}, false, "", 0, {}},
      {"a list with some values", {"a.jpg", "l.LVFL", "2500", "255"}, {"a.jpg"}, true, "", 1, {"2500", "255"}},
      {"only six values are the list's",
       {"l.lvfl", "1", "2", "3", "4", "5", "o.gif", "b.jpg", folder},
       {}, false, "", 0, {"1", "2", "3", "4", "5", "o.gif"}},
      {"a folder after the list is a value", {"l.lvfl", folder}, {}, false, "", 0, {folder}},
      {"an empty argument is a picture", {""}, {""}, true, "", -1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // SCOPED_TRACE attaches the case's description to every expectation that fails inside this
    // iteration.
    const tavrolin::ExaminedArguments examined = tavrolin::ExamineArguments(c.arguments);
    QStringList pictures;
    for (const auto& picture : examined.pictures) pictures << picture.path;
    EXPECT_EQ(pictures, c.pictures);
    // Only the picture at index 0 may carry first, and only when the case says the first argument
    // itself was that picture.
    for (int i = 0; i < examined.pictures.size(); ++i)
      EXPECT_EQ(examined.pictures[i].first, i == 0 && c.firstIsPicture) << i;
    EXPECT_EQ(examined.folder, c.folder);
    EXPECT_EQ(examined.list, c.list);
    EXPECT_EQ(examined.values, c.values);
  }
}

// The values are positional: time, colour, width, height, compression, output. Time is kept as
// text, even when empty. Colour is trimmed and read as a decimal number, or else 0. Width, height
// and compression are off only for exactly "0": "00" stays "00".
TEST(CommandLine, TheValuesAfterAFileListAreTakenAsGivenAndZeroLeavesAnOptionAlone) {
  using tavrolin::CreatorOutput;
  using Text = std::optional<QString>;
  struct Case {
    QStringList values;
    Text time;
    std::optional<uint32_t> colour;
    Text width, height, compression;
    CreatorOutput creates;
    QString output;
  };
  // An empty optional, named to keep the table short.
  const Text none;
  // In the third case, " 255 " trims to 255 and the "0" height stays off. There is no sixth value,
  // so nothing is created and the output stays empty.
  const Case cases[] = {
      {{}, none, std::nullopt, none, none, none, CreatorOutput::none, ""},
      {{"2500"}, Text("2500"), std::nullopt, none, none, none, CreatorOutput::none, ""},
      {{"2500", " 255 ", "640", "0", "30"}, Text("2500"), 255u, Text("640"), none, Text("30"), CreatorOutput::none, ""},
      // A colour that is no decimal number is black; "0" leaves the size and compression off.
      {{"", "red", "0", "0", "0"}, Text(""), 0u, none, none, none, CreatorOutput::none, ""},
      {{"1", "0x10", "00", "1", "100"}, Text("1"), 0u, Text("00"), Text("1"), Text("100"), CreatorOutput::none, ""},
      {{"3000", "16777215", "0", "0", "0", "/out/a.GIF"}, Text("3000"), 16777215u, none, none, none,
       CreatorOutput::gif, "/out/a.GIF"},
      {{"3000", "0", "0", "0", "0", "/out/a.scr"}, Text("3000"), 0u, none, none, none, CreatorOutput::executable,
       "/out/a.scr"},
      {{"3000", "0", "0", "0", "0", "/out/a.exe"}, Text("3000"), 0u, none, none, none, CreatorOutput::executable,
       "/out/a.exe"},
      {{"3000", "0", "0", "0", "0", "/out/a.swf"}, Text("3000"), 0u, none, none, none, CreatorOutput::swf,
       "/out/a.swf"},
      {{"3000", "0", "0", "0", "0", "/out/a.avi"}, Text("3000"), 0u, none, none, none, CreatorOutput::avi,
       "/out/a.avi"},
      // An output the program does not make is no output: nothing is created.
      {{"3000", "0", "0", "0", "0", "/out/a.txt"}, Text("3000"), 0u, none, none, none, CreatorOutput::none, ""},
      {{"3000", "0", "0", "0", "0", "/out/a.gif/"}, Text("3000"), 0u, none, none, none, CreatorOutput::none, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.values.join(' ').toStdString());
    // Output maps by suffix: gif to gif, exe and scr to executable, swf to swf, avi to avi. Any
    // other suffix clears both creates and output.
    const tavrolin::FileListValues taken = tavrolin::FileListValuesOf(c.values);
    EXPECT_EQ(taken.time, c.time);
    EXPECT_EQ(taken.colour, c.colour);
    EXPECT_EQ(taken.width, c.width);
    EXPECT_EQ(taken.height, c.height);
    EXPECT_EQ(taken.compression, c.compression);
    EXPECT_EQ(taken.creates, c.creates);
    EXPECT_EQ(taken.output, c.output);
  }
  // A relative output names a file of the working folder.
  EXPECT_EQ(tavrolin::FileListValuesOf({"1", "0", "0", "0", "0", "o.avi"}).output,
            QDir::current().absoluteFilePath("o.avi"));
}

// Arguments are resolved against "/start" and ".." is collapsed, so "../b.jpg" becomes "/b.jpg".
// Absolute paths and empty arguments pass through unchanged.
TEST(CommandLine, PathsBecomeAbsoluteAndTheSwitchGoesWhereverItStands) {
  struct Case {
    QStringList arguments;
    QStringList prepared;
  };
  // In the fifth case the "/s" is removed first. The next five arguments are left as numbers, and
  // from the sixth on they are made absolute again, "x" included.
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
  // The arguments are joined into the failure message to identify the case.
  for (const Case& c : cases)
    EXPECT_EQ(tavrolin::PrepareArguments(c.arguments, "/start"), c.prepared) << c.arguments.join(' ').toStdString();
}

}  // namespace
