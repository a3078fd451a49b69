#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

#include <signal.h>
#include <sys/resource.h>

#include "slideshow/core/picture_messages.h"
#include "slideshow/ui/print/frm_print_preview.h"
#include "tests/support/ui_test_events.h"

namespace {

// A printer with an A4 page at 600 pixels per inch, printing into a picture in memory.
class FakePrinter : public PreviewPrinter {
 public:
  bool installed() const override { return present; }
  QSize page_size() const override { return QSize(4961, 7016); }
  QPaintDevice* begin_document(const QString& title) override {
    titles << title;
    page = QImage(page_size(), QImage::Format_RGB32);
    page.fill(Qt::white);
    return &page;
  }
  bool end_document() override { return prints; }
  QString name() const override { return "Test printer"; }
  bool choose(QWidget*) override { return ++chosen, true; }

  bool present = true;
  bool prints = true;  // false: the job fails at its end
  QStringList titles;
  QImage page;
  int chosen = 0;
};

// Writes of this process beyond `bytes` fail (SIGXFSZ ignored) while it lives, as they would on
// a full disk.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &ignore, &saved_action_);
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    struct rlimit limited = saved_;
    limited.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limited);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    ::sigaction(SIGXFSZ, &saved_action_, nullptr);
  }

 private:
  struct rlimit saved_ {};
  struct sigaction saved_action_ {};
};

// The window that opens the preview: the built-in texts and one active picture.
class FakeSource : public TPrintSource {
 public:
  QString Translate(const QString&, const QString& builtIn) const override { return builtIn; }
  QString ProgramFolder() const override { return folder; }
  bool ActivePicture(QImage& shown, QString& shownFile) const override {
    shown = picture;
    shownFile = file;
    return true;
  }

  QString folder;
  QImage picture;
  QString file;
};

class PrintPreview : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    saved_home_ = qgetenv("HOME");
    qputenv("HOME", (dir_.path() + "/home").toLocal8Bit());
    QDir().mkpath(dir_.path() + "/home");
    messages_ = picture_messages::set_sink([this](const QString& m) { shown_ << m; });
    auto source = std::make_unique<FakeSource>();
    source->folder = dir_.path() + "/prog/";
    source->picture = QImage(200, 100, QImage::Format_RGB32);
    source->picture.fill(qRgb(255, 0, 0));
    source->file = dir_.path() + "/pics/red.png";
    picture_file_ = source->file;
    preview_ = std::make_unique<TFrmPrintPreview>(nullptr, &system_printer_, std::move(source));
    preview_->SetPrinter(&printer_);
    preview_->setWindowState(Qt::WindowNoState);
    preview_->resize(700, 500);
  }
  void TearDown() override {
    preview_.reset();
    picture_messages::set_sink(messages_);
    qputenv("HOME", saved_home_);
  }

  void Show() {
    preview_->show();
    ui_test::DeliverPendingEvents();
  }
  QImage Preview() const { return preview_->ImgPreview->pixmap().toImage(); }
  // The first number of a measurement label: the printed size in printer pixels.
  static int PrinterPixels(const QLabel* label) {
    return label->text().section(' ', 0, 0).section('\r', 0, 0).toInt();
  }
  static bool IsRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; }
  static bool IsWhite(QRgb c) { return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240; }

  QTemporaryDir dir_;
  QByteArray saved_home_;
  picture_messages::sink messages_;
  QStringList shown_;
  QPrinter system_printer_{QPrinter::HighResolution};
  QString picture_file_;
  std::unique_ptr<TFrmPrintPreview> preview_;
  FakePrinter printer_;
};

