#include "slideshow/core/table_text_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace slideshow {
namespace {

// Whatever the window and wherever a NUL stands, each search answers what a plain search of the
// text cut at its first NUL answers, also for a match that crosses the end of a window, and for
// searches that go on after an earlier one has met the NUL.
TEST(TableTextSearch, AnswersAsASearchOfTheTextCutAtItsNul) {
  const std::string base =
      "<CLASS_TABLE_ROWS>1</CLASS_TABLE_ROWS> <CLASS_TABLE_ROW>\r\n  <CLASS_TABLE_COLUMN>a<b \"q\""
      "</CLASS_TABLE_COLUMN>\r\n <CLASS_TABLE_ROW><CLASS_TABLE_COLUMN><CT_STREAM>00ff</CLASS_TABLE_COLUMN>";
  const std::vector<std::string> needles = {"<CLASS_TABLE_ROW>", "</CLASS_TABLE_COLUMN>", "<", "\"q\"",
                                            "<CLASS_TABLE_COLUMN>"};
  std::vector<std::string> texts = {base, base + std::string(1, '\0')};
  for (size_t at = 0; at < base.size(); ++at) {
    std::string cut = base;
    cut[at] = '\0';
    texts.push_back(cut);
  }
  for (const std::string& text : texts) {
    const std::string_view expected_text(text.c_str());
    for (size_t window : {size_t{1}, size_t{2}, size_t{3}, size_t{7}, size_t{20}, TableTextSearch::kDefaultWindow}) {
      // One search object for a whole walk of searches, as the reader uses it.
      TableTextSearch search(text, true, window);
      for (const std::string& needle : needles) {
        for (size_t from = 0; from <= text.size() + 1; from += 5) {
          ASSERT_EQ(search.find(needle, from), expected_text.find(needle, from))
              << "needle " << needle << " from " << from << " window " << window << " NUL at "
              << expected_text.size();
        }
      }
      EXPECT_EQ(search.text(), expected_text) << "window " << window;
    }
  }
}

TEST(TableTextSearch, TextWithoutNulEndIsSearchedWhole) {
  const std::string text("a\0<b<", 5);
  TableTextSearch search(text, false);
  EXPECT_EQ(search.find('<', 0), 2u);
  EXPECT_EQ(search.find('<', 3), 4u);
  EXPECT_EQ(search.find("x", 0), std::string_view::npos);
  EXPECT_EQ(search.text().size(), 5u);
}

}  // namespace
}  // namespace slideshow
