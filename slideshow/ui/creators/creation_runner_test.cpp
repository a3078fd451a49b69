// Creations started from a window run off the user interface thread: the command returns at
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

#include "slideshow/ui/creators/creators_test_fixture.h"
#include "slideshow/ui/creators/frm_progress.h"
#include "tests/support/ui_test_events.h"

namespace {

class CreationRunner : public CreatorsTest {
 protected:
  // Lets the event loop run until the creation has ended (or a time limit).
  static bool WaitForTheCreation() {
    return ui_test::WaitUntil([] { return !creation::Running(); });
  }
  creation::Context InTheWindow() const { return {window.get(), false, host->saving_text, progress}; }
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
  // The work cannot get past the first picture before the test lets it go: STOP comes while it
  // runs, however fast its steps are.
  HeldPicture held(root + "held.png");
  ASSERT_TRUE(held.Made());
  host->AddPicture(root + "held.png", "1000");
  for (int i = 1; i < 40; ++i) host->AddPicture(Picture(QString("p%1.png").arg(i), 40, 30), "1000");
  const QString out = root + "show.gif";
  ASSERT_TRUE(Write(out, "earlier gif"));
  creators->CreateGifAnimation(out);
  // The command came back while the work goes on; the progress window offers STOP.
  EXPECT_TRUE(creation::Running());
  EXPECT_TRUE(progress->isVisible());
  EXPECT_TRUE(progress->BtnStop->isVisible());
  // A second creation is not started meanwhile.
  creators->CreateGifAnimation(root + "second.gif");
  // Steps arrive as events; then STOP, and the held picture is let go until the work has ended
  // (it may come to the picture only after a first letting go).
  ASSERT_TRUE(ui_test::WaitUntil([this] { return !progress->LblState->text().isEmpty(); }));
  EXPECT_EQ(progress->LblState->text(), "1 / 40");
  progress->BtnStop->click();
  ASSERT_TRUE(ui_test::WaitUntil([&held] {
    held.LetGo();
    return !creation::Running();
  }));
  EXPECT_FALSE(creation::Running());
  EXPECT_FALSE(progress->isVisible());
  EXPECT_EQ(Read(out), "earlier gif");
  EXPECT_FALSE(creators->LastCreationWritten());
  EXPECT_FALSE(QFile::exists(root + "second.gif"));
}

// The second creation would share the progress window, and its thread could outlive the end of
// the first, which tells the window that all is over.
TEST_F(CreationRunner, NoSecondCreationStartsWhileOneRuns) {
  bool first_done = false, second_ran = false, second_done = false;
  creation::Run(InTheWindow(), [](const creation::Progress&) {},
                [&first_done] { first_done = true; });
  // The first one's end comes as an event, so it is still running here. The second one's work
  // and end hold a token: once the call has let both go, nothing is left that could run them.
  auto token = std::make_shared<int>(0);
  creation::Run(InTheWindow(),
                [&second_ran, token](const creation::Progress&) { second_ran = true; },
                [&second_done, token] { second_done = true; });
  EXPECT_EQ(token.use_count(), 1);
  ASSERT_TRUE(WaitForTheCreation());
  EXPECT_TRUE(first_done);
  EXPECT_FALSE(second_ran);
  EXPECT_FALSE(second_done);
}

TEST_F(CreationRunner, AFinishedCreationReplacesTheFile) {
  for (int i = 0; i < 2; ++i) host->AddPicture(Picture(QString("p%1.png").arg(i), 40, 30), "1000");
  const QString out = root + "show.gif";
  ASSERT_TRUE(Write(out, "earlier gif"));
  creators->CreateGifAnimation(out);
  ASSERT_TRUE(WaitForTheCreation());
  EXPECT_TRUE(Read(out).startsWith("GIF89a"));
  EXPECT_TRUE(creators->LastCreationWritten());
  EXPECT_TRUE(host->failures.isEmpty()) << host->failures.join("\n").toStdString();
  EXPECT_FALSE(progress->isVisible());
}

}  // namespace
