/*
 * Previews a picture as it will lie on a printed page and prints it, either to a system printer or
 * to a PDF file the user chose in the print dialog. SystemPrinter fetches its QPrinter through a
 * function at every step. When the output is a chosen file, it points the writer at a temporary
 * beside that file and puts the temporary in place only after the PDF reads as whole. The dialog
 * reads the full picture on a pool thread while it is open, and renders the preview again on each
 * resize, alignment or zoom change. Print uses the full picture when it has arrived and the shown
 * one otherwise.
 */
#include "slideshow/ui/print/frm_print_preview.h"

#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinterInfo>
#include <QPointer>
#include <QPushButton>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

#include <fcntl.h>
#include <unistd.h>

#include "slideshow/core/native_file_name.h"
#include "slideshow/core/picture.h"
#include "slideshow/core/picture_messages.h"
#include "slideshow/ui/print/whole_pdf.h"

// ---- The system's printer ----------------------------------------------------------------------

namespace {

// The file the user chose in the printer dialog ("Print to File (PDF)"); empty for a printer.
QString ChosenFile(const QPrinter* printer) {
  // The print dialog's print-to-file choice sets the PDF format with a file name. A printer queue
  // has another format, and then the result is empty.
  return printer->outputFormat() == QPrinter::PdfFormat ? printer->outputFileName() : QString();
}

}  // namespace

// A file chosen as the output needs no print queue.
bool SystemPrinter::installed() const {
  // It counts as installed when a file is chosen, or when the system lists at least one printer.
  return !ChosenFile(printer_()).isEmpty() || !QPrinterInfo::availablePrinterNames().isEmpty();
}

QSize SystemPrinter::page_size() const {
  // This is the printable area inside the margins, measured in the printer's own dots at its
  // current resolution.
  return printer_()->pageLayout().paintRectPixels(printer_()->resolution()).size();
}

// The QPrinter is not held here. Each step calls printer_ and uses the printer it returns at that
// moment.
SystemPrinter::SystemPrinter(std::function<QPrinter*()> printer) : printer_(std::move(printer)) {}

SystemPrinter::~SystemPrinter() { CloseWriterFile(); }

// Returns the device to paint on, or nullptr when the temporary for a chosen file cannot be
// prepared.
QPaintDevice* SystemPrinter::begin_document(const QString& title) {
  printer_()->setDocName(title);
  chosen_ = ChosenFile(printer_());
  // Anything left from an earlier document is dropped first: its descriptor is closed, and the
  // temporary is released by resetting file_.
  CloseWriterFile();
  file_.reset();
  if (chosen_.isEmpty()) return printer_();
  // The writer gets a name of its own beside the chosen file (ending in ".pdf", which keeps the
  // printer writing a PDF); the chosen name comes back when the document ends.
  file_ = std::make_unique<slideshow::ReplacingFile>();
  if (!file_->open(native_file_name::Bytes(chosen_), ".pdf") || !file_->close_for_writer()) {
    file_.reset();
    return nullptr;
  }
  const QString temp = native_file_name::Decode(QByteArray::fromStdString(file_->temp_path()));
  QString writer_name = temp;
  // Qt's file classes cannot open a name kept as 8-bit bytes (a folder named in an older code
  // page): the printer then writes through a descriptor of the temporary opened here.
  if (native_file_name::HoldsRawBytes(temp)) {
    // The descriptor stays open in writer_fd_ until end_document, the next begin_document or the
    // destructor.
    writer_fd_ = ::open(file_->temp_path().c_str(), O_WRONLY | O_CLOEXEC);
    if (writer_fd_ < 0) {
      file_.reset();
      return nullptr;
    }
    // The printer gets a plain ASCII name that Qt can open. A descriptor of 7, for example, gives
    // "/proc/self/fd/7".
    writer_name = QStringLiteral("/proc/self/fd/%1").arg(writer_fd_);
  }
  printer_()->setOutputFileName(writer_name);
  return printer_();
}

bool SystemPrinter::end_document() {
  const bool printed = printer_()->printerState() != QPrinter::Error;
  CloseWriterFile();
  // When printing to a queue, the result rests only on the printer's state.
  if (!file_) return printed;
  // The user's own name is restored on the printer, because ChosenFile reads it back. Otherwise
  // name() and the next document would see the temporary.
  printer_()->setOutputFileName(chosen_);
  const QString written = native_file_name::Decode(QByteArray::fromStdString(file_->temp_path()));
  // The PDF writer reports no failed write: the file itself shows whether it is whole.
  const bool whole = printed && whole_pdf::IsWholePdfFile(written) && file_->commit();
  file_.reset();  // removes the temporary when it was not put in place
  return whole;
}

