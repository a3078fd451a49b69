// A show of JPEGs larger than the screen: each picture is read at the decoder's scale for the
// screen, still shown fitted, centred and in its colours; saving from the player and the window
// after the show have the whole picture again.
#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>

#include <exiv2/exiv2.hpp>

#include "slideshow/core/native_file_name.h"
#include "slideshow/ui/print/frm_print_preview.h"
#include "tests/support/ui_test_events.h"
#include "slideshow/ui/viewing/frm_pic_child.h"
#include "slideshow/ui/viewing/player_rules.h"
#include "slideshow/ui/window_tests/show_test_fixture.h"

namespace {

constexpr QRgb kLeft = qRgb(220, 30, 30), kRight = qRgb(30, 40, 210);
constexpr QRgb kTop = qRgb(30, 200, 40), kBottom = qRgb(230, 220, 30);

bool Near(QRgb a, QRgb b) {
  return std::abs(qRed(a) - qRed(b)) < 16 && std::abs(qGreen(a) - qGreen(b)) < 16 &&
         std::abs(qBlue(a) - qBlue(b)) < 16;
}

class ReducedShow : public ShowWindowTest {
 protected:
  // A JPEG of width x height: its left and right halves in two colours, or with `rows` its top
  // and bottom halves; with an EXIF orientation when one is given.
  QString Jpeg(const QString& name, int width, int height, bool rows = false, int orientation = 0) {
    QImage image(width, height, QImage::Format_RGB32);
    QPainter painter(&image);
    if (rows) {
      painter.fillRect(0, 0, width, height / 2, QColor(kTop));
      painter.fillRect(0, height / 2, width, height - height / 2, QColor(kBottom));
    } else {
      painter.fillRect(0, 0, width / 2, height, QColor(kLeft));
      painter.fillRect(width / 2, 0, width - width / 2, height, QColor(kRight));
    }
    painter.end();
    const QString path = root + name;
    EXPECT_TRUE(image.save(path, "JPEG", 95));
    if (orientation != 0) {
      auto file = Exiv2::ImageFactory::open(native_file_name::Encode(path).toStdString());
      file->readMetadata();
      Exiv2::ExifData data = file->exifData();
      data["Exif.Image.Orientation"] = uint16_t(orientation);
      file->setExifData(data);
      file->writeMetadata();
    }
    return path;
  }

  TFrmLumivex& MakeByHand() {
    TFrmLumivex& main = MakeShown();
    Control<QCheckBox>(main, "ChkPlaySlideshow")->setChecked(false);
    main.ChkPlaySlideshowClick();
    return main;
  }

  // What the user sees on the player once its picture has arrived: the player's pixels, the
  // picture's place, and what the window holds.
  struct Seen {
    QImage screen;
    QRect placed;
    QSize held, whole;
    bool reduced = false;
  };
  Seen Look() {
    Seen seen;
    WaitForPictures();
    ui_test::DeliverPendingEvents();
    seen.screen = FrmFullscreen->grab().toImage();
    seen.placed = FrmFullscreen->ImgMain->geometry();
    if (TFrmPicChild* shown = window->ActivePicture) {
      seen.held = shown->ImgMain->Picture().size();
      seen.whole = shown->WholeSize();
      seen.reduced = shown->Reduced();
    }
    return seen;
  }

