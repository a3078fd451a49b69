/*
 * Checks the widget-free path rules against a fixed volume list: routing to the desktop or the
 * deepest volume, captions, file system classes, separator stripping, and the root-first order of
 * the live mount table.
 */
#include "slideshow/ui/browser/folder_tree_paths.h"

#include <gtest/gtest.h>

namespace ftp = folder_tree_paths;

namespace {

TEST(FolderTreePaths, RouteStartsAtTheDesktopOrTheDeepestVolume) {
  // The root disk, a labelled disk mounted below it, and a network share, so each route kind and
  // the longest-mount rule can be reached.
  std::vector<ftp::Volume> volumes = {{"/", "/dev/sda1", "", false},
                                      {"/media/usb", "/dev/sdb1", "STICK", false},
                                      {"/mnt/share", "//server/share", "", true}};
  // Each case gives a path, whether network volumes count, and the expected start, start path and
  // folder names.
  struct Case {
    const char* path;
    bool network;
    ftp::Route::Start start;
    const char* startPath;
    QStringList components;
  } cases[] = {
      {"/home/u/Desktop/a/b", false, ftp::Route::Desktop, "/home/u/Desktop", {"a", "b"}},
      {"/home/u/Desktop", false, ftp::Route::Desktop, "/home/u/Desktop", {}},
      {"/home/u/Desktop/", false, ftp::Route::Desktop, "/home/u/Desktop", {}},
      {"/home/u/Desktopx/a", false, ftp::Route::Volume, "/", {"home", "u", "Desktopx", "a"}},
      {"/home/u/desktop/a", false, ftp::Route::Volume, "/", {"home", "u", "desktop", "a"}},
      {"/media/usb/photos/2016", false, ftp::Route::Volume, "/media/usb", {"photos", "2016"}},
      {"/media/usbx", false, ftp::Route::Volume, "/", {"media", "usbx"}},
      {"/", false, ftp::Route::Volume, "/", {}},
      {"//media//usb/", false, ftp::Route::Volume, "/media/usb", {}},
      {"/mnt/share/x", true, ftp::Route::NetworkVolume, "/mnt/share", {"x"}},
      {"/mnt/share/x", false, ftp::Route::Volume, "/", {"mnt", "share", "x"}},
      {"relative/path", false, ftp::Route::None, "", {}},
      {"", false, ftp::Route::None, "", {}},
  };
  for (const Case& c : cases) {
    // The desktop is passed with a final "/", so every case also checks that it is stripped before
    // matching.
    ftp::Route r = ftp::RoutePath(c.path, "/home/u/Desktop/", volumes, c.network);
    EXPECT_EQ(r.start, c.start) << c.path;
    EXPECT_EQ(r.startPath, QString(c.startPath)) << c.path;
    EXPECT_EQ(r.components, c.components) << c.path;
  }
}

TEST(FolderTreePaths, CaptionsAndFileSystems) {
  EXPECT_EQ(ftp::VolumeCaption({"/media/usb", "/dev/sdb1", "STICK", false}), "STICK (/media/usb)");
  EXPECT_EQ(ftp::VolumeCaption({"/", "/dev/sda1", "", false}), "/");
  EXPECT_TRUE(ftp::IsNetworkFileSystem("cifs"));
  EXPECT_FALSE(ftp::IsNetworkFileSystem("ext4"));
  EXPECT_TRUE(ftp::IsPseudoFileSystem("proc"));
  EXPECT_FALSE(ftp::IsPseudoFileSystem("vfat"));
  EXPECT_EQ(ftp::StripFinalSeparator("/a/b//"), "/a/b");
  EXPECT_EQ(ftp::StripFinalSeparator("/"), "/");
  // This reads the real mount table, so only the rule that the root comes first can be asserted.
  std::vector<ftp::Volume> mounted = ftp::MountedVolumes();
  ASSERT_FALSE(mounted.empty());
  EXPECT_EQ(mounted.front().root, "/");
}

}  // namespace