void SystemPrinter::CloseWriterFile() {
  // Setting -1 marks that no descriptor is open, so repeated calls never close the same descriptor
  // twice.
  if (writer_fd_ >= 0) ::close(writer_fd_);
  writer_fd_ = -1;
}

QString SystemPrinter::name() const {
  const QString file = ChosenFile(printer_());
  return file.isEmpty() ? printer_()->printerName() : file;
}

bool SystemPrinter::choose(QWidget* parent) {
  // The dialog edits the current QPrinter directly. The return value is true only when the user
  // accepts.
  QPrintDialog dialog(printer_(), parent);
  return dialog.exec() == QDialog::Accepted;
}

// ---- The form --------------------------------------------------------------------------------

namespace {

QWidget* WhitePanel(QWidget* parent, const char* name) {
  auto* panel = new QWidget(parent);
  panel->setObjectName(name);
  // Auto-fill paints the panel with its Window color, which is set to white here.
  panel->setAutoFillBackground(true);
  QPalette p = panel->palette();
  p.setColor(QPalette::Window, Qt::white);
  panel->setPalette(p);
  return panel;
}

template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

}  // namespace

TFrmPrintPreview::TFrmPrintPreview(QWidget* owner, std::function<QPrinter*()> printer,
                                   std::unique_ptr<TPrintSource> source)
    : QDialog(owner), source_(std::move(source)) {
  setObjectName("FrmPrintPreview");
  setWindowFlags(Qt::Dialog | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint |
                 Qt::WindowCloseButtonHint);
  // This is the normal, non-maximized place. The dialog is then maximized at the end of the
  // constructor.
  setGeometry(176, 119, 470, 431);
  setMinimumSize(400, 300);
  // This fixed 12-pixel font stays until FormShow hands the owner's font to ApplyMainFont.
  QFont font("MS Sans Serif");
  font.setPixelSize(12);
  setFont(font);

  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);

  PnlPrinter = WhitePanel(this, "PnlPrinter");
  PnlPrinter->setFixedHeight(41);
  LblPrinter = Named(new QLabel(PnlPrinter), "LblPrinter");
  LblPrinter->move(8, 12);
  BtnPrinter = Named(new QPushButton("Printer", PnlPrinter), "BtnPrinter");
  BtnPrinter->setGeometry(341, 8, 113, 25);
  outer->addWidget(PnlPrinter);

  PnlMain = Named(new QWidget(this), "PnlMain");
  auto* middle = new QHBoxLayout(PnlMain);
  middle->setContentsMargins(0, 0, 0, 0);
  middle->setSpacing(0);
  PnlPreview = Named(new QWidget(PnlMain), "PnlPreview");
  auto* previewLayout = new QVBoxLayout(PnlPreview);
  previewLayout->setContentsMargins(0, 0, 0, 0);
  ImgPreview = Named(new QLabel(PnlPreview), "ImgPreview");
  ImgPreview->setAlignment(Qt::AlignCenter);
  ImgPreview->setMinimumSize(1, 1);
  // Ignored size policies keep the pixmap from setting the dialog's size. The layout alone decides
  // the preview area.
  ImgPreview->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
  previewLayout->addWidget(ImgPreview);
  middle->addWidget(PnlPreview, 1);

  PnlOptions = WhitePanel(PnlMain, "PnlOptions");
  PnlOptions->setFixedWidth(157);
  LblAlignment = Named(new QLabel("Alignment", PnlOptions), "LblAlignment");
  LblAlignment->move(8, 5);
  CbbAlignment = Named(new QComboBox(PnlOptions), "CbbAlignment");
  CbbAlignment->setGeometry(11, 24, 137, 21);
  LblZoom = Named(new QLabel("Zoom", PnlOptions), "LblZoom");
  LblZoom->move(14, 55);
  CbbZoom = Named(new QComboBox(PnlOptions), "CbbZoom");
  CbbZoom->setEditable(true);
  CbbZoom->addItems({"10", "25", "50", "75", "100"});
  CbbZoom->setEditText("100");
  CbbZoom->setGeometry(11, 72, 137, 21);
  LblMeasurements = Named(new QLabel("Measurements", PnlOptions), "LblMeasurements");
  LblMeasurements->move(7, 109);
  LblWidth = Named(new QLabel(PnlOptions), "LblWidth");
  LblWidth->move(7, 129);
  LblX = Named(new QLabel(PnlOptions), "LblX");
  LblX->setGeometry(7, 149, 137, 63);
  LblX->setWordWrap(true);
  LblX->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  LblHeight = Named(new QLabel(PnlOptions), "LblHeight");
  LblHeight->move(7, 220);
  LblY = Named(new QLabel(PnlOptions), "LblY");
  LblY->setGeometry(7, 235, 137, 64);
  LblY->setWordWrap(true);
  LblY->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  middle->addWidget(PnlOptions);
  outer->addWidget(PnlMain, 1);

  PnlBottom = Named(new QWidget(this), "PnlBottom");
  PnlBottom->setFixedHeight(40);
  BtnPrint = Named(new QPushButton("Print", PnlBottom), "BtnPrint");
  BtnPrint->setGeometry(187, 10, 80, 25);
  BtnPrint->setDefault(true);
  outer->addWidget(PnlBottom);

  // activated is emitted only for a user's choice, not for setCurrentIndex, so refilling the box
  // does not render.
  connect(CbbAlignment, QOverload<int>::of(&QComboBox::activated), this, [this] { FormResize(); });
  // Each typed character of the zoom renders the preview again.
  connect(CbbZoom, &QComboBox::editTextChanged, this, [this] { FormResize(); });
  connect(CbbZoom, QOverload<int>::of(&QComboBox::activated), this, [this] { FormResize(); });
  connect(BtnPrinter, &QPushButton::clicked, this, [this] { BtnPrinterClick(); });
  connect(BtnPrint, &QPushButton::clicked, this, [this] { BtnPrintClick(); });

  system_printer_ = std::make_unique<SystemPrinter>(std::move(printer));
  // The dialog owns the system printer. Rendering and printing reach it through printer_.
  printer_ = system_printer_.get();
  // The preview stays empty until a page is rendered; the first alignment is chosen.
  ImgPreview->clear();
  ApplyPreviewCaptions();
  CbbAlignment->setCurrentIndex(0);
  // FormResize returns at once while RestoringPlace is set. It is cleared here, once every widget
  // and the printer exist.
  RestoringPlace = false;
  setWindowState(Qt::WindowMaximized);
}

