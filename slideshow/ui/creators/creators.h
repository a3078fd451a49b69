// The creators: the commands that make a slideshow executable, a GIF/SWF/AVI animation or a
// picture game out of the picture list. They ask for the output file, read the list and the
// options once through TCreatorsHost, and hand the work to the creation runner.
#pragma once

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QFileDialog;
class TFrmProgress;
namespace creation {
struct Context;
}  // namespace creation

// What a creation takes from the window, read when it starts.
struct TCreationInput {
  // One picture of the list, with its display time and background colour as the item holds them.
  struct Picture {
    QString path;
    QString display_time;
    QString back_color;
  };
  std::vector<Picture> pictures;
  // The slideshow options.
  QString time_text;
  uint32_t back_color = 0;
  bool play_automatically = true;
  bool popup = true;
  bool loop = false;
  bool hide_pointer = false;
  bool loop_music = true;
  bool show_product_item = true;
  QString music_text;  // the music label's caption ("..." when none is chosen)
  int32_t window_colour = 0;  // the player's window colour
  // The picture options.
  bool compress = false;
  QString compress_text;
  bool limit_size = false;
  QString width_text;
  QString height_text;
  bool keep_aspect_ratio = true;
  bool transparent = false;
  bool keep_exif = true;
  bool exif_rotation = true;
  // The program's folders, the language in use and the converters' hints.
  QString program_folder;   // ends with "/"
  QString settings_folder;  // ends with "/"
  std::string language_text;
  QString swf_hint;
  QString avi_hint;
};

// What the creators need of the window that starts them.
class TCreatorsHost {
 public:
  virtual ~TCreatorsHost() = default;
  virtual int PictureCount() const = 0;
  // The folder of the program, its converters and game templates (ends with "/").
  virtual QString ProgramFolder() const = 0;
  virtual TCreationInput CreationInput() const = 0;
  // Unattended creation from the command line: no progress window, messages on standard error.
  virtual bool Unattended() const = 0;
  // The progress window's message while a creation writes.
  virtual QString SavingText() const = 0;
  // The file-list filter the save dialog goes back to afterwards.
  virtual QString FileListFilter() const = 0;
  virtual void ReportFailure(const QString& text) = 0;
  // A screen saver loops: the loop option is set.
  virtual void UseLoop() = 0;
};

class TCreators : public QObject {
 public:
  // owner: the window the runner's results arrive at; saveDialog: the window's save dialog, made
  // when first asked for and lent for the output's name; progressWindow: the window's progress
  // window, which shows a creation's steps and its STOP (none: the creation runs without one).
  TCreators(QObject* owner, std::unique_ptr<TCreatorsHost> host, std::function<QFileDialog*()> saveDialog,
            std::function<TFrmProgress*()> progressWindow);

  // The commands: nothing while the list is empty, a creation runs or the converter or game
  // template is missing; otherwise the save dialog, then the creation.
  void MenCreateEXEClick();
  void MenCreateGIFClick();
  void MenCreateSWFClick();
  void MenCreateAVIClick();
  void MenCreatePuzzleClick();
  void MenCreateQuembitGameClick();
  void MenCreateSnakesGameClick();

  // The creations into a named output (the commands and the unattended command line).
  void CreateExecutable(const QString& outputPath);
  void CreateGifAnimation(const QString& outputPath);
  void CreateSwfAnimation(const QString& outputPath);
  void CreateAviClip(const QString& outputPath);
  void CreateGameExecutable(const QString& outputFile, const QString& templateFile, int count);
  void RunLocalContentUpdater(const QString& swfFile);

  // Whether the last creation that ended put its output in place (false after a failure or a
  // stop): only its own result says so, not what lies at the output's name afterwards.
  bool LastCreationWritten() const { return last_written_; }

 private:
  // Where a creation runs: at the owner, with the progress window, as the host says.
  creation::Context RunContext() const;

  bool last_written_ = false;
  std::unique_ptr<TCreatorsHost> host_;
  std::function<QFileDialog*()> save_dialog_;
  std::function<TFrmProgress*()> progress_window_;
};
