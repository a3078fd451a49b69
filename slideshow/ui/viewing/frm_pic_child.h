// A picture window: one child window of the main window's MDI area showing one picture, at its
// own size or fitted to the window.
#pragma once

#include <QImage>
#include <QLabel>
#include <QMdiSubWindow>
#include <QString>

#include <atomic>
#include <memory>

#include "slideshow/ui/shared/main_font.h"
#include "slideshow/ui/viewing/picture_loading.h"

class QFont;
class QScrollArea;
class QThreadPool;
class TPictureWindowHost;

// The image control: shows its picture at its own size while automatic sizing is on, stretched
// to the size it is given otherwise.
class TPictureImage : public QLabel {
 public:
  explicit TPictureImage(QWidget* parent);
  void SetPicture(const QImage& picture);
  const QImage& Picture() const { return picture_; }
  bool AutoSize() const { return auto_size_; }
  // Automatic sizing on: the control takes the picture's size.
  void SetAutoSize();
  // Automatic sizing off: the picture is stretched to width x height.
  void StretchTo(int width, int height);

 private:
  QImage picture_;
  bool auto_size_ = true;
};

class TFrmPicChild : public QMdiSubWindow {
 public:
  explicit TFrmPicChild(TPictureWindowHost* host);
  ~TFrmPicChild() override;

  QScrollArea* Scroller = nullptr;
  TPictureImage* ImgMain = nullptr;
  // Full path of the picture shown; empty until one is shown.
  QString PictureFile;
  // The name the picture is known by (the caption and the player's menu): the file's name, or
  // for a picture taken out of a slideshow the name stored in the show.
  QString PictureName;

  // The size of the area the picture is shown in.
  QSize ClientSize() const;
  // Takes the font's family, pitch and size when they differ from the window's.
  void ApplyMainFont(const QFont& font);
  void FormPointerMove();
  // View > No zoom/page: a picture stretched to the window goes back to its own size; one at
  // its own size is fitted into the window.
  void ToggleFit();
  // Reads the picture on the pool's threads; the window takes it on the user-interface thread
  // when it arrives. A newer request drops every older one: an older picture that is still
  // waiting is never read, one that arrives late is thrown away.
  void LoadPicture(const picture_loading::Request& request, QThreadPool& pool);
  // Whether a requested picture has not arrived yet.
  bool Loading() const { return arrived_ != latest_->load(); }
  // Whether the picture shown was read reduced for a show's screen; its whole size then.
  bool Reduced() const { return reduced_; }
  QSize WholeSize() const { return reduced_ ? whole_size_ : ImgMain->Picture().size(); }
  // The request that reads the picture shown in full (saving, printing, the end of a show).
  picture_loading::Request WholePictureRequest() const;

 protected:
  void showEvent(QShowEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void Activated();
  // Another picture window becomes the active one when this one goes.
  void HandOverActive();
  void PictureArrived(quint64 ticket, const picture_loading::Result& result);
  TPictureWindowHost* host_;
  // The newest load request (shared with the workers, which skip a request already overtaken)
  // and the newest one that has arrived.
  std::shared_ptr<std::atomic<quint64>> latest_ = std::make_shared<std::atomic<quint64>>(0);
  quint64 arrived_ = 0;
  // The newest request, and what the picture that arrived for it is.
  picture_loading::Request request_;
  bool reduced_ = false;
  QSize whole_size_;
  // A private copy taken out of a slideshow and read reduced: kept while its picture is shown,
  // so the whole picture can be read again.
  QString kept_copy_;
  void DropKeptCopy(const QString& unless = QString());
};
