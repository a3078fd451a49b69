// The main window with its player and progress window, shown on the offscreen screen, and a
// picture list filled with pictures drawn for the test.
#pragma once

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QListWidget>
#include <QTimer>

#include <functional>

#include "slideshow/ui/viewing/frm_fullscreen.h"
#include "slideshow/ui/viewing/frm_pic_child.h"
#include "slideshow/ui/creators/frm_progress.h"
#include "slideshow/ui/window_tests/main_window_test_fixture.h"
#include "tests/support/ui_test_events.h"

class ShowWindowTest : public MainWindowTest {
 protected:
  void TearDown() override {
    FrmFullscreen = nullptr;
    MainWindowTest::TearDown();
  }

  // The main window and its companions, shown (so the picture windows get their size).
  TFrmLumivex& MakeShown() {
    TFrmLumivex& main = Make();
    FrmFullscreen = main.FrmFullscreen;
    main.FrmProgress = NewFrmProgress(&main);
    main.resize(1000, 700);
    main.show();
    ui_test::DeliverPendingEvents();
    return main;
  }

  // A PNG picture of width x height in the temporary folder.
  QString Picture(const QString& name, int width, int height, QRgb colour = qRgb(10, 120, 200)) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    const QString path = root + name;
    EXPECT_TRUE(image.save(path));
    return path;
  }

  // A list item as the picture list makes it.
  QListWidgetItem* AddItem(const QString& path, const QString& time = "6000",
                           const QString& colour = "0") {
    auto* item = new QListWidgetItem(QFileInfo(path).fileName());
    SetListSubItem(item, colPath, path);
    for (int column = colType; column <= colMeasurements; ++column) SetListSubItem(item, column, QString());
    SetListSubItem(item, colDisplayTime, time);
    SetListSubItem(item, colBackColor, colour);
    ListControl(*window)->addItem(item);
    return item;
  }

  // Lets the event loop run until every requested picture has arrived in its window (they are
  // read on worker threads).
  static bool WaitForPictures() {
    return ui_test::WaitUntil([] {
      for (QWidget* w : QApplication::allWidgets())
        if (auto* child = dynamic_cast<TFrmPicChild*>(w); child && child->Loading()) return false;
      return true;
    });
  }

  // Runs steps inside the player's modal loop once the player is up (shown, its show handler
  // done). The show runs modally, so steps for it are set up before it starts.
  void OnceShown(std::function<void()> steps) {
    ui_test::WhenReady(FrmFullscreen, [player = FrmFullscreen] { return player->isVisible(); }, std::move(steps));
  }

  // The same once the player is also the active window: its shortcut keys (Ctrl+S, Ctrl+P) reach
  // it only then, and the window system makes it active some time after it is shown.
  void OnceActive(std::function<void()> steps) {
    ui_test::WhenReady(
        FrmFullscreen, [player = FrmFullscreen] { return player->isVisible() && player->isActiveWindow(); },
        std::move(steps));
  }

  // Closes the player after ms milliseconds if it is still open, so a failing test ends; a show
  // closed here was not ended by the program (closed_at_limit).
  void CloseAfter(int ms) {
    QTimer::singleShot(ms, FrmFullscreen, [this] {
      if (!FrmFullscreen->isVisible()) return;
      closed_at_limit = true;
      FrmFullscreen->Close();
    });
  }
  bool closed_at_limit = false;
  // The main window's player, once MakeShown has made the window.
  TFrmFullscreen* FrmFullscreen = nullptr;
};
