// The creators as the main window wires them: its menu item reaches them, and the loop option a
// screen saver asks for is set in the window and in its player.
#include <QAction>
#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>

#include <gtest/gtest.h>

#include "slideshow/core/executable_layout.h"
#include "slideshow/core/native_file_name.h"
#include "slideshow/ui/creators/creation_runner.h"
#include "tests/support/ui_test_events.h"
#include "slideshow/ui/window_tests/show_test_fixture.h"

namespace {

using CreatorsInTheWindow = ShowWindowTest;

TEST_F(CreatorsInTheWindow, TheMenuItemMakesAScreenSaverThatLoopsAndSetsTheLoopOption) {
  TFrmLumivex& main = MakeShown();
  AddItem(Picture("p0.png", 10, 10));
  const QString target = root + "show.SCR";
  main.SvdSave->setOption(QFileDialog::DontUseNativeDialog);
  ui_test::WhenReady(main.SvdSave.get(), [&main] { return main.SvdSave->isVisible(); }, [&] {
    auto* name = main.SvdSave->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(target);
    static_cast<QDialog*>(main.SvdSave)->accept();
  });
  ASSERT_FALSE(Control<QCheckBox>(main, "ChkLoop")->isChecked());
  Control<QAction>(main, "MenCreateEXE")->trigger();
  ASSERT_TRUE(ui_test::WaitUntil([] { return !creation::Running(); }));
  EXPECT_TRUE(Control<QCheckBox>(main, "ChkLoop")->isChecked());
  EXPECT_TRUE(FrmFullscreen->Options().LoopShow);
  slideshow::class_table table;
  ASSERT_EQ(slideshow::load_appended_slideshow(native_file_name::Bytes(target), table),
            slideshow::AppendedState::present);
  EXPECT_EQ(table.cell_text(1, 1), "1");
}

}  // namespace
