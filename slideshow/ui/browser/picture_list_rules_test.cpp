/*
 * Checks each rule against worked values: size and date texts, hint filling, timer intervals, the
 * Arrange comparison code by code, the sort's stability and its permutation under inconsistent or
 * random answers, selection moves, drop plans and path joins. Inputs are built directly, with no
 * widgets, and the table-driven cases stream the input that failed.
 */
#include "slideshow/ui/browser/picture_list_rules.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace rules = picture_list_rules;

namespace {

// The cases include sizes past 32 bits and a single byte, whose quotient 0.0009765625 needs ten
// significant digits.
TEST(PictureListRules, SizeTextIsKilobytesWithUpToFifteenDigitsAndAPoint) {
  struct Case {
    int64_t bytes;
    const char* text;
  } cases[] = {
      {12345, "12.0556640625"}, {2048, "2"}, {0, "0"}, {1, "0.0009765625"}, {1536, "1.5"},
      // Past 32 bits the size still reads right.
      {5368709120LL, "5242880"}, {3000000000LL, "2929687.5"},
  };
  for (const Case& c : cases) EXPECT_EQ(rules::SizeText(c.bytes), QString::fromLatin1(c.text)) << c.bytes;
}

TEST(PictureListRules, DateTextKeepsEvenSeconds) {
  const QDate day(2016, 11, 7);
  // 9:05:07 goes down to 9:05:06, an even second stays, and 00:00:01 goes down to midnight on the
  // same day.
  EXPECT_EQ(rules::DateText(QDateTime(day, QTime(9, 5, 7), Qt::LocalTime)), "2016.11.07 09:05:06");
  EXPECT_EQ(rules::DateText(QDateTime(day, QTime(23, 59, 58), Qt::LocalTime)), "2016.11.07 23:59:58");
  EXPECT_EQ(rules::DateText(QDateTime(day, QTime(0, 0, 1), Qt::LocalTime)), "2016.11.07 00:00:00");
}

TEST(PictureListRules, HintFillsItsFourPlacesInOrderAndIsNoPrintfFormat) {
  const QString format = "Name %s\r\nType %s\r\nSize %s KB\r\nDate %s";
  EXPECT_EQ(rules::FillHint(format, "a.jpg", ".jpg", "2", "2016.11.07 09:05:06"),
            "Name a.jpg\r\nType .jpg\r\nSize 2 KB\r\nDate 2016.11.07 09:05:06");
  // Texts of a language file: other specifiers stay as they are, extra places stay empty.
  EXPECT_EQ(rules::FillHint("%s %d %n %s 100%% %s %s %s", "a", "b", "c", "d"), "a %d %n b 100% c d ");
  EXPECT_EQ(rules::FillHint("no places", "a", "b", "c", "d"), "no places");
  // The name "%s" is inserted literally and the trailing '%' has nothing after it, so the output
  // equals the format.
  EXPECT_EQ(rules::FillHint("%s%", "%s", "b", "c", "d"), "%s%");
}

TEST(PictureListRules, NamesAndMeasurements) {
  EXPECT_EQ(rules::FileNameOf("/p/q/a.jpg"), "a.jpg");
  EXPECT_EQ(rules::MeasurementsText(768, 1024), "768 * 1024");
}

// The display-time box's text as the player's interval: as an item's display time is read, and
// 6000 for a negative time too.
TEST(PictureListRules, TimerIntervalOfTheDisplayTimeBox) {
  // The cases expect leading spaces and a '+' to be read, and empty text, trailing characters,
  // negatives and a value past 32 bits all to give 6000; zero stays zero.
  struct Case {
    const char* text;
    int32_t interval;
  } cases[] = {
      {"3000", 3000}, {" 3000", 3000}, {"abc", 6000}, {"-5", 6000}, {"", 6000},
      {"+7", 7},      {"12x", 6000},   {"0", 0},      {"99999999999", 6000},
  };
  for (const Case& c : cases) EXPECT_EQ(rules::TimerInterval(c.text), c.interval) << c.text;
}

// The parameters come as name, size, measurements, type, date, unlike the field order of SortKeys,
// so most cases need only the first two or three; the return puts them back in field order.
rules::SortKeys Keys(const QString& name, const QString& size = {}, const QString& measurements = {},
                     const QString& type = {}, const QString& date = {}) {
  return rules::SortKeys{name, type, size, date, measurements};
}

// Each case reads as a against b, expecting 1 when a belongs after b. "B" (66) sorts before "a"
// (97) because case counts, and code 5 falls to the default 0.
TEST(PictureListRules, ComparisonAnswersOneWhenTheFirstBelongsAfter) {
  // An empty random function, which no case reaches because none uses code 0.
  auto none = std::function<int()>();
  struct Case {
    rules::SortKeys a, b;
    int code;
    int expected;
  } cases[] = {
      {Keys("b"), Keys("a"), 1, 1},
      {Keys("a"), Keys("b"), 1, 0},
      {Keys("a"), Keys("a"), 1, 0},
      {Keys("a"), Keys("B"), 1, 1},  // case counts: "B" sorts before "a"
      {Keys("a"), Keys("b"), -1, 1},
      {Keys("b"), Keys("a"), -1, 0},
      {Keys("x", "9.2"), Keys("y", "10.5"), 3, 1},  // sizes compare as text
      {Keys("x", "10.5"), Keys("y", "9.2"), 3, 0},
      {Keys("x", "10.5"), Keys("y", "9.2"), -3, 1},
      {Keys("x", {}, {}, ".png"), Keys("y", {}, {}, ".jpg"), 2, 1},
      {Keys("x", {}, {}, {}, "2016.01.02 00:00:00"), Keys("y", {}, {}, {}, "2015.12.31 00:00:00"), 4, 1},
      {Keys("x", {}, {}, {}, "2016.01.02 00:00:00"), Keys("y", {}, {}, {}, "2015.12.31 00:00:00"), -4, 0},
      {Keys("x", {}, "768 * 1024"), Keys("y", {}, "600 * 800"), 6, 1},
      {Keys("x", {}, "600 * 800"), Keys("y", {}, "768 * 1024"), 6, 0},
      {Keys("x", {}, "600 * 800"), Keys("y", {}, "768 * 1024"), -6, 1},
      // Items without measurements equal every other item.
      {Keys("x", {}, ""), Keys("y", {}, "768 * 1024"), 6, 0},
      {Keys("x", {}, "768 * 1024"), Keys("y", {}, ""), 6, 0},
      {Keys("x", {}, "768 * 1024"), Keys("y", {}, ""), -6, 0},
      {Keys("b"), Keys("a"), 5, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(rules::CompareItems(c.a, c.b, c.code, none), c.expected)
        << c.a.name.toStdString() << " " << c.b.name.toStdString() << " code " << c.code;
}

// -1 passes through unchanged, although SortedOrder acts only on an answer of 1.
TEST(PictureListRules, RandomOrderTakesTheRandomAnswer) {
  for (int answer : {-1, 0, 1})
    EXPECT_EQ(rules::CompareItems(Keys("a"), Keys("b"), 0, [answer] { return answer; }), answer);
}

TEST(PictureListRules, SortIsStableAndAnyAnswersGiveAPermutation) {
  // Sizes as text: ascending puts 10.5 before 9.2; equal texts keep their order.
  std::vector<QString> sizes = {"9.2", "10.5", "2", "10.5", "1"};
  auto order = rules::SortedOrder(int(sizes.size()), [&](int a, int b) {
    return rules::CompareItems(Keys("", sizes[a]), Keys("", sizes[b]), 3, {});
  });
  // As text, "1" < "10.5" = "10.5" < "2" < "9.2", which gives indexes 4, 1, 3, 2, 0; the equal
  // 10.5 entries at 1 and 3 keep their order.
  EXPECT_EQ(order, (std::vector<int>{4, 1, 3, 2, 0}));

  // Measurements with gaps: a comparison that is no consistent order still permutes.
  std::vector<QString> m = {"", "768 * 1024", "", "600 * 800", "10 * 10"};
  // Empty measurements equal everything, so there is no consistent order to compare against; only
  // the permutation is checked.
  order = rules::SortedOrder(int(m.size()), [&](int a, int b) {
    return rules::CompareItems(Keys("", {}, m[a]), Keys("", {}, m[b]), 6, {});
  });
  std::vector<int> sorted = order;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4}));