TFrmPrintPreview::~TFrmPrintPreview() = default;

// An empty box gives index -1, for instance between the clear and the refill in FormShow. That
// becomes 0, which is "center".
int TFrmPrintPreview::Alignment() const { return std::max(0, CbbAlignment->currentIndex()); }

int TFrmPrintPreview::Zoom() const {
  bool ok = false;
  // The text is parsed in the C locale: "75" gives 75, and empty or non-numeric text gives 100.
  const int zoom = QLocale::c().toInt(CbbZoom->currentText(), &ok);
  return ok ? zoom : 100;
}

// Five alignment items are appended on each call, so the box has to be empty beforehand. The
// constructor calls this on a new box, and FormShow clears the box first.
void TFrmPrintPreview::ApplyPreviewCaptions() {
  const auto T = [this](const char* key, const char* text) {
    return source_->Translate(QString::fromLatin1(key), QString::fromLatin1(text));
  };
  BtnPrinter->setText(T("FrmPrint.BtnPrinter", "Printer"));
  BtnPrint->setText(T("FrmPrint.BtnPrint", "Print"));
  // The window title follows the Print button's translated text.
  setWindowTitle(BtnPrint->text());
  LblAlignment->setText(T("FrmPrint.LblAlignment", "Alignment"));
  LblMeasurements->setText(T("FrmPrint.LblMeasurements", "Measurements [DIN-A4]"));
  LblMeasurements->adjustSize();
  LblWidth->setText(T("FrmPrint.LblWidth", "Width: ~"));
  LblWidth->adjustSize();
  LblHeight->setText(T("FrmPrint.LblHeight", "Height: ~"));
  LblHeight->adjustSize();
  LblAlignment->adjustSize();
  CbbAlignment->addItem(T("FrmPrint.CbbAlignment1", "center"));
  CbbAlignment->addItem(T("FrmPrint.CbbAlignment2", "top left"));
  CbbAlignment->addItem(T("FrmPrint.CbbAlignment3", "top right"));
  CbbAlignment->addItem(T("FrmPrint.CbbAlignment4", "bottom left"));
  CbbAlignment->addItem(T("FrmPrint.CbbAlignment5", "bottom right"));
}

// Only family, pitch and size come from the owner's font. The other attributes stay as in the
// dialog's own font. An equal font returns early, so no font change reaches the widgets.
void TFrmPrintPreview::ApplyMainFont(const QFont& font) {
  const QFont own = this->font();
  if (own.family() == font.family() && own.pointSizeF() == font.pointSizeF() &&
      own.pixelSize() == font.pixelSize())
    return;
  QFont taken = own;
  taken.setFamily(font.family());
  taken.setFixedPitch(font.fixedPitch());
  // A pixel size is preferred when the owner sets one. For example, an owner with a 10-point font
  // and no pixel size turns the 12-pixel font into 10 points.
  if (font.pixelSize() > 0)
    taken.setPixelSize(font.pixelSize());
  else
    taken.setPointSizeF(font.pointSizeF());
  setFont(taken);
}

