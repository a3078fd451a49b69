#include "slideshow/ui/shared/picture_list_item.h"

#include <QListWidgetItem>

#include <gtest/gtest.h>

namespace {

// The numbers that the picture windows, the player and the creators read from an item's
// display-time and colour columns: a decimal integer, else 6000 ms and black. Blanks typed around
// the number do not change it.
TEST(PictureListItem, NumbersReadFromTheColumns) {
  struct Case {
    const char* text;
    int32_t display;
    uint32_t colour;
  } cases[] = {
      {"3000", 3000, 3000},
      {" 3000", 3000, 3000},
      {"3000 ", 3000, 3000},
      {"\t255\r\n", 255, 255},
      {"abc", 6000, 0},
      {"", 6000, 0},
      {"   ", 6000, 0},
      {"-5", -5, uint32_t(-5)},
      {"+7", 7, 7},
      {"12x", 6000, 0},
      {"3 000", 6000, 0},
      {"+-3", 6000, 0},
      {"0x10", 6000, 0},
      {"2147483647", 2147483647, 2147483647u},
      // A display time past 32 bits is no number; a colour is any 32-bit value as written.
      {"2147483648", 6000, 2147483648u},
      {"4294967295", 6000, 4294967295u},
      {"4294967296", 6000, 0},
      {"99999999999", 6000, 0},
      {"-2147483648", -2147483647 - 1, 2147483648u},
      {"-2147483649", 6000, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DisplayTimeOf(c.text), c.display) << c.text;
    EXPECT_EQ(BackColorOf(c.text), c.colour) << c.text;
    QListWidgetItem item;
    SetListSubItem(&item, colDisplayTime, c.text);
    SetListSubItem(&item, colBackColor, c.text);
    EXPECT_EQ(ItemDisplayTime(&item), c.display) << c.text;
    EXPECT_EQ(ItemBackColor(&item), c.colour) << c.text;
  }
}

}  // namespace
