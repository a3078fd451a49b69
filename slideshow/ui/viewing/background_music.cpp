#include "slideshow/ui/viewing/background_music.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "slideshow/core/code_folder_trust.h"
#include "slideshow/core/native_file_name.h"
#include "slideshow/ui/settings/installed_program.h"
#include "slideshow/ui/settings/settings_files.h"
#include "slideshow/ui/shared/folder_path.h"

namespace {

// Set by a test that names the folders to look in (SetModuleFoldersForTesting).
std::optional<QStringList>& FoldersForTesting() {
  static std::optional<QStringList> folders;
  return folders;
}

// No folder (empty text) stays none.
QString WithSlash(const QString& folder) { return folder.isEmpty() ? folder : WithTrailingSlash(folder); }

}  // namespace

TBackgroundMusic::TBackgroundMusic(QObject* parent) : QObject(parent) { setObjectName("MdpMedia"); }

// The output (the module's player) goes before the music object; the module itself stays
// loaded to the end of the run, as its player's threads and Qt's plugins expect.
TBackgroundMusic::~TBackgroundMusic() = default;

void TBackgroundMusic::ChooseMediaBackend() {
  const char* chosen = std::getenv("QT_MEDIA_BACKEND");
  if (chosen == nullptr || *chosen == '\0') setenv("QT_MEDIA_BACKEND", "ffmpeg", 1);
}

void TBackgroundMusic::SetModuleFoldersForTesting(const QStringList& folders) {
  if (folders.isEmpty())
    FoldersForTesting().reset();
  else
    FoldersForTesting() = folders;
}

QString TBackgroundMusic::OwnFolder() {
  if (FoldersForTesting()) return FoldersForTesting()->value(0);
  // The running program's folder is the program folder when the program is Tavrolin itself. A
  // slideshow executable (the program with a show appended, or with what is left of a damaged
  // one) lies wherever its user put it, a downloads folder for one, whose other files nobody
  // vouches for: it has no folder of its own to look in.
  const QString self = tavrolin::RunningProgramFile();
  if (self.isEmpty() || !slideshow::running_program_is_whole()) return QString();
  return WithSlash(QFileInfo(self).absolutePath());
}

QStringList TBackgroundMusic::ModuleFolders() {
  if (FoldersForTesting()) return *FoldersForTesting();
  QStringList folders;
  if (const QString own = OwnFolder(); !own.isEmpty()) folders << own;
  // The installed program folder: where the build installs it, and where the installation
  // record says Tavrolin was installed (another prefix).
  QStringList installed;
#ifdef TAVROLIN_INSTALLED_FOLDER
  installed << QStringLiteral(TAVROLIN_INSTALLED_FOLDER);
#endif
  installed << tavrolin::RecordedProgramFolder();
  for (const QString& folder : installed) {
    if (!QDir::isAbsolutePath(folder)) continue;
    const QString clean = WithSlash(QDir::cleanPath(folder));
    if (!folders.contains(clean)) folders << clean;
  }
  return folders;
}

bool TBackgroundMusic::TrustedModule(const QString& path) {
  return slideshow::owned_by_user_or_root(native_file_name::Bytes(path));
}

bool TBackgroundMusic::TrustedModuleIn(const QString& folder, const QString& own) {
  const QString path = folder + kBackgroundMusicModuleName;
  // The program's own folder is the one it runs from, as its user chose. Any other folder is
  // named by the build or by the machine-wide record, and is used for every user: only root may
  // have put the module there.
  return folder == own ? TrustedModule(path) : tavrolin::RootOnly(path);
}

bool TBackgroundMusic::MakeOutput() {
  if (output_) return true;
  if (unavailable_) return false;
  unavailable_ = true;  // unless the module gives an output below
  const QStringList folders = ModuleFolders();
  const QString own = OwnFolder();
  QString module;
  for (const QString& folder : folders) {
    if (TrustedModuleIn(folder, own)) {
      module = folder + kBackgroundMusicModuleName;
      break;
    }
  }
  if (module.isEmpty()) {
    std::fprintf(stderr, "Tavrolin: background music is silent: no usable %s in %s\n", kBackgroundMusicModuleName,
                 folders.isEmpty() ? "the installed program folder" : qPrintable(folders.join(", ")));
    return false;
  }
  // Never unloaded: the media back end keeps threads and plugins of its own until the run ends.
  QLibrary library(module);
  library.setLoadHints(QLibrary::PreventUnloadHint);
  const auto make = reinterpret_cast<MakeBackgroundMusicOutput>(library.resolve(kMakeBackgroundMusicOutputSymbol));
  if (make == nullptr) {
    std::fprintf(stderr, "Tavrolin: background music is silent: %s\n", qPrintable(library.errorString()));
    return false;
  }
  // No audio output: silent without a word, as on any machine without sound.
  output_.reset(make());
  unavailable_ = output_ == nullptr;
  return output_ != nullptr;
}

void TBackgroundMusic::Play(const QString& file) {
  if (file.isEmpty() || !QFileInfo(file).isFile()) return;
  if (!MakeOutput()) return;
  output_->Play(QFileInfo(file).absoluteFilePath());
}

void TBackgroundMusic::Stop() {
  if (output_) output_->Stop();
}

void TBackgroundMusic::RestartWhenEnded() {
  if (output_) output_->RestartWhenEnded();
}
