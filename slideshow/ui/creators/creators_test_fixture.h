// The creators as a window makes them, over the fake host: an owner window on the offscreen
// screen, a real progress window and a real (Qt's own, not the platform's) save dialog, in a
// temporary folder with the program and settings folders the creations use.
#pragma once

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

#include "slideshow/ui/creators/creation_runner.h"
#include "slideshow/ui/creators/creators.h"
#include "slideshow/ui/creators/creators_host_fake.h"
#include "slideshow/ui/creators/frm_progress.h"
#include "tests/support/ui_test_events.h"

class CreatorsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    root = dir.path() + "/";
    ASSERT_TRUE(QDir().mkpath(root + "program"));
    ASSERT_TRUE(QDir().mkpath(root + "settings"));
    window = std::make_unique<QWidget>();
    window->resize(600, 400);
    window->show();
    progress = new TFrmProgress(window.get(), [](int value) { return value; });
    save_dialog = std::make_unique<QFileDialog>(window.get());
    save_dialog->setOption(QFileDialog::DontUseNativeDialog);
    auto fake = std::make_unique<TCreatorsHostFake>(root + "program/", root + "settings/");
    host = fake.get();
    creators = new TCreators(window.get(), std::move(fake), [this] { return save_dialog.get(); },
                             [this] { return progress; });
    ui_test::DeliverPendingEvents();
  }
  void TearDown() override {
    // A creation still running (a failed test) ends before the window its end is sent to goes.
    EXPECT_TRUE(ui_test::WaitUntil([] { return !creation::Running(); }));
    save_dialog.reset();
    window.reset();
  }

  // A PNG picture of width x height in the temporary folder.
  QString Picture(const QString& name, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(qRgb(10, 120, 200));
    const QString path = root + name;
    EXPECT_TRUE(image.save(path));
    return path;
  }

  static bool Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
  }
  static QByteArray Read(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

  QTemporaryDir dir;
  QString root;
  std::unique_ptr<QWidget> window;
  std::unique_ptr<QFileDialog> save_dialog;
  TFrmProgress* progress = nullptr;  // a child of the window
  TCreatorsHostFake* host = nullptr;  // owned by the creators
  TCreators* creators = nullptr;      // a child of the window
};
