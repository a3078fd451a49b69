// The values the settings file holds: window places and the recent-folder box.
#include "slideshow/ui/settings/settings_values.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowPlace, ReadsMaxOrUpToFourNumbersKeepingTheRestFromTheDefault) {
  const QRect fallback(100, 50, 800, 600);
  struct Case {
    const char* text;
    bool maximized;
    QRect rect;
  };
  // "10;x;300;400" stops reading at its second part, so only left comes from the text. The last
  // case shows each number clamped to plus or minus 16777215 before the QRect is built.
  const Case cases[] = {
      {"MAX", true, fallback},
      {"10;20;300;400", false, QRect(10, 20, 300, 400)},
      {"-8;-8;1936;1056", false, QRect(-8, -8, 1936, 1056)},
      {"10;20", false, QRect(10, 20, 800, 600)},
      {"10;x;300;400", false, QRect(10, 50, 800, 600)},
      {"", false, fallback},
      {"max", false, fallback},  // only the exact word maximizes
      {"2147483647;-2147483648;99999999;5", false, QRect(16777215, -16777215, 16777215, 5)},
  };
  for (const Case& c : cases) {
    const tavrolin::WindowPlace p = tavrolin::ParseWindowPlace(c.text, fallback);
    EXPECT_EQ(p.Maximized, c.maximized) << c.text;
    EXPECT_EQ(p.Rect, c.rect) << c.text;
  }
  EXPECT_EQ(tavrolin::FormatWindowPlace(false, QRect(-8, 5, 300, 200)), QString("-8;5;300;200"));
  EXPECT_EQ(tavrolin::FormatWindowPlace(true, QRect(1, 2, 3, 4)), QString("MAX"));
}

TEST(WindowPlace, CentredNeverNegative) {
  // (1920-1000)/2 = 460 and (1080-600)/2 = 240. A 2000-wide window gives -40, which is raised to
  // 0.
  EXPECT_EQ(tavrolin::CentredPlace(QSize(1000, 600), QSize(1920, 1080)), QRect(460, 240, 1000, 600));
  EXPECT_EQ(tavrolin::CentredPlace(QSize(2000, 600), QSize(1920, 1080)).topLeft(), QPoint(0, 240));
}

TEST(WindowPlace, KeptWithinTheScreensAvailableArea) {
  const QRect area(0, 30, 1024, 738);  // a panel above
  const QSize frame(4, 26);
  struct Case {
    const char* name;
    QRect place;
    QRect kept;
  };
  // With frame 4x26 the room is 1020x712. Off to the right, lastLeft = 0+1024-(700+4) = 320 and
  // lastTop = 30+738-(500+26) = 242, so the corner is pulled back there. Off to the left, the
  // corner clamps to the area's corner at 0,30.
  const Case cases[] = {
      {"within: kept exactly", QRect(40, 60, 900, 600), QRect(40, 60, 900, 600)},
      {"filling the area with its frame", QRect(0, 30, 1020, 712), QRect(0, 30, 1020, 712)},
      {"larger than the area", QRect(139, 181, 16777215, 16777215), QRect(0, 30, 1020, 712)},
      {"off to the right and below", QRect(16777215, 16777215, 700, 500), QRect(320, 242, 700, 500)},
      {"off to the left and above", QRect(-16777215, -300, 700, 500), QRect(0, 30, 700, 500)},
      {"no size", QRect(10, 40, 0, 0), QRect(10, 40, 1, 1)},
  };
  for (const Case& c : cases) EXPECT_EQ(tavrolin::KeptWithin(c.place, area, frame), c.kept) << c.name;
  // A frame not yet known counts nothing.
  EXPECT_EQ(tavrolin::KeptWithin(QRect(0, 0, 2002, 1324), QRect(0, 0, 1280, 1024), QSize()),
            QRect(0, 0, 1280, 1024));
}

TEST(RecentFolders, AtMostTwelveAndAChosenFolderMovesToTheTop) {
  QStringList box;
  // Once the list holds twelve, each appended folder first drops entry 11. So /f11 and then /f12
  // are lost, and /f13 ends the list.
  for (int i = 0; i < 14; ++i) box = tavrolin::WithRecentFolder(box, QString("/f%1").arg(i), false);
  QStringList expected;
  for (int i = 0; i < 11; ++i) expected << QString("/f%1").arg(i);
  expected << "/f13";
  EXPECT_EQ(box, expected);

  // /f5 is already present, so it is removed before the size check. The list drops to eleven, then
  // returns to twelve with /f5 once, at the front.
  box = tavrolin::WithRecentFolder(box, "/f5", true);
  EXPECT_EQ(box.size(), 12);
  EXPECT_EQ(box.first(), QString("/f5"));
  EXPECT_EQ(box.count("/f5"), 1);

  // Exact text: a trailing "/" or another case is another entry.
  box = tavrolin::WithRecentFolder({"/a"}, "/a/", true);
  EXPECT_EQ(box, (QStringList{"/a/", "/a"}));
}

}  // namespace