TEST_F(PrintPreview, ShowsThePrinterPageAndTheBuiltInTexts) {
  Show();
  EXPECT_EQ(preview_->LblPrinter->text(), "Test printer [4961 * 7016]");
  EXPECT_EQ(preview_->windowTitle(), "Print");
  EXPECT_EQ(preview_->LblMeasurements->text(), "Measurements [DIN-A4]");
  ASSERT_EQ(preview_->CbbAlignment->count(), 5);
  EXPECT_EQ(preview_->CbbAlignment->itemText(4), "bottom right");
  EXPECT_EQ(preview_->CbbAlignment->currentIndex(), 0);
  // A portrait page fits the panel by its height.
  const QImage page = Preview();
  EXPECT_EQ(page.height(), preview_->PnlPreview->height());
  EXPECT_LT(page.width(), page.height());
  // Centred: red in the middle, white in the corners.
  EXPECT_TRUE(IsRed(page.pixel(page.width() / 2, page.height() / 2)));
  EXPECT_TRUE(IsWhite(page.pixel(2, 2)));
  EXPECT_TRUE(IsWhite(page.pixel(page.width() - 3, page.height() - 3)));
}

TEST_F(PrintPreview, AlignmentMovesThePictureAtOnce) {
  Show();
  struct Case {
    int index;
    bool top_left_red, bottom_right_red;
  };
  for (const Case& c : {Case{4, false, true}, Case{1, true, false}, Case{0, false, false}}) {
    preview_->CbbAlignment->setCurrentIndex(c.index);
    emit preview_->CbbAlignment->activated(c.index);
    const QImage page = Preview();
    EXPECT_EQ(IsRed(page.pixel(1, 1)), c.top_left_red) << c.index;
    EXPECT_EQ(IsRed(page.pixel(page.width() - 2, page.height() - 2)), c.bottom_right_red) << c.index;
    EXPECT_EQ(preview_->Alignment(), c.index);
  }
}

TEST_F(PrintPreview, ZoomTextAndMeasurements) {
  Show();
  const int full = PrinterPixels(preview_->LblX);
  EXPECT_GT(full, 0);
  struct Case {
    const char* text;
    int zoom;
  };
  for (const Case& c : {Case{"abc", 100}, Case{"250", 250}, Case{"50", 50}, Case{"", 100}}) {
    preview_->CbbZoom->setEditText(c.text);
    EXPECT_EQ(preview_->Zoom(), c.zoom) << c.text;
  }
  preview_->CbbZoom->setEditText("50");
  EXPECT_NEAR(PrinterPixels(preview_->LblX), full / 2, full / 50 + 2);
  preview_->CbbZoom->setEditText("250");  // outside 1..100: counts as 100
  EXPECT_EQ(PrinterPixels(preview_->LblX), full);
}

TEST_F(PrintPreview, ResizingRendersAgainAtTheNewSize) {
  Show();
  const int before = Preview().height();
  preview_->resize(700, 800);
  ui_test::DeliverPendingEvents();
  EXPECT_GT(Preview().height(), before);
  EXPECT_EQ(Preview().height(), preview_->PnlPreview->height());
  // The Printer button keeps 8 pixels to the right edge, Print stays centred.
  EXPECT_EQ(preview_->BtnPrinter->x() + preview_->BtnPrinter->width() + 8, preview_->PnlPrinter->width());
  EXPECT_EQ(preview_->BtnPrint->x(), preview_->PnlBottom->width() / 2 - preview_->BtnPrint->width() / 2);
}

TEST_F(PrintPreview, PrintUsesTheChosenPlaceAndTheTitle) {
  Show();
  preview_->CbbAlignment->setCurrentIndex(3);  // bottom left
  preview_->BtnPrint->click();
  EXPECT_EQ(preview_->result(), QDialog::Accepted);
  ASSERT_EQ(printer_.titles, QStringList{"Tavrolin - red.png"});
  const QImage& page = printer_.page;
  EXPECT_TRUE(IsRed(page.pixel(5, page.height() - 5)));
  EXPECT_TRUE(IsWhite(page.pixel(page.width() - 5, 5)));
}

