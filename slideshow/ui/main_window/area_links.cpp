// How the main window answers the areas' small interfaces: one adapter per area, each reading
// the main window's state for the area that asks, and the makers that hand each area its adapter.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPrinter>
#include <QSignalBlocker>
#include <QThreadPool>
#include <QToolButton>

#include "slideshow/ui/browser/picture_list.h"
#include "slideshow/ui/creators/creators.h"
#include "slideshow/ui/creators/frm_progress.h"
#include "slideshow/ui/main_window/frm_lumivex.h"
#include "slideshow/ui/print/frm_print_preview.h"
#include "slideshow/ui/settings/languages.h"
#include "slideshow/ui/shared/color_panel.h"
#include "slideshow/ui/viewing/frm_fullscreen.h"
#include "slideshow/ui/viewing/frm_pic_child.h"
#include "slideshow/ui/viewing/viewing_host.h"

namespace area_links {

// The print preview prints the active picture window's picture.
class MainPrintSource : public TPrintSource {
 public:
  // Holds the main window by reference, so each answer reads the window's state at the moment the
  // preview asks, not a copy taken when the adapter is made.
  explicit MainPrintSource(const TFrmLumivex& main) : main_(main) {}
  QString Translate(const QString& key, const QString& builtIn) const override {
    return main_.Translate(key, builtIn);
  }
  QString ProgramFolder() const override { return main_.ProgramFolder; }
  // Fills both outputs only when a picture window is active; on false they are left as the caller
  // passed them, so the caller must test the result before reading them.
  bool ActivePicture(QImage& picture, QString& file) const override {
    const TFrmPicChild* window = main_.ActivePicture;
    if (window == nullptr) return false;
    picture = window->ImgMain->Picture();
    file = window->PictureFile;
    return true;
  }
  // Returns an empty function when no window is active or its picture is not reduced, so the
  // caller can test it to learn whether a fuller image exists. The request is copied into the
  // loader now, so the loader reads the same picture even if the active window changes before it
  // runs.
  std::function<QImage()> WholePictureReader() const override {
    const TFrmPicChild* window = main_.ActivePicture;
    if (window == nullptr || !window->Reduced()) return {};
    return [request = window->WholePictureRequest()] { return picture_loading::Load(request).image; };
  }

 private:
  const TFrmLumivex& main_;
};

// The creators read the picture list and both option pages when a creation starts.
class MainCreatorsHost : public TCreatorsHost {
 public:
  explicit MainCreatorsHost(TFrmLumivex& main) : main_(main) {}
  int PictureCount() const override { return main_.Browser->Count(); }
  QString ProgramFolder() const override { return main_.ProgramFolder; }
  // Reads every option once, when a creation asks for it; a change made in the window afterwards
  // does not reach an input that was already taken.
  TCreationInput CreationInput() const override {
    const TFrmLumivex& w = main_;
    TCreationInput in;
    in.pictures = w.Browser->CreationPictures();
    in.time_text = w.CbbTime->currentText();
    in.back_color = w.PnlColor->ColorValue();
    in.play_automatically = w.ChkPlaySlideshow->isChecked();
    in.popup = w.ChkPopUp->isChecked();
    in.loop = w.ChkLoop->isChecked();
    in.hide_pointer = w.ChkHidePointer->isChecked();
    in.loop_music = w.ChkLoopBackMusic->isChecked();
    in.show_product_item = w.ChkTavrolin->isChecked();
    in.music_text = w.LblMedia->text();
    // The player may not exist yet, so the input takes 0 in that case and stays complete.
    in.window_colour = w.FrmFullscreen ? static_cast<int32_t>(w.FrmFullscreen->WindowColor()) : 0;
    in.compress = w.ChkCompress->isChecked();
    in.compress_text = w.CbbCompress->currentText();
    in.limit_size = w.ChkSize->isChecked();
    in.width_text = w.EdtWidth->text();
    in.height_text = w.EdtHeight->text();
    in.keep_aspect_ratio = w.ChkAspectRatio->isChecked();
    in.transparent = w.ChkTransparent->isChecked();
    in.keep_exif = w.ChkKeepEXIF->isChecked();
    in.exif_rotation = w.ChkEXIFRotation->isChecked();
    in.program_folder = w.ProgramFolder;
    in.settings_folder = w.SettingsFolder;
    in.language_text = w.LanguageStore.Text();
    in.swf_hint = w.BtnSWF->toolTip();
    in.avi_hint = w.BtnAVI->toolTip();
    return in;
  }
  bool Unattended() const override { return main_.BatchMode; }
  QString SavingText() const override { return main_.SavingText; }
  QString FileListFilter() const override { return main_.FileListFilter; }
  // A creation's end arrives as a result: its failure never opens a box with a loop of its own.
  void ReportFailure(const QString& text) override { main_.ReportLater(text, true); }
  // Ticks the loop box and then calls its click handler directly, so the rest of the window
  // follows as it would after the user's click.
  void UseLoop() override {
    main_.ChkLoop->setChecked(true);
    main_.ChkLoopClick();
  }