  // A fixed seed makes the random answers of -1, 0 or 1 repeat from run to run.
  unsigned seed = 7;
  // 0, 1 and 2 items cover the empty and single-run cases; 17 and 200 are not powers of two, so
  // some runs go unpaired.
  for (int n : {0, 1, 2, 17, 200}) {
    order = rules::SortedOrder(n, [&](int, int) {
      seed = seed * 1103515245u + 12345u;
      return int((seed >> 16) % 3) - 1;
    });
    sorted = order;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> all(n);
    for (int i = 0; i < n; ++i) all[i] = i;
    EXPECT_EQ(sorted, all) << n;
  }
}

TEST(PictureListRules, SelectedBlocksMoveOnePlace) {
  struct Case {
    std::vector<bool> selected;
    bool up;
    std::vector<std::pair<int, int>> swaps;
    std::vector<bool> after;
  } cases[] = {
      {{true, false, false}, true, {}, {true, false, false}},
      {{true, true, false}, true, {{1, 0}}, {true, false, false}},
      {{false, true, true}, true, {{1, 0}, {2, 1}}, {true, true, false}},
      {{false, false, true}, false, {}, {false, false, true}},
      {{true, true, false}, false, {{1, 2}, {0, 1}}, {false, true, true}},
      {{}, true, {}, {}},
      {{}, false, {}, {}},
  };
  // Taken by reference because MoveUp and MoveDown rewrite c.selected, which is then compared with
  // after.
  for (Case& c : cases) {
    auto swaps = c.up ? rules::MoveUp(c.selected) : rules::MoveDown(c.selected);
    EXPECT_EQ(swaps, c.swaps);
    EXPECT_EQ(c.selected, c.after);
  }
}