  void RunShow() {
    CloseAfter(20000);
    Control<QAction>(*window, "MenSlideshow")->trigger();
  }
};

TEST_F(ReducedShow, LargeJpegsAreReadForTheScreenAndShownFittedCentredInTheirColours) {
  TFrmLumivex& main = MakeByHand();
  const QSize screen = FrmFullscreen->ScreenSize();
  const int w = screen.width(), h = screen.height();
  // Four times the screen: a quarter covers it, an eighth would not. Turned on its side by its
  // EXIF orientation, a quarter still covers the turned fit. Smaller than the screen: whole.
  AddItem(Jpeg("wide.jpg", 4 * w, 4 * h));
  AddItem(Jpeg("turned.jpg", 4 * w, 2 * h, true, 6));
  AddItem(Jpeg("small.jpg", w / 2, h / 2));
  Control<QCheckBox>(main, "ChkEXIFRotation")->setChecked(true);
  std::vector<Seen> seen;
  OnceShown([&] {
    seen.push_back(Look());
    FrmFullscreen->MenNextClick();
    seen.push_back(Look());
    FrmFullscreen->MenNextClick();
    seen.push_back(Look());
    FrmFullscreen->Close();
  });
  RunShow();
  ASSERT_EQ(seen.size(), 3u);

  const Seen& wide = seen[0];
  EXPECT_TRUE(wide.reduced);
  EXPECT_EQ(wide.held, QSize(w, h));
  EXPECT_EQ(wide.whole, QSize(4 * w, 4 * h));
  EXPECT_EQ(wide.placed, QRect(0, 0, w, h));
  EXPECT_TRUE(Near(wide.screen.pixel(w / 4, h / 2), kLeft)) << std::hex << wide.screen.pixel(w / 4, h / 2);
  EXPECT_TRUE(Near(wide.screen.pixel(3 * w / 4, h / 2), kRight)) << std::hex << wide.screen.pixel(3 * w / 4, h / 2);

  // Orientation 6: the stored top is turned to the right.
  const Seen& turned = seen[1];
  EXPECT_TRUE(turned.reduced);
  const player_rules::Placement fit = player_rules::fit_to_screen(2 * h, 4 * w, w, h);
  EXPECT_EQ(turned.held, QSize(fit.width, fit.height));  // held at the size shown
  EXPECT_EQ(turned.whole, QSize(2 * h, 4 * w));
  EXPECT_EQ(turned.placed, QRect(fit.left, fit.top, fit.width, fit.height));
  ASSERT_GT(fit.left, 0);
  const QRect p = turned.placed;
  EXPECT_TRUE(Near(turned.screen.pixel(p.left() + p.width() / 4, h / 2), kBottom));
  EXPECT_TRUE(Near(turned.screen.pixel(p.left() + 3 * p.width() / 4, h / 2), kTop));
  EXPECT_EQ(turned.screen.pixel(p.left() / 2, h / 2), qRgb(0, 0, 0));  // the window's colour around it

  const Seen& small = seen[2];
  EXPECT_FALSE(small.reduced);
  EXPECT_EQ(small.held, QSize(w / 2, h / 2));
  EXPECT_EQ(small.placed, QRect(w / 4, h / 4, w / 2, h / 2));
  EXPECT_TRUE(Near(small.screen.pixel(w / 4 + w / 8, h / 2), kLeft));
}

TEST_F(ReducedShow, SavingFromThePlayerAndTheWindowAfterTheShowHaveTheWholePicture) {
  TFrmLumivex& main = MakeByHand();
  const QSize screen = FrmFullscreen->ScreenSize();
  const QSize whole(3 * screen.width(), 3 * screen.height());
  AddItem(Jpeg("large.jpg", whole.width(), whole.height()));
  const QString target = root + "saved.jpg";
  main.SvdSave->setOption(QFileDialog::DontUseNativeDialog);
  // Answers the save dialog with the target name.
  QTimer answer;
  answer.setInterval(20);
  QObject::connect(&answer, &QTimer::timeout, [&] {
    if (QApplication::activeModalWidget() != main.SvdSave) return;
    auto* name = main.SvdSave->findChild<QLineEdit*>("fileNameEdit");
    if (name == nullptr || name->text() == target) return;
    name->setText(target);
    QTimer::singleShot(0, main.SvdSave, [&main] { static_cast<QDialog*>(main.SvdSave)->accept(); });
  });
  answer.start();
  bool reduced = false;
  OnceActive([&] {
    WaitForPictures();
    reduced = main.ActivePicture && main.ActivePicture->Reduced();
    QTest::keyClick(FrmFullscreen, Qt::Key_S, Qt::ControlModifier);
    ui_test::WaitUntil([this] { return !FrmFullscreen->Saving(); });
    FrmFullscreen->Close();
  });
  RunShow();
  EXPECT_TRUE(reduced);
  QImageReader saved(target);
  EXPECT_EQ(saved.size(), whole);
  const QImage pixels = saved.read();
  ASSERT_FALSE(pixels.isNull());
  EXPECT_TRUE(Near(pixels.pixel(whole.width() / 4, whole.height() / 2), kLeft));
  EXPECT_TRUE(Near(pixels.pixel(3 * whole.width() / 4, whole.height() / 2), kRight));
  // After the show the window reads its picture whole again.
  ASSERT_TRUE(ui_test::WaitUntil([&] {
    return main.ActivePicture && !main.ActivePicture->Loading() && !main.ActivePicture->Reduced();
  }));
  EXPECT_EQ(main.ActivePicture->ImgMain->Picture().size(), whole);
}

// A private copy taken out of a slideshow and read reduced stays while its picture is shown (the
// whole picture is read from it for saving and printing), and goes once another picture takes
// its place or the window closes; one read whole goes at once, as before.
TEST_F(ReducedShow, ATakenOutCopyReadReducedStaysWhileItsPictureIsShown) {
  TFrmLumivex& main = MakeByHand();
  const QSize screen = FrmFullscreen->ScreenSize();
  const QString first = Jpeg("copy1.jpg", 3 * screen.width(), 3 * screen.height());
  const QString second = Jpeg("copy2.jpg", 3 * screen.width(), 3 * screen.height());
  const QString small = Jpeg("copy3.jpg", screen.width() / 2, screen.height() / 2);
  TFrmPicChild* shown = main.CreatePictureWindow(first);
  auto load = [&](const QString& path) {
    picture_loading::Request request;
    request.path = path;
    request.own_format = true;
    request.remove_after = true;
    request.screen = screen;
    shown->LoadPicture(request, *QThreadPool::globalInstance());
    return WaitForPictures();
  };
  ASSERT_TRUE(load(first));
  EXPECT_TRUE(shown->Reduced());
  EXPECT_TRUE(QFileInfo::exists(first));
  const picture_loading::Result whole = picture_loading::Load(shown->WholePictureRequest());
  EXPECT_EQ(whole.image.size(), QSize(3 * screen.width(), 3 * screen.height()));
  EXPECT_TRUE(QFileInfo::exists(first));
  ASSERT_TRUE(load(second));
  EXPECT_FALSE(QFileInfo::exists(first));
  EXPECT_TRUE(QFileInfo::exists(second));
  ASSERT_TRUE(load(small));
  EXPECT_FALSE(shown->Reduced());
  EXPECT_FALSE(QFileInfo::exists(second));
  EXPECT_FALSE(QFileInfo::exists(small));
  ASSERT_TRUE(load(Jpeg("copy4.jpg", 3 * screen.width(), 3 * screen.height())));
  shown->close();  // freed later, as a closed window is
  ui_test::WaitUntil([&] {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return !QFileInfo::exists(root + "copy4.jpg");
  });
  EXPECT_FALSE(QFileInfo::exists(root + "copy4.jpg"));
}

// A printer whose page is a picture of the given size.
class PagePrinter : public PreviewPrinter {
 public:
  explicit PagePrinter(QSize size) : page(size, QImage::Format_RGB32) { page.fill(Qt::white); }
  bool installed() const override { return true; }
  QSize page_size() const override { return page.size(); }
  QPaintDevice* begin_document(const QString&) override { return &page; }
  bool end_document() override { return ++printed, true; }
  QString name() const override { return "Page"; }
  bool choose(QWidget*) override { return true; }
  QImage page;
  int printed = 0;
};

// Printing from the player prints the whole picture: one-pixel stripes that the screen's size
// cannot hold come out on a page of the picture's own size.
TEST_F(ReducedShow, PrintingFromThePlayerPrintsTheWholePicture) {
  TFrmLumivex& main = MakeByHand();
  const QSize screen = FrmFullscreen->ScreenSize();
  const QSize whole(3 * screen.width(), 3 * screen.height());
  QImage stripes(whole, QImage::Format_RGB32);
  for (int y = 0; y < whole.height(); ++y)
    for (int x = 0; x < whole.width(); ++x) stripes.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
  ASSERT_TRUE(stripes.save(root + "stripes.jpg", "JPEG", 100));
  AddItem(root + "stripes.jpg");
  TFrmPrintPreview* preview = NewFrmPrintPreview(&main);
  main.FrmPrintPreview = preview;
  PagePrinter printer(whole);
  preview->SetPrinter(&printer);
  bool reduced = false, print_waited = false;
  OnceActive([&] {
    WaitForPictures();
    reduced = main.ActivePicture && main.ActivePicture->Reduced();
    // The preview comes up at once; Print waits for the whole picture, read on a worker.
    QTimer::singleShot(0, preview, [&] {
      print_waited = ui_test::WaitUntil([preview] { return preview->isVisible(); }) &&
                     ui_test::WaitUntil([preview] { return preview->BtnPrint->isEnabled(); });
      QTest::mouseClick(preview->BtnPrint, Qt::LeftButton);
    });
    QTest::keyClick(FrmFullscreen, Qt::Key_P, Qt::ControlModifier);
    FrmFullscreen->Close();
  });
  RunShow();
  EXPECT_TRUE(reduced);
  EXPECT_TRUE(print_waited);
  ASSERT_EQ(printer.printed, 1);
  // Along a row in the middle, neighbouring pixels still differ as the stripes do.
  int sharp = 0;
  const int y = whole.height() / 2;
  for (int x = whole.width() / 4; x < 3 * whole.width() / 4; ++x)
    sharp += std::abs(qGray(printer.page.pixel(x, y)) - qGray(printer.page.pixel(x + 1, y))) > 128;
  EXPECT_GT(sharp, whole.width() / 2 * 9 / 10);
}

}  // namespace