 private:
  TFrmLumivex& main_;
};

// The picture windows track the active one in the main window and report to its status bar.
class MainPictureWindowHost : public TPictureWindowHost {
 public:
  explicit MainPictureWindowHost(TFrmLumivex& main) : main_(main) {}
  QWidget* Window() const override { return &main_; }
  QMdiArea* PictureArea() const override { return main_.MdiArea; }
  TFrmPicChild* ActivePicture() const override { return main_.ActivePicture; }
  void SetActivePicture(TFrmPicChild* window) override { main_.ActivePicture = window; }
  void UpdateStatus(TFrmPicChild* window) override { main_.UpdateStatus(window); }
  void ReportMessage(const QString& text) override { main_.ReportPictureMessage(text); }
  // Clears the status text and lets the browser restore its picture mask, so no stale file name
  // stays on show after a picture fails to load.
  void PictureUnreadable() override {
    main_.PnlFile->setText("No file loaded.");
    main_.Browser->RestorePictureMask();
  }
  void ShowSelectedPictures() override { main_.LisFilesDblClick(); }
  void PointerOverPicture() override { main_.FocusFileList(); }
  TFrmFullscreen* Player() const override { return main_.FrmFullscreen; }

 private:
  TFrmLumivex& main_;
};

// The player moves through the picture list and shows the active picture window's picture. One
// adapter answers all of the player's hosts; a child of the main window, it lives as long as the
// player.
class MainPlayerHost : public QObject,
                       public TPlayerRun,
                       public TPlayerTexts,
                       public TPlayerList,
                       public TPlayerMusic,
                       public TPlayerSaving {
 public:
  // The main window becomes the QObject parent, so this adapter is deleted with it; that is why
  // NewFrmFullscreen can make it with a plain new and keep no pointer.
  explicit MainPlayerHost(TFrmLumivex& main) : QObject(&main), main_(main) {}
  // Hands out this one object five times, converted once to each interface it implements, so the
  // player's five hosts are a single adapter with a single lifetime.
  TPlayerHosts Hosts() { return {this, this, this, this, this}; }

  // The run.
  QWidget* Window() const override { return &main_; }
  bool AllowMultiple() const override { return main_.MenAllowMultiple->isChecked(); }
  void SetAllowMultiple(bool on) override { main_.MenAllowMultiple->setChecked(on); }
  bool PlayingAppended() const override { return main_.PlayingAppended; }
  void CloseWindow() override { main_.close(); }
  void SwitchToEditor() override { main_.SwitchToEditor(); }
  void Print() override { main_.MenPrintClick(); }

  // The texts.
  QString Translate(const QString& key, const QString& builtIn) const override {
    return main_.Translate(key, builtIn);
  }
  // Only the Ctrl and function-key flags are derived from the shortcut's kind; shift and alt are
  // passed as false, and the window's own modifier and key texts are handed on for the text to be
  // built from.
  QString ShortcutText(const TShortcutKey& shortcut) const override {
    const bool ctrl = shortcut.kind == TShortcutKey::Ctrl;
    const bool fKey = shortcut.kind == TShortcutKey::FunctionKey;
    return tavrolin::ShortcutText(ctrl, false, false, fKey, false, main_.ShortcutShift, main_.ShortcutCtrl,
                                  main_.ShortcutAlt, main_.ShortcutF, main_.ShortcutDelete, shortcut.key);
  }
  QString PositionText() const override { return main_.LblOf->text(); }

  // The list.
  TFrmPicChild* ActivePicture() const override { return main_.ActivePicture; }
  int PictureCount() const override { return main_.Browser->Count(); }
  int FirstSelected() const override { return main_.Browser->FirstSelected(); }
  void NextPicture() override { main_.MenNextClick(true); }
  void PreviousPicture() override { main_.MenLastClick(true); }
  // Passes on KeyHandled from the list's key result, while MainBrowserHost::ListKeyDown passes on
  // Acted from the same call; the two hosts read different fields.
  bool ListKey(int key, Qt::KeyboardModifiers shift) override {
    return main_.LisFilesKeyDown(key, shift).KeyHandled;
  }

  // The music.
  QString MusicFile() const override { return main_.LblMedia ? main_.LblMedia->text() : QString(); }
  bool LoopMusic() const override { return main_.ChkLoopBackMusic->isChecked(); }
  TBackgroundMusic* Music() const override { return main_.MdpMedia; }

  // Saving.
  QFileDialog* SaveDialog() const override { return main_.SvdSave; }
  QString ProgramFolder() const override { return main_.ProgramFolder; }
  // Falls back to Qt's global pool when the browser is not yet made; otherwise saving shares the
  // browser's picture threads.
  QThreadPool& Pool() const override {
    return main_.Browser ? main_.Browser->PictureThreads() : *QThreadPool::globalInstance();
  }
  // Passes false where the creators' failure report passes true, and hands on the callback so the
  // player learns when the user has dismissed the message.
  void ReportMessage(const QString& text, std::function<void()> dismissed) override {
    main_.ReportLater(text, false, std::move(dismissed));
  }

 private:
  TFrmLumivex& main_;
};

// The browser takes a new item's values from the slideshow options and tells the window of the
// folder chosen, of new items and of a clicked item's values.
class MainBrowserHost : public TBrowserHost {
 public:
  explicit MainBrowserHost(TFrmLumivex& main) : main_(main) {}
  QWidget* Window() const override { return &main_; }
  int ScaleByDpi(int value) const override { return main_.ScaleByDpi(value); }
  QString DisplayTimeText() const override { return main_.CbbTime->currentText(); }
  uint32_t BackColor() const override { return main_.PnlColor->ColorValue(); }
  QString FileHintFormat() const override { return main_.FileHintFormat; }
  QString ProgramFolder() const override { return main_.ProgramFolder; }
  // Stays false while the rotation box does not exist, so the browser can ask during start-up.
  bool RotateByExif() const override { return main_.ChkEXIFRotation && main_.ChkEXIFRotation->isChecked(); }
  bool Unattended() const override { return main_.BatchMode; }
  void ReportFailure(const QString& text) override { main_.ReportFailure(text); }
  void FolderChosen(const QString& folder) override { main_.AddRecentFolder(folder, true); }
  // Unticks every entry of the arrange-by menu, so after new items arrive no entry is shown as
  // describing the list's order.
  void ItemsAdded() override {
    for (QAction* a : main_.PopArrangeBy->actions()) a->setChecked(false);
  }
  void ShowItemValues(const QString& displayTime, uint32_t backColor) override {
    // Showing the item's values is no change of them: the boxes' change handlers stay quiet.
    const QSignalBlocker block(main_.CbbIndTime);
    main_.CbbIndTime->setEditText(displayTime);
    main_.PnlIndColor->SetColorValue(backColor);
  }
  void ShowSelectedPictures() override { main_.LisFilesDblClick(); }
  // Passes on Acted, the other field of the result that MainPlayerHost::ListKey reads as
  // KeyHandled.
  bool ListKeyDown(int key, Qt::KeyboardModifiers shift) override { return main_.LisFilesKeyDown(key, shift).Acted; }
  void ShowListMenu(const QPoint& globalPos) override { main_.PopFiles->popup(globalPos); }

