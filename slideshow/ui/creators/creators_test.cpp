// The creators' menu commands as the main window offers them: the save dialog they ask with, and
// what the chosen name does.
#include "slideshow/ui/creators/creators.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMetaObject>

#include <gtest/gtest.h>

#include "slideshow/core/executable_layout.h"
#include "slideshow/ui/creators/creation_runner.h"
#include "slideshow/ui/shared/ui_test_events.h"
#include "slideshow/ui/window_tests/show_test_fixture.h"

namespace {

using CreatorCommands = ShowWindowTest;

TEST_F(CreatorCommands, AScreenSaverNameMakesTheShowLoop) {
  TFrmLumivex& main = MakeShown();
  AddItem(Picture("p0.png", 10, 10));
  main.FileListFilter = "Lumivex file list|*.lvfl";
  const QString target = root + "show.SCR";
  main.SvdSave->setOption(QFileDialog::DontUseNativeDialog);
  // Typed into the dialog's name box once the dialog is up, as a user does.
  ui_test::WhenReady(main.SvdSave.get(), [&main] { return main.SvdSave->isVisible(); }, [&] {
    auto* name = main.SvdSave->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(target);
    static_cast<QDialog*>(main.SvdSave)->accept();
  });
  main.Creators->MenCreateEXEClick();
  // The creation runs off the user interface thread; its end arrives as an event.
  ASSERT_TRUE(ui_test::WaitUntil([] { return !creation::Running(); }));
  EXPECT_TRUE(main.ChkLoop->isChecked());
  EXPECT_TRUE(FrmFullscreen->Options().LoopShow);
  slideshow::class_table table;
  ASSERT_EQ(slideshow::load_appended_slideshow(QFile::encodeName(target).toStdString(), table),
            slideshow::AppendedState::present);
  EXPECT_EQ(table.cell_text(1, 1), "1");
  EXPECT_EQ(main.SvdSave->nameFilters(), QStringList{"Lumivex file list (*.lvfl)"});
}

TEST_F(CreatorCommands, CreatingFromAnEmptyListAsksForNothing) {
  TFrmLumivex& main = MakeShown();
  main.SvdSave->setOption(QFileDialog::DontUseNativeDialog);
  // Posted before the command: a dialog it opened would wait in its own loop, which delivers
  // this inside the command, with the dialog up; without a dialog it comes after the command.
  bool in_command = true, looked = false, asked = false;
  QMetaObject::invokeMethod(
      main.SvdSave.get(),
      [&] {
        looked = true;
        asked = in_command || main.SvdSave->isVisible();
        if (main.SvdSave->isVisible()) main.SvdSave->reject();
      },
      Qt::QueuedConnection);
  main.Creators->MenCreateEXEClick();
  in_command = false;
  ASSERT_TRUE(ui_test::WaitUntil([&looked] { return looked; }));
  EXPECT_FALSE(asked);
  EXPECT_FALSE(creation::Running());
}

}  // namespace
