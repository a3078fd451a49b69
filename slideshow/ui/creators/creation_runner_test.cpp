// Creations started from the window run off the user interface thread: the command returns at
// once, the progress window shows the steps, STOP ends the work between pictures, and an earlier
// output stays as it was.
#include "slideshow/ui/creators/creation_runner.h"
#include "slideshow/ui/creators/creators.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <memory>

#include "slideshow/ui/window_tests/show_test_fixture.h"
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

// A picture that another program is still writing: a named pipe whose reader waits until it is
// let go (its writer opens and closes it), so the work is held at that picture for as long as the
// test needs. Let go at the end whatever happened.
class HeldPicture {
 public:
  explicit HeldPicture(const QString& path) : path_(QFile::encodeName(path)) {
    made_ = ::mkfifo(path_.constData(), 0600) == 0;
  }
  ~HeldPicture() { LetGo(); }
  bool Made() const { return made_; }
  // A reader waiting in its open goes on and finds the picture empty; without a reader this
  // does nothing.
  void LetGo() {
    const int fd = ::open(path_.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd >= 0) ::close(fd);
  }

 private:
  QByteArray path_;
  bool made_ = false;
};

TEST_F(CreationRunner, StopEndsTheWorkAndKeepsTheEarlierFile) {
  TFrmLumivex& main = MakeShown();
  // The work cannot get past the first picture before the test lets it go: STOP comes while it
  // runs, however fast its steps are.
  HeldPicture held(root + "held.png");
  ASSERT_TRUE(held.Made());
  AddItem(root + "held.png", "1000");
  for (int i = 1; i < 40; ++i) AddItem(Picture(QString("p%1.png").arg(i), 40, 30), "1000");
  const QString out = root + "show.gif";
  {
    QFile earlier(out);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier gif");
  }
  main.Creators->CreateGifAnimation(out);
  // The command came back while the work goes on; the progress window offers STOP.
  EXPECT_TRUE(creation::Running());
  EXPECT_TRUE(main.FrmProgress->isVisible());
  EXPECT_TRUE(main.FrmProgress->BtnStop->isVisible());
  // A second creation is not started meanwhile.
  main.Creators->CreateGifAnimation(root + "second.gif");
  // Steps arrive as events; then STOP, and the held picture is let go until the work has ended
  // (it may come to the picture only after a first letting go).
  ASSERT_TRUE(ui_test::WaitUntil([&main] { return !main.FrmProgress->LblState->text().isEmpty(); }));
  EXPECT_EQ(main.FrmProgress->LblState->text(), "1 / 40");
  main.FrmProgress->BtnStop->click();
  ASSERT_TRUE(ui_test::WaitUntil([&held] {
    held.LetGo();
    return !creation::Running();
  }));
  EXPECT_FALSE(creation::Running());
  EXPECT_FALSE(main.FrmProgress->isVisible());
  EXPECT_EQ(Read(out), "earlier gif");
  EXPECT_FALSE(QFile::exists(root + "second.gif"));
}

// The second creation would share the progress window, and its thread could outlive the end of
// the first, which tells the window that all is over.
TEST_F(CreationRunner, NoSecondCreationStartsWhileOneRuns) {
  TFrmLumivex& main = MakeShown();
  bool first_done = false, second_ran = false, second_done = false;
  creation::Run({&main, main.BatchMode, main.SavingText, main.FrmProgress}, [](const creation::Progress&) {},
                [&first_done] { first_done = true; });
  // The first one's end comes as an event, so it is still running here. The second one's work
  // and end hold a token: once the call has let both go, nothing is left that could run them.
  auto token = std::make_shared<int>(0);
  creation::Run({&main, main.BatchMode, main.SavingText, main.FrmProgress},
                [&second_ran, token](const creation::Progress&) { second_ran = true; },
                [&second_done, token] { second_done = true; });
  EXPECT_EQ(token.use_count(), 1);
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
  EXPECT_FALSE(main.FrmProgress->isVisible());
}

}  // namespace