TEST(PictureListRules, DroppedNamesStopAtTheFirstFolder) {
  auto isFolder = [](const QString& name) { return name.startsWith("/dir"); };
  // The test expects "/list.LVFL" to be recognised as a file list; "/b.jpg" and "/dir2" come after
  // the first folder and get no step, leaving three.
  auto plan = rules::PlanDrop({"/a.jpg", "/list.LVFL", "/dir1", "/b.jpg", "/dir2"}, isFolder);
  ASSERT_EQ(plan.size(), 3u);
  EXPECT_EQ(plan[0].action, rules::DropAction::AddPicture);
  EXPECT_EQ(plan[1].action, rules::DropAction::LoadFileList);
  EXPECT_EQ(plan[2].action, rules::DropAction::OpenFolder);
  EXPECT_EQ(plan[2].name, "/dir1");
  EXPECT_TRUE(rules::PlanDrop({}, isFolder).empty());
}

TEST(PictureListRules, JoinedPaths) {
  // The root folder gives one separator, like every other folder.
  EXPECT_EQ(rules::JoinFolderEntry("/", "a.jpg"), "/a.jpg");
  EXPECT_EQ(rules::JoinFolderEntry("/photos", "a.jpg"), "/photos/a.jpg");
  // A trailing '/' on the folder still gives a single separator.
  EXPECT_EQ(rules::JoinFolderEntry("/photos/", "a.jpg"), "/photos/a.jpg");
}

}  // namespace
