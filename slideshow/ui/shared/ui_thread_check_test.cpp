// The check that every window test runs under: a widget made on a worker thread ends the run.
#include <QMessageBox>
#include <QWidget>

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(UiThreadCheckDeathTest, AWidgetMadeOffTheUserInterfaceThreadEndsTheRun) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_DEATH(
      {
        std::thread worker([] { QMessageBox box(QMessageBox::Information, "Tavrolin", "from a worker"); });
        worker.join();
      },
      "a widget was made or used off the user-interface thread");
  // On its own thread a widget is made as ever.
  QWidget fine;
  EXPECT_FALSE(fine.isVisible());
}

}  // namespace
