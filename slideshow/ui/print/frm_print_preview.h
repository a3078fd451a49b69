// The print preview: how the active picture window's picture lies on the printer's page, with a
// choice of alignment and zoom, the printed size, the printer choice and the Print button.
// Opened modally by the main window's print command; made once at start and kept. It knows the
// main window only through TPrintSource.
#pragma once

#include <QDialog>
#include <QPrinter>
#include <QString>

#include <functional>
#include <memory>

#include "slideshow/core/picture_print.h"
#include "slideshow/core/replacing_file.h"

class QComboBox;
class QFont;
class QLabel;
class QPushButton;
class QWidget;

// What the preview takes from the window that opens it.
class TPrintSource {
 public:
  virtual ~TPrintSource() = default;
  // The caption for key in the language in use; builtIn without one.
  virtual QString Translate(const QString& key, const QString& builtIn) const = 0;
  // The folder of the program and its picture library (ends with "/").
  virtual QString ProgramFolder() const = 0;
  // The active picture window's picture and file; false when no picture window is active.
  virtual bool ActivePicture(QImage& picture, QString& file) const = 0;
  // When the picture shown is reduced (a show reads its pictures for the screen): what reads it
  // whole, run on a worker thread, for printing. Empty when the picture shown is whole.
  virtual std::function<QImage()> WholePictureReader() const { return {}; }
};

// The printer as the preview needs it: the picture holder's printer and the printer's name.
class PreviewPrinter : public picture_printer {
 public:
  virtual QString name() const = 0;
  // Runs the system's printer dialog; true when the user confirmed it.
  virtual bool choose(QWidget* parent) = 0;
};

// The system's printer (the main window's printer object). A file chosen as the output ("Print
// to File (PDF)") is written whole to a temporary beside it, checked and renamed over it: a
// failure (a full disk) keeps an earlier file of that name and leaves nothing cut.
class SystemPrinter : public PreviewPrinter {
 public:
  // The printer is asked for when first needed (making one costs the program's start).
  explicit SystemPrinter(std::function<QPrinter*()> printer);
  explicit SystemPrinter(QPrinter* printer) : SystemPrinter([printer] { return printer; }) {}
  ~SystemPrinter() override;
  bool installed() const override;
  QSize page_size() const override;
  QPaintDevice* begin_document(const QString& title) override;
  bool end_document() override;
  QString name() const override;
  bool choose(QWidget* parent) override;

 private:
  void CloseWriterFile();

  std::function<QPrinter*()> printer_;
  std::unique_ptr<slideshow::ReplacingFile> file_;  // while a document goes to a chosen file
  QString chosen_;                                   // that file
  int writer_fd_ = -1;                               // the printer's way to it, when needed
};

class TFrmPrintPreview : public QDialog {
 public:
  // owner: the main window, whose font the preview takes when shown; printer: the system's.
  TFrmPrintPreview(QWidget* owner, std::function<QPrinter*()> printer, std::unique_ptr<TPrintSource> source);
  TFrmPrintPreview(QWidget* owner, QPrinter* printer, std::unique_ptr<TPrintSource> source)
      : TFrmPrintPreview(owner, [printer] { return printer; }, std::move(source)) {}
  ~TFrmPrintPreview() override;

  QWidget* PnlPrinter = nullptr;
  QLabel* LblPrinter = nullptr;
  QPushButton* BtnPrinter = nullptr;
  QWidget* PnlMain = nullptr;
  QWidget* PnlPreview = nullptr;
  QLabel* ImgPreview = nullptr;
  QWidget* PnlOptions = nullptr;
  QLabel* LblAlignment = nullptr;
  QComboBox* CbbAlignment = nullptr;
  QLabel* LblZoom = nullptr;
  QComboBox* CbbZoom = nullptr;
  QLabel* LblMeasurements = nullptr;
  QLabel* LblWidth = nullptr;
  QLabel* LblX = nullptr;
  QLabel* LblHeight = nullptr;
  QLabel* LblY = nullptr;
  QWidget* PnlBottom = nullptr;
  QPushButton* BtnPrint = nullptr;
  // Set while the settings restore the window's place; resizing then renders nothing.
  bool RestoringPlace = false;

  void FormShow();
  void FormResize();
  void BtnPrinterClick();
  void BtnPrintClick();
  void RenderPreview();
  void ApplyPreviewCaptions();
  void ApplyMainFont(const QFont& font);
  // The alignment code (the chosen item's index) and the zoom (100 when not a whole number).
  int Alignment() const;
  int Zoom() const;
  // The printer used; the system's by default (tests lend one of their own).
  void SetPrinter(PreviewPrinter* printer) { printer_ = printer; }

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  // The whole picture for printing, read on a worker while the preview is open; Print waits for
  // it. A newer showing drops an older read.
  void ReadWholePicture();
  QImage whole_;
  std::shared_ptr<int> whole_ticket_ = std::make_shared<int>(0);
  std::unique_ptr<TPrintSource> source_;
  std::unique_ptr<SystemPrinter> system_printer_;
  PreviewPrinter* printer_ = nullptr;
};
