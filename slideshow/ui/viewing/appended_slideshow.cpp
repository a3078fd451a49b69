// The slideshow appended to an executable: the reader that finds it at start, its start-up play,
// and the pictures and music taken out of it.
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
#include "slideshow/core/slideshow_rows.h"
#include "slideshow/ui/viewing/frm_fullscreen.h"
#include "slideshow/ui/main_window/frm_lumivex.h"

namespace {

// Item data role holding the slideshow table row of an item taken from an appended slideshow:
// the row stays right when items before it leave the list.
constexpr int kShowRowRole = Qt::UserRole + 100;

std::string FileSystemName(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString FromFileSystem(const std::string& name) { return QFile::decodeName(name.c_str()); }

// The private folder of the run (mode 0700) that pictures and music taken out of the appended
// slideshow are written to. It goes at the end of the run with all it holds, whatever the names
// in it: the removal works on the bytes of the names, not on their decoded text.
class PrivateFolder {
 public:
  PrivateFolder() {
    std::string pattern = FileSystemName(QDir::temp().filePath("tavrolin-show-XXXXXX"));
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  ~PrivateFolder() {
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The name a file taken out of the show is written under: base (the table row's number for a
// picture) with the stored name's extension when that is plain ASCII letters and digits
// ("7.png"). Any stored name, in whatever code page and with whatever folder parts, maps to such
// a name.
std::string PrivateCopyName(const std::string& stored, const std::string& base) {
  const size_t dot = stored.find_last_of("./\\");
  if (dot == std::string::npos || stored[dot] != '.') return base;
  const std::string ext = stored.substr(dot + 1);
  const bool plain = !ext.empty() && ext.size() <= 10 &&
                     std::all_of(ext.begin(), ext.end(), [](unsigned char c) {
                       return c < 0x80 && std::isalnum(c);
                     });
  return plain ? base + "." + ext : base;
}

// The stored name as the list shows it.
QString StoredNameText(const std::string& stored) {
  QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
  const QString text = utf8(QByteArrayView(stored.data(), qsizetype(stored.size())));
  // Not UTF-8: a name of an 8-bit code page, shown as Latin-1.
  return utf8.hasError() ? QString::fromLatin1(stored.data(), qsizetype(stored.size())) : text;
}

}  // namespace

QString TFrmLumivex::TakenOutFolder() {
  static PrivateFolder folder;
  if (folder.path().empty()) return QString();
  return FromFileSystem(folder.path()) + "/";
}

QString TFrmLumivex::TakeOutShowPicture(QListWidgetItem* item, int index) {
  const QString folder = TakenOutFolder();
  if (folder.isEmpty()) return QString();
  const QVariant stored_row = item ? item->data(kShowRowRole) : QVariant();
  const int row = stored_row.isValid() ? stored_row.toInt() : slideshow::kFirstPictureRow + index;
  if (row < slideshow::kFirstPictureRow || row >= Slideshow.row_count()) return QString();
  // A copy of the same row that a picture window is still reading keeps its name: this one
  // takes the next free one ("7-2.png").
  const std::string stored = Slideshow.cell_text(0, row);
  QString path = folder + QString::fromStdString(PrivateCopyName(stored, std::to_string(row)));
  for (int n = 2; QFileInfo::exists(path); ++n)
    path = folder + QString::fromStdString(
                        PrivateCopyName(stored, std::to_string(row) + "-" + std::to_string(n)));
  if (Slideshow.write_cell_to_file(1, row, FileSystemName(path)) != 1) {
    QFile::remove(path);
    return QString();
  }
  return path;
}

// ---- Reading ---------------------------------------------------------------------------------

void TFrmLumivex::LoadAppendedSlideshow() {
  const QString path = ShowExecutablePath.isEmpty()
                           ? FromFileSystem(slideshow::running_executable_path())
                           : ShowExecutablePath;
  PlayingAppended = false;
  SkipFolderChange = false;
  slideshow::SlideshowSpan span;
  const slideshow::AppendedState layout = slideshow::read_layout(FileSystemName(path), span);
  OwnSize = static_cast<int32_t>(QFileInfo(path).size());
  if (layout == slideshow::AppendedState::present) OwnSize = static_cast<int32_t>(span.program_length);
  if (layout != slideshow::AppendedState::present) return;
  // No "Please stand by... loading" window: the reading runs during the start-up, before any
  // window is on the screen and before the event loop runs, so such a window could never be
  // painted. The player comes up as soon as the reading ends.
  Slideshow.clear();
  slideshow::load_appended_slideshow(FileSystemName(path), Slideshow);

  const slideshow::ShowSettings settings = slideshow::read_show_settings(Slideshow);
  if (FrmFullscreen) {
    FrmFullscreen->WindowColor = static_cast<uint32_t>(settings.window_colour);
    FrmFullscreen->TimNext->setInterval(settings.timer_interval);
    FrmFullscreen->PopupEnabled = settings.popup;
    FrmFullscreen->LoopShow = settings.loop;
    FrmFullscreen->MenTavrolin->setVisible(settings.show_product_item);
  }
  if (ChkLoopBackMusic->isChecked() != settings.loop_music) {
    ChkLoopBackMusic->setChecked(settings.loop_music);
    ChkLoopClick();
  }
  if (ChkHidePointer->isChecked() != settings.hide_pointer) {
    ChkHidePointer->setChecked(settings.hide_pointer);
    ChkHidePointerClick();
  }
  if (FrmFullscreen) {
    // The music box's handler copies the loop box; the show's own value stands.
    FrmFullscreen->LoopShow = settings.loop;
    FrmFullscreen->PlayAutomatically = settings.play_automatically;
  }

  const std::string language = slideshow::show_language_text(Slideshow);
  if (!language.empty())
    LanguageStore.LoadText(language);
  else
    LanguageStore.Clear();
  ApplyLanguage(QString(), QString(), 0);

  const std::string music = slideshow::show_music_name(Slideshow);
  const QString folder = music.empty() ? QString() : TakenOutFolder();
  if (!folder.isEmpty()) {
    const QString path = folder + QString::fromStdString(PrivateCopyName(music, "music"));
    // A music row without bytes still leaves the (empty) file, which the player then fails to
    // play: the show goes on silently.
    Slideshow.write_cell_to_file(1, 6, FileSystemName(path));
    if (QFileInfo(path).isFile()) {
      MusicTempFile = path;
      LblMedia->setText(MusicTempFile);
    }
  }
  SkipFolderChange = true;
  PlayingAppended = true;
}

void TFrmLumivex::PlayAppendedSlideshow() {
  MenLanguage->menuAction()->setVisible(false);
  BtnClearClick();
  for (int row = slideshow::kFirstPictureRow; row < Slideshow.row_count(); ++row) {
    auto* item = new QListWidgetItem(StoredNameText(Slideshow.cell_text(0, row)));
    for (int column = colPath; column <= colMeasurements; ++column) SetListSubItem(item, column, QString());
    SetListSubItem(item, colDisplayTime, QString::fromStdString(Slideshow.cell_text(2, row)));
    SetListSubItem(item, colBackColor, QString::fromStdString(Slideshow.cell_text(3, row)));
    item->setData(kShowRowRole, row);
    LisFiles->addItem(item);
  }
  if (LisFiles->count() > 0) LisFiles->item(0)->setSelected(true);
  MenSlideshowClick();
  // A show that never opened its player (a table without picture rows) would otherwise go on
  // with no window at all, and nothing for the user to end it with: the editor takes over, as
  // after the player's product item.
  if (PlayingAppended && !Closed() && FrmFullscreen) FrmFullscreen->SwitchToEditor();
}
