// Creations started from the window run off the user interface thread: the command returns at
// once, the progress window shows the steps, STOP ends the work between pictures, and an earlier
// output stays as it was.
#include "slideshow/ui/creators/creation_runner.h"
#include "slideshow/ui/creators/creators.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

#include "slideshow/ui/viewing/show_test_fixture.h"
#include "slideshow/ui/shared/ui_test_events.h"

namespace {

class CreationRunner : public ShowWindowTest {
 protected:
  // Lets the event loop run until the creation has ended (or a time limit).
  static void WaitForTheCreation() {
    ui_test::WaitUntil([] { return !creation::Running(); });
  }
  static QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
};

TEST_F(CreationRunner, StopEndsTheWorkAndKeepsTheEarlierFile) {
  TFrmLumivex& main = MakeShown();
  for (int i = 0; i < 40; ++i) AddItem(Picture(QString("p%1.png").arg(i), 40, 30), "1000");
  const QString out = root + "show.gif";
  {
    QFile earlier(out);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier gif");
  }
  main.Creators->CreateGifAnimation(out);
  // The command came back while the work goes on; the progress window offers STOP.
  EXPECT_TRUE(creation::Running());
  EXPECT_TRUE(FrmProgress->isVisible());
  EXPECT_TRUE(FrmProgress->BtnStop->isVisible());
  // A second creation is not started meanwhile.
  main.Creators->CreateGifAnimation(root + "second.gif");
  // Steps arrive as events; then STOP.
  ui_test::WaitUntil([] { return !FrmProgress->LblState->text().isEmpty(); }, 10000);
  EXPECT_TRUE(FrmProgress->LblState->text().endsWith(" / 40")) << FrmProgress->LblState->text().toStdString();
  FrmProgress->BtnStop->click();
  WaitForTheCreation();
  EXPECT_FALSE(creation::Running());
  EXPECT_FALSE(FrmProgress->isVisible());
  EXPECT_EQ(Read(out), "earlier gif");
  EXPECT_FALSE(QFile::exists(root + "second.gif"));
}

// The second creation would share the progress window, and its thread could outlive the end of
// the first, which tells the window that all is over.
TEST_F(CreationRunner, NoSecondCreationStartsWhileOneRuns) {
  TFrmLumivex& main = MakeShown();
  std::atomic<bool> second_ran{false};
  bool first_done = false, second_done = false;
  // The first work gives a second one half a second to show itself.
  creation::Run(
      {&main, main.BatchMode, main.SavingText},
      [&second_ran](const creation::Progress&) {
        for (int i = 0; i < 500 && !second_ran; ++i) QThread::msleep(1);
      },
      [&first_done] { first_done = true; });
  creation::Run(
      {&main, main.BatchMode, main.SavingText}, [&second_ran](const creation::Progress&) { second_ran = true; },
      [&second_done] { second_done = true; });
  WaitForTheCreation();
  EXPECT_TRUE(first_done);
  EXPECT_FALSE(second_ran);
  EXPECT_FALSE(second_done);
}

TEST_F(CreationRunner, AFinishedCreationReplacesTheFile) {
  TFrmLumivex& main = MakeShown();
  for (int i = 0; i < 2; ++i) AddItem(Picture(QString("p%1.png").arg(i), 40, 30), "1000");
  const QString out = root + "show.gif";
  main.Creators->CreateGifAnimation(out);
  WaitForTheCreation();
  EXPECT_TRUE(Read(out).startsWith("GIF89a"));
  EXPECT_FALSE(FrmProgress->isVisible());
}

}  // namespace
