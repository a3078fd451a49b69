#include "slideshow/ui/viewing/appended_show.h"

#include <QDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "slideshow/core/native_file_name.h"
#include "slideshow/core/slideshow_rows.h"

namespace {

std::string Bytes(const QString& path) {
  QByteArray bytes;
  return native_file_name::ReadAll(path, bytes) ? bytes.toStdString() : std::string("<unreadable>");
}

// A show of pictures stored under the given names, each with the bytes "picture N"; a name
// given with no_bytes gets none.
slideshow::class_table Show(const std::vector<std::string>& names, int no_bytes = -1) {
  slideshow::class_table show;
  show.set_size(slideshow::kShowColumns, slideshow::kFirstPictureRow + int(names.size()));
  for (size_t i = 0; i < names.size(); ++i) {
    const int row = slideshow::kFirstPictureRow + int(i);
    show.set_cell_text(0, row, names[i]);
    const std::string bytes = "picture " + std::to_string(i);
    if (int(i) != no_bytes)
      show.set_cell_stream(1, row, reinterpret_cast<const uint8_t*>(bytes.data()), int64_t(bytes.size()));
  }
  return show;
}

// Whatever name a show stores, its picture is written into the run's private folder under a name
// of the program's own: the row's number with the stored extension when that is plain.
TEST(AppendedShow, AnyStoredNameGivesACopyInsideThePrivateFolder) {
  const QString folder = appended_show::TakenOutFolder();
  ASSERT_FALSE(folder.isEmpty());
  struct stat info {};
  ASSERT_EQ(::stat(native_file_name::Bytes(folder).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  const std::vector<std::pair<std::string, QString>> cases = {
      {"chart.gif", "7.gif"},
      {"../../escaped.gif", "8.gif"},
      {"/abs/path.png", "9.png"},
      {"C:\\pics\\a.JPG", "10.JPG"},
      {"..", "11"},
      {"", "12"},
      {"dir/", "13"},
      {"caf\xe9 \xfc.png", "14.png"},
      {"name.p\xe9g", "15"},
      {"name.extensionsx", "16"},
      {"name.", "17"},
      {"a.b/noext", "18"},
  };
  std::vector<std::string> names;
  for (const auto& c : cases) names.push_back(c.first);
  slideshow::class_table show = Show(names);
  for (size_t i = 0; i < cases.size(); ++i) {
    const QString path = appended_show::TakeOutPicture(show, QVariant(), int(i));
    EXPECT_EQ(path, folder + cases[i].second) << cases[i].first;
    EXPECT_EQ(Bytes(path), "picture " + std::to_string(i)) << cases[i].first;
    native_file_name::Remove(path);
  }
}

TEST(AppendedShow, TheRowAnItemHoldsWinsAndASecondCopyGetsTheNextName) {
  const QString folder = appended_show::TakenOutFolder();
  slideshow::class_table show = Show({"a.gif", "b.gif"});
  // An item that holds row 8 is the second picture whatever its place in the list.
  const QString first = appended_show::TakeOutPicture(show, QVariant(8), 0);
  EXPECT_EQ(first, folder + "8.gif");
  EXPECT_EQ(Bytes(first), "picture 1");
  // The first copy is still being read: the same row goes to the next free name.
  const QString second = appended_show::TakeOutPicture(show, QVariant(8), 0);
  EXPECT_EQ(second, folder + "8-2.gif");
  EXPECT_EQ(Bytes(second), "picture 1");
  native_file_name::Remove(first);
  native_file_name::Remove(second);
}

TEST(AppendedShow, NoCopyForARowWithoutBytesOrOutsideTheShow) {
  const QString folder = appended_show::TakenOutFolder();
  slideshow::class_table show = Show({"a.gif", "gone.gif"}, 1);
  for (const auto& [row, index] : std::vector<std::pair<QVariant, int>>{
           {QVariant(), 1}, {QVariant(), 2}, {QVariant(), -1}, {QVariant(6), 0}, {QVariant(9), 0}})
    EXPECT_EQ(appended_show::TakeOutPicture(show, row, index), QString()) << index;
  // Nothing is left of the picture that had no bytes.
  EXPECT_EQ(QDir(folder).entryList({"8", "8.*", "8-*"}, QDir::AllEntries), QStringList());
}

TEST(AppendedShow, MusicIsTakenOutWhenTheShowNamesIt) {
  const QString folder = appended_show::TakenOutFolder();
  slideshow::class_table none = Show({"a.gif"});
  EXPECT_EQ(appended_show::TakeOutMusic(none), QString());

  slideshow::class_table show = Show({"a.gif"});
  show.set_cell_text(0, 6, "../tune.mp3");
  show.set_cell_stream(1, 6, reinterpret_cast<const uint8_t*>("ID3"), 3);
  const QString music = appended_show::TakeOutMusic(show);
  EXPECT_EQ(music, folder + "music.mp3");
  EXPECT_EQ(Bytes(music), "ID3");
  native_file_name::Remove(music);

  // A music row without bytes still leaves the (empty) file: the player then plays nothing.
  slideshow::class_table silent = Show({"a.gif"});
  silent.set_cell_text(0, 6, "silent.wav");
  const QString empty = appended_show::TakeOutMusic(silent);
  EXPECT_EQ(empty, folder + "music.wav");
  EXPECT_EQ(Bytes(empty), "");
  native_file_name::Remove(empty);
}

TEST(AppendedShow, StoredNamesAreShownAsUtf8OrElseAsLatin1) {
  EXPECT_EQ(appended_show::StoredNameText("caf\xc3\xa9.png"), QString::fromUtf8("caf\xc3\xa9.png"));
  EXPECT_EQ(appended_show::StoredNameText("caf\xe9.png"), QString::fromLatin1("caf\xe9.png"));
}

}  // namespace
