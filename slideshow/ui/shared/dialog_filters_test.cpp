// Dialog filters from the language files' form, and a filter set for one use and put back.
#include "slideshow/ui/shared/dialog_filters.h"

#include <gtest/gtest.h>

#include <QFileDialog>

namespace {

using tavrolin::DialogNameFilters;

// The cases on which the earlier ways of making the filters disagreed: upper-case patterns
// (now matched in lower case too), blanks around a pattern, a pattern written twice.
TEST(DialogFilters, EachPatternAsWrittenAndInLowerCase) {
  struct Case {
    const char* filter;
    QStringList expected;
  };
  const Case cases[] = {
      {"Lumivex file list|*.lvfl", {"Lumivex file list (*.lvfl)"}},
      {"Pictures|*.BMP;*.GIF", {"Pictures (*.BMP *.bmp *.GIF *.gif)"}},
      {"(*.EXE)|*.exe|(*.SCR)|*.scr", {"(*.EXE) (*.exe)", "(*.SCR) (*.scr)"}},
      {"Sound files (MP3,WAV)|*.mp3;*.wav|All|*.*", {"Sound files (MP3,WAV) (*.mp3 *.wav)", "All (*.*)"}},
      {"Pictures|*.PIC*;.RGB", {"Pictures (*.PIC* *.pic* .RGB .rgb)"}},  // no star: kept as written
      {"A| *.A ;;*.a|B|*.b", {"A (*.A *.a)", "B (*.b)"}},
      {"A|*.a|Left alone", {"A (*.a)"}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(DialogNameFilters(c.filter), c.expected) << c.filter;
}

TEST(DialogFilters, AFilterForOneUseIsPutBackAfterIt) {
  QFileDialog dialog;
  dialog.setNameFilters(DialogNameFilters("Pictures|*.BMP"));
  dialog.setDefaultSuffix("bmp");
  const QStringList before = dialog.nameFilters();
  {
    const tavrolin::TFilterForOneUse use(&dialog, "(*.GIF)|*.gif", "gif");
    EXPECT_EQ(dialog.nameFilters(), QStringList{"(*.GIF) (*.gif)"});
    EXPECT_EQ(use.Filters(), dialog.nameFilters());
    EXPECT_EQ(dialog.defaultSuffix(), "gif");
  }
  EXPECT_EQ(dialog.nameFilters(), before);
  EXPECT_EQ(dialog.defaultSuffix(), "bmp");
  {
    // Without a suffix the dialog keeps its own; put back to another filter when asked.
    const tavrolin::TFilterForOneUse use(&dialog, "Sound|*.wav", QString(), "Lumivex file list|*.lvfl");
    EXPECT_EQ(dialog.defaultSuffix(), "bmp");
  }
  EXPECT_EQ(dialog.nameFilters(), QStringList{"Lumivex file list (*.lvfl)"});
  EXPECT_EQ(dialog.defaultSuffix(), "bmp");
}

}  // namespace
