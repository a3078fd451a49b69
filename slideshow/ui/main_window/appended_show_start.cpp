// The main window's start with the slideshow appended to its executable: the reading of the show
// (the viewing area's appended_show takes its pictures and music out), its options applied to
// the window and the player, and its start-up play.
#include <QCheckBox>
#include <QCoreApplication>
#include <QTimer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QStringDecoder>

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>

#include "slideshow/core/executable_layout.h"
#include "slideshow/core/native_file_name.h"
#include "slideshow/core/slideshow_rows.h"
#include "slideshow/ui/viewing/appended_show.h"
#include "slideshow/ui/viewing/frm_fullscreen.h"
#include "slideshow/ui/browser/picture_list.h"
#include "slideshow/ui/main_window/frm_lumivex.h"

// ---- Reading ---------------------------------------------------------------------------------

void TFrmLumivex::LoadAppendedSlideshow() {
  // The file is named by its own bytes throughout: a program in a folder named in an 8-bit code
  // page finds its show too.
  const QString path =
      ShowExecutablePath.isEmpty()
          ? native_file_name::Decode(QByteArray::fromStdString(slideshow::running_executable_path()))
          : ShowExecutablePath;
  PlayingAppended = false;
  Browser->SetSkipFolderChange(false);
  slideshow::SlideshowSpan span;
  const slideshow::AppendedState layout = slideshow::read_layout(native_file_name::Bytes(path), span);
  // OwnSize is kept as the show's reader finds it; the creations do not read it back, their
  // writer finds the own length of the program it copies itself (ExecutableWriter::begin).
  OwnSize = static_cast<int32_t>(native_file_name::Stat(path).size);
  if (layout == slideshow::AppendedState::present) OwnSize = static_cast<int32_t>(span.program_length);
  if (layout != slideshow::AppendedState::present) return;
  // LoadingText ("Please stand by... loading") is shown in no progress window: the reading runs
  // during the start-up, before any window is on the screen and before the event loop runs, so
  // such a window could never be painted. The player comes up as soon as the reading ends; the
  // text stays translated for the language files that carry it.
  Slideshow.clear();
  slideshow::load_appended_slideshow(native_file_name::Bytes(path), Slideshow);

  const slideshow::ShowSettings settings = slideshow::read_show_settings(Slideshow);
  if (FrmFullscreen) {
    FrmFullscreen->SetWindowColor(static_cast<uint32_t>(settings.window_colour));
    FrmFullscreen->SetDisplayTime(settings.timer_interval);
  }
  if (ChkLoopBackMusic->isChecked() != settings.loop_music) {
    ChkLoopBackMusic->setChecked(settings.loop_music);
    ChkLoopClick();
  }
  if (ChkHidePointer->isChecked() != settings.hide_pointer) {
    ChkHidePointer->setChecked(settings.hide_pointer);
    ChkHidePointerClick();
  }
  // The show's own options, handed over after the boxes' handlers: the music box's handler copies
  // the loop box, and the show's loop value stands.
  ChangePlayerOptions([&settings](TPlayerOptions& o) {
    o.PopupEnabled = settings.popup;
    o.LoopShow = settings.loop;
    o.PlayAutomatically = settings.play_automatically;
    o.ProductItem = settings.show_product_item;
  });

  const std::string language = slideshow::show_language_text(Slideshow);
  if (!language.empty())
    LanguageStore.LoadText(language);
  else
    LanguageStore.Clear();
  ApplyLanguage(QString(), QString(), 0);

  const QString music = appended_show::TakeOutMusic(Slideshow);
  if (!music.isEmpty()) {
    MusicTempFile = music;
    LblMedia->setText(MusicTempFile);
  }
  Browser->SetSkipFolderChange(true);
  PlayingAppended = true;
}

void TFrmLumivex::PlayAppendedSlideshow() {
  MenLanguage->menuAction()->setVisible(false);
  BtnClearClick();
  std::vector<TPictureList::ShowPicture> pictures;
  for (int row = slideshow::kFirstPictureRow; row < Slideshow.row_count(); ++row)
    pictures.push_back({appended_show::StoredNameText(Slideshow.cell_text(0, row)),
                        QString::fromStdString(Slideshow.cell_text(2, row)),
                        QString::fromStdString(Slideshow.cell_text(3, row)), row});
  Browser->AppendShowPictures(pictures);
  MenSlideshowClick();
  // A show that never opened its player (a table without picture rows) would otherwise go on
  // with no window at all, and nothing for the user to end it with: the editor takes over, as
  // after the player's product item.
  if (PlayingAppended && !Closed() && FrmFullscreen) FrmFullscreen->SwitchToEditor();
}
