// The creators' menu commands: the save dialog they ask with, and what the chosen name does.
#include "slideshow/ui/creators/creators.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMetaObject>

#include <gtest/gtest.h>

#include "slideshow/core/executable_layout.h"
#include "slideshow/core/native_file_name.h"
#include "slideshow/ui/creators/creation_runner.h"
#include "slideshow/ui/creators/creators_test_fixture.h"
#include "tests/support/ui_test_events.h"

namespace {

using CreatorCommands = CreatorsTest;

TEST_F(CreatorCommands, AScreenSaverNameMakesTheShowLoop) {
  host->AddPicture(Picture("p0.png", 10, 10));
  const QString target = root + "show.SCR";
  // Typed into the dialog's name box once the dialog is up, as a user does.
  QFileDialog* dialog = save_dialog.get();
  ui_test::WhenReady(dialog, [dialog] { return dialog->isVisible(); }, [&] {
    auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(name, nullptr);
    name->setText(target);
    static_cast<QDialog*>(dialog)->accept();
  });
  creators->MenCreateEXEClick();
  // The creation runs off the user interface thread; its end arrives as an event.
  ASSERT_TRUE(ui_test::WaitUntil([] { return !creation::Running(); }));
  EXPECT_EQ(host->loops_asked, 1);
  EXPECT_TRUE(host->failures.isEmpty()) << host->failures.join("\n").toStdString();
  EXPECT_TRUE(creators->LastCreationWritten());
  // The show was written with the loop set: read back through its table.
  slideshow::class_table table;
  ASSERT_EQ(slideshow::load_appended_slideshow(native_file_name::Bytes(target), table),
            slideshow::AppendedState::present);
  EXPECT_EQ(table.cell_text(1, 1), "1");
  // The dialog went back to the file-list filter.
  EXPECT_EQ(dialog->nameFilters(), QStringList{"Lumivex file list (*.lvfl)"});
}

TEST_F(CreatorCommands, CreatingFromAnEmptyListAsksForNothing) {
  QFileDialog* dialog = save_dialog.get();
  // Posted before the command: a dialog it opened would wait in its own loop, which delivers
  // this inside the command, with the dialog up; without a dialog it comes after the command.
  bool in_command = true, looked = false, asked = false;
  QMetaObject::invokeMethod(
      dialog,
      [&] {
        looked = true;
        asked = in_command || dialog->isVisible();
        if (dialog->isVisible()) dialog->reject();
      },
      Qt::QueuedConnection);
  creators->MenCreateEXEClick();
  in_command = false;
  ASSERT_TRUE(ui_test::WaitUntil([&looked] { return looked; }));
  EXPECT_FALSE(asked);
  EXPECT_FALSE(creation::Running());
}

}  // namespace