TEST_F(PrintPreview, WithoutAPrinterThePreviewStaysEmpty) {
  printer_.present = false;
  preview_->LblPrinter->setText("before");
  Show();
  EXPECT_EQ(preview_->LblPrinter->text(), "before");
  EXPECT_TRUE(preview_->ImgPreview->pixmap().isNull());  // nothing at all, not even a dot
  EXPECT_TRUE(preview_->isVisible());
  // The printer dialog confirmed: the preview is rendered again.
  printer_.present = true;
  preview_->BtnPrinter->click();
  EXPECT_EQ(printer_.chosen, 1);
  EXPECT_EQ(preview_->LblPrinter->text(), "Test printer [4961 * 7016]");
}

TEST_F(PrintPreview, AFailedPrintIsReportedAndThePreviewStaysOpen) {
  printer_.prints = false;
  Show();
  preview_->BtnPrint->click();
  EXPECT_TRUE(preview_->isVisible());
  EXPECT_NE(preview_->result(), QDialog::Accepted);
  EXPECT_EQ(shown_, QStringList{"Could not print '" + picture_file_ + "'"});
  preview_->hide();
}

// "Print to File (PDF)" chosen in the printer dialog: printing works without any print queue,
// and the label names the file.
TEST_F(PrintPreview, AChosenPdfFileIsPrintedWithoutAPrintQueue) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString pdf = dir_.path() + "/out.pdf";
  printer.setOutputFileName(pdf);
  SystemPrinter system(&printer);
  EXPECT_TRUE(system.installed());
  EXPECT_EQ(system.name(), pdf);
  preview_->SetPrinter(&system);
  Show();
  EXPECT_TRUE(preview_->LblPrinter->text().startsWith(pdf + " ["));
  preview_->BtnPrint->click();
  EXPECT_EQ(preview_->result(), QDialog::Accepted);
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.read(5) == "%PDF-");
  EXPECT_TRUE(shown_.isEmpty());
}

// "Print to File (PDF)" into a place that fills up while the file is written (a file-size
// limit, writes beyond it failing as on a full disk): the Print button says so, the preview stays
// open, and neither a cut PDF nor a temporary is left; an earlier PDF of that name stays byte for
// byte. The same printer then prints once there is room.
TEST_F(PrintPreview, PrintingIntoAFullPlaceIsReportedAndLeavesNoCutFile) {
  for (bool earlier : {false, true}) {
    const QString folder = dir_.path() + (earlier ? "/with-earlier" : "/without");
    QDir().mkpath(folder);
    const QString pdf = folder + "/out.pdf";
    if (earlier) {
      QFile file(pdf);
      ASSERT_TRUE(file.open(QIODevice::WriteOnly));
      file.write("earlier PDF");
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    SystemPrinter system(&printer);
    preview_->SetPrinter(&system);
    shown_.clear();
    preview_->setResult(QDialog::Rejected);
    Show();
    {
      const FileSizeLimit full(1000);
      QTest::mouseClick(preview_->BtnPrint, Qt::LeftButton);
    }
    EXPECT_TRUE(preview_->isVisible()) << earlier;
    EXPECT_NE(preview_->result(), QDialog::Accepted) << earlier;
    EXPECT_EQ(shown_.join("|").toStdString(), "Could not print '" + picture_file_.toStdString() + "'");
    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    if (earlier) {
      EXPECT_EQ(left, QStringList{"out.pdf"});
      QFile file(pdf);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly));
      EXPECT_EQ(file.readAll(), "earlier PDF");
    } else {
      EXPECT_TRUE(left.isEmpty()) << left.join(" ").toStdString() << " " << QFileInfo(folder + "/" + left.value(0)).size();
    }
    EXPECT_EQ(printer.outputFileName(), pdf);  // the printer still names the user's file

    shown_.clear();
    QTest::mouseClick(preview_->BtnPrint, Qt::LeftButton);
    EXPECT_EQ(preview_->result(), QDialog::Accepted) << earlier;
    EXPECT_TRUE(shown_.isEmpty());
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5) == "%PDF-");
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"out.pdf"});
    preview_->hide();
    preview_->SetPrinter(&printer_);
  }
}

}  // namespace