void TFrmPrintPreview::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  FormShow();
}

void TFrmPrintPreview::hideEvent(QHideEvent* event) {
  // The whole picture is held only while the preview is open.
  whole_ = QImage();
  // Raising the ticket makes a read still running drop its result when it finishes.
  ++*whole_ticket_;
  QDialog::hideEvent(event);
}

void TFrmPrintPreview::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  FormResize();
}

void TFrmPrintPreview::ReadWholePicture() {
  whole_ = QImage();
  // Each read takes a new ticket, and only the read holding the current ticket may store its
  // picture.
  const int ticket = ++*whole_ticket_;
  const std::function<QImage()> reader = source_->WholePictureReader();
  // Print waits while a read runs. Without a reader it stays enabled and prints the shown picture.
  BtnPrint->setEnabled(!reader);
  if (!reader) return;
  QPointer<TFrmPrintPreview> self(this);
  QThreadPool::globalInstance()->start([self, reader, ticket] {
    const QImage whole = reader();
    // The result is queued to qApp's thread, so whole_ and the button are only touched there.
    QMetaObject::invokeMethod(
        qApp,
        [self, whole, ticket] {
          // A null QPointer means the dialog was deleted. A changed ticket means it was hidden or
          // another read started.
          if (!self || *self->whole_ticket_ != ticket) return;
          // A picture that can no longer be read whole is printed as shown.
          self->whole_ = whole;
          self->BtnPrint->setEnabled(true);
        },
        Qt::QueuedConnection);
  });
}

// The full read starts first so it runs while the captions are refilled and the page is drawn.
void TFrmPrintPreview::FormShow() {
  ReadWholePicture();
  if (parentWidget()) ApplyMainFont(parentWidget()->font());
  CbbAlignment->clear();
  ApplyPreviewCaptions();
  CbbAlignment->setCurrentIndex(0);
  FormResize();
  RenderPreview();
}

void TFrmPrintPreview::FormResize() {
  if (RestoringPlace) return;
  RenderPreview();
  // The Printer button is kept 8 pixels from the top panel's right edge. The Print button is
  // centered: on a 470-pixel-wide bottom panel an 80-pixel button lands at 235 − 40 = 195.
  BtnPrinter->move(PnlPrinter->width() - BtnPrinter->width() - 8, BtnPrinter->y());
  BtnPrint->move(PnlBottom->width() / 2 - BtnPrint->width() / 2, BtnPrint->y());
}

void TFrmPrintPreview::BtnPrinterClick() {
  // The page is redrawn only when a printer or file was accepted, since its page size may have
  // changed.
  if (printer_->choose(this)) RenderPreview();
}

void TFrmPrintPreview::RenderPreview() {
  class_picture holder(source_->ProgramFolder());
  QImage picture;
  QString file;
  // With no active picture or no printer the label and preview keep their earlier contents.
  if (!source_->ActivePicture(picture, file) || !printer_->installed()) return;
  const QSize page = printer_->page_size();
  LblPrinter->setText(printer_->name() + " [" + QString::number(page.width()) + " * " +
                      QString::number(page.height()) + "]");
  LblPrinter->adjustSize();
  holder.take_graphic(picture);
  QString height_text, width_text;
  // The preview is drawn for the preview panel's current size and fills in the width and height
  // texts shown at the side.
  if (holder.render_print_preview(Zoom(), Alignment(), &height_text, &width_text, PnlPreview->height(),
                                  PnlPreview->width(), *printer_)) {
    LblX->setText(width_text);
    LblY->setText(height_text);
    QImage preview;
    holder.copy_to_bitmap(preview);
    ImgPreview->setPixmap(QPixmap::fromImage(preview));
  } else {
    // Closed once the current event is over (this may run inside the show or a resize).
    QTimer::singleShot(0, this, [this] { reject(); });
  }
}

void TFrmPrintPreview::BtnPrintClick() {
  QImage picture;
  QString file;
  if (!source_->ActivePicture(picture, file)) {
    reject();
    return;
  }
  // The full picture replaces the shown one once it has arrived.
  if (!whole_.isNull()) picture = whole_;
  class_picture holder(source_->ProgramFolder());
  holder.take_graphic(picture);
  // The document is named after the picture's file name, e.g. "Tavrolin - beach.jpg".
  const int printed = holder.print_picture(Zoom(), Alignment(), "Tavrolin - " + QFileInfo(file).fileName(), *printer_);
  if (printed != 1) {
    // Nothing went to a printer: said so, and the preview stays open for another choice.
    picture_messages::show("Could not print '" + file + "'");
    return;
  }
  accept();
}