 private:
  TFrmLumivex& main_;
};

}  // namespace area_links

// The browser takes ownership of its host through the unique_ptr; its thumbnail size is 100 by 80
// passed through ScaleByDpi, so it follows the screen's scale.
TPictureList* NewPictureList(TFrmLumivex* main) {
  return new TPictureList(main, std::make_unique<area_links::MainBrowserHost>(*main), main->PnlBrowserTop,
                          main->PnlList, main->CbbFolder, QSize(main->ScaleByDpi(100), main->ScaleByDpi(80)));
}

std::unique_ptr<TPictureWindowHost> NewPictureWindowHost(TFrmLumivex* main) {
  return std::make_unique<area_links::MainPictureWindowHost>(*main);
}

// The player host made here is owned by the main window as its QObject parent, so the pointers in
// the player's host set stay valid as long as that window lives.
TFrmFullscreen* NewFrmFullscreen(TFrmLumivex* main) {
  return new TFrmFullscreen(main, (new area_links::MainPlayerHost(*main))->Hosts());
}

// The save dialog and the progress window are passed as getters that are called on each use, so
// the creators find whatever FrmProgress holds at that time, even one made after this call.
TCreators* NewCreators(TFrmLumivex* main) {
  return new TCreators(
      main, std::make_unique<area_links::MainCreatorsHost>(*main), [main] { return main->SvdSave.get(); },
      [main] { return main->FrmProgress; });
}

TFrmProgress* NewFrmProgress(TFrmLumivex* main) {
  return new TFrmProgress(main, [main](int value) { return main->ScaleByDpi(value); });
}

TFrmPrintPreview* NewFrmPrintPreview(TFrmLumivex* main) {
  auto* preview = new TFrmPrintPreview(
      main, [main] { return main->PrdPrint.get(); }, std::make_unique<area_links::MainPrintSource>(*main));
  // Made after the start: the place the settings keep for it applies now.
  if (main->SettingsRead) main->PlacePrintPreview(preview);
  return preview;
}

// Gives FrmPrintPreview and FrmInfo a maker that builds each through its New function; the lambdas
// capture the main window pointer, which must outlive both holders.
void MakeOnUse(TFrmLumivex* main) {
  main->FrmPrintPreview.SetMaker([main] { return NewFrmPrintPreview(main); });
  main->FrmInfo.SetMaker([main] { return NewFrmInfo(main); });
}
