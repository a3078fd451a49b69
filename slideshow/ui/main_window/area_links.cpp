// How the main window answers the areas' small interfaces: one adapter per area, each reading
// the main window's state for the area that asks.
#include <QPrinter>

#include "slideshow/ui/main_window/frm_lumivex.h"
#include "slideshow/ui/print/frm_print_preview.h"
#include "slideshow/ui/viewing/frm_pic_child.h"

namespace {

// The print preview prints the active picture window's picture.
class MainPrintSource : public TPrintSource {
 public:
  explicit MainPrintSource(const TFrmLumivex& main) : main_(main) {}
  QString Translate(const QString& key, const QString& builtIn) const override {
    return main_.Translate(key, builtIn);
  }
  QString ProgramFolder() const override { return main_.ProgramFolder; }
  bool ActivePicture(QImage& picture, QString& file) const override {
    const TFrmPicChild* window = main_.ActivePicture;
    if (window == nullptr) return false;
    picture = window->ImgMain->Picture();
    file = window->PictureFile;
    return true;
  }

 private:
  const TFrmLumivex& main_;
};

}  // namespace

TFrmPrintPreview* NewFrmPrintPreview(TFrmLumivex* main) {
  return new TFrmPrintPreview(main, main->PrdPrint, std::make_unique<MainPrintSource>(*main));
}

void TFrmLumivex::MenPrintClick() {
  TFrmPicChild* window = ActivePicture;
  if (window == nullptr || window->ImgMain->Picture().width() == 0 || FrmPrintPreview == nullptr) return;
  FrmPrintPreview->exec();
}
