// The creators' commands: they ask for the output file and hand the list and the options to
// show_creation / animation_creation / game_creation through the creation runner.
#include "slideshow/ui/creators/creators.h"

#include "slideshow/core/file_extension.h"
#include "slideshow/ui/shared/dialog_filters.h"
#include "slideshow/ui/shared/folder_path.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include <functional>
#include <memory>
#include <type_traits>

#include "slideshow/core/executable_layout.h"
#include "slideshow/core/native_file_name.h"
#include "slideshow/ui/creators/animation_creation.h"
#include "slideshow/ui/creators/creation_runner.h"
#include "slideshow/ui/creators/game_creation.h"
#include "slideshow/ui/creators/show_creation.h"
#include "slideshow/ui/settings/languages.h"
#include "slideshow/ui/shared/picture_list_item.h"

namespace {

// Runs the save dialog with one file type; the name it already holds takes that extension. The
// dialog goes back to the file-list filter afterwards, confirmed or not. Empty when cancelled.
QString AskOutput(QFileDialog* dialog, const QString& fileListFilter, const QString& filter,
                  const QString& extension) {
  // A named object, not a temporary, so the filter it set stays in force through the exec below
  // and is put back only when the function returns.
  const tavrolin::TFilterForOneUse use(dialog, filter, extension, fileListFilter);
  const QStringList selected = dialog->selectedFiles();
  // Only a non-empty selection that is not a folder is renamed: with extension "gif",
  // "/x/my.show.exe" becomes "my.show.gif", because completeBaseName drops only the last suffix. A
  // folder, or no selection, leaves the dialog as it is.
  if (!selected.isEmpty() && !selected.first().isEmpty() && !QFileInfo(selected.first()).isDir()) {
    const QFileInfo file(selected.first());
    dialog->selectFile(file.completeBaseName() + "." + extension);
  }
  QString chosen;
  // An accepted dialog with no selected file counts as cancelled, so the result stays empty.
  if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
    chosen = dialog->selectedFiles().first();
  return chosen;
}

// Copies the creation input into an animation job for GIF, SWF and AVI. Each picture's time and
// back colour go through DisplayTimeOf and BackColorOf, while the options are copied field by
// field. Callers then set the converter hint or change the size options.
animation_creation::AnimationJob AnimationJobOf(const TCreationInput& in) {
  animation_creation::AnimationJob job;
  for (const TCreationInput::Picture& p : in.pictures)
    job.items.push_back({p.path, DisplayTimeOf(p.display_time), BackColorOf(p.back_color)});
  job.time_text = in.time_text;
  job.limit_size = in.limit_size;
  job.width_text = in.width_text;
  job.height_text = in.height_text;
  job.keep_aspect_ratio = in.keep_aspect_ratio;
  job.compress = in.compress;
  job.compress_text = in.compress_text;
  job.loop = in.loop;
  job.transparent = in.transparent;
  job.back_color = in.back_color;
  // The text "..." becomes an empty music path; any other text is passed on unchanged.
  job.music = in.music_text == "..." ? QString() : in.music_text;
  job.program_folder = in.program_folder;
  job.settings_folder = in.settings_folder;
  // Both the library folder and the program folder are taken from the input's program folder.
  job.library_folder = in.program_folder;
  return job;
}

// Runs one creation through the creation runner: create makes the output (on the worker thread in
// the window) and returns the creator's result. Then, on the user interface thread, written says
// whether the output was put in place, a failure is reported, and then follows (whatever the
// outcome).
template <class Create>
void RunCreation(const creation::Context& context, TCreatorsHost& host, bool& written, Create create,
                 std::function<void()> then = {}) {
  using Result = std::invoke_result_t<Create&, const creation::Progress&>;
  using Outcome = decltype(Result::outcome);
  // Shared by the work and the end: the worker fills it, and done reads it on the user interface
  // thread after the runner has waited for the thread. The shared pointer keeps it alive after
  // this function has returned.
  auto result = std::make_shared<Result>();
  TCreatorsHost* reports = &host;
  // The lambdas copy these pointers, so host and written must outlive the creation until done has
  // run. written is cleared before the run, so a creation that is never started leaves it false.
  bool* wrote = &written;
  *wrote = false;
  // When another creation started from the window is still running, Run calls neither lambda, and
  // then is never called. In an unattended run, both lambdas finish before Run returns.
  creation::Run(
      context, [=](const creation::Progress& progress) { *result = create(progress); },
      [=] {
        *wrote = result->outcome == Outcome::written;
        // Only a failed outcome is reported, and its message is shown on the user interface thread
        // rather than on the worker.
        if (result->outcome == Outcome::failed) reports->ReportFailure(result->message);
        // Runs after the failure report whatever the outcome, so the SWF menu's updater step also
        // follows a failed or stopped creation.
        if (then) then();
      });
}

// Shared by the SWF menu command, which passes the updater step as then, and by
// CreateSwfAnimation, which passes nothing. The only change to the job is the SWF converter hint.
void StartSwf(const creation::Context& context, TCreatorsHost& host, bool& written, const QString& output,
              std::function<void()> then) {
  // The input is read on the calling thread before the run. The job and the path are copied into
  // the lambda, so the worker never asks the host for anything.
  const TCreationInput in = host.CreationInput();
  auto job = AnimationJobOf(in);
  job.converter_hint = in.swf_hint;
  RunCreation(context, host, written, [job, output](const creation::Progress& progress) {
    return animation_creation::CreateSwf(output, job, progress);
  }, std::move(then));
}

}  // namespace

// The save dialog and the progress window are passed as factories. Each command calls them when it
// runs instead of keeping a window.
TCreators::TCreators(QObject* owner, std::unique_ptr<TCreatorsHost> host, std::function<QFileDialog*()> saveDialog,
                     std::function<TFrmProgress*()> progressWindow)
    : QObject(owner),
      host_(std::move(host)),
      save_dialog_(std::move(saveDialog)),
      progress_window_(std::move(progressWindow)) {
  setObjectName("Creators");
}

creation::Context TCreators::RunContext() const {
  // Built anew for each creation. Without a progress-window factory the context holds no window
  // and the work shows no progress. The end is delivered to this object's parent.
  return {parent(), host_->Unattended(), host_->SavingText(), progress_window_ ? progress_window_() : nullptr};
}

// ---- Slideshow executables -------------------------------------------------------------------

void TCreators::MenCreateEXEClick() {
  // With no pictures, or while a creation is running, the command does nothing and opens no
  // dialog.
  if (host_->PictureCount() == 0 || creation::Running()) return;
  QFileDialog* dialog = save_dialog_();
  // Back to the file-list filter afterwards, confirmed or not.
  const tavrolin::TFilterForOneUse use(dialog, "(*.EXE)|*.exe|(*.SCR)|*.scr", "exe", host_->FileListFilter());
  // The first filter is the EXE one and the last is the SCR one, which is what the suffix switch
  // below compares against.
  const QStringList filters = use.Filters();
  dialog->selectNameFilter(filters.first());
  const auto chosen_filter = connect(dialog, &QFileDialog::filterSelected, this,
                                     [dialog, filters](const QString& filter) {
                                       // After choosing the SCR filter, a name typed as "saver" is
                                       // saved as "saver.scr"; any other filter gives "saver.exe".
                                       dialog->setDefaultSuffix(filter == filters.last() ? "scr" : "exe");
                                     });
  const QStringList selected = dialog->selectedFiles();
  // Unlike AskOutput, only a selection that is an existing file is renamed to .exe.
  if (!selected.isEmpty() && QFileInfo(selected.first()).isFile()) {
    const QFileInfo file(selected.first());
    dialog->selectFile(file.completeBaseName() + ".exe");
  }
  if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
    const QString name = dialog->selectedFiles().first();
    // Must come before CreateExecutable, which reads the creation input: a screen saver is always
    // built with loop on.
    if (file_extension::LowerOf(name) == ".scr") host_->UseLoop();
    CreateExecutable(name);
  }
  // The dialog may be used again by other commands, so the suffix switch is removed once this
  // command is done.
  disconnect(chosen_filter);
}

void TCreators::CreateExecutable(const QString& outputPath) {
  const TCreationInput in = host_->CreationInput();
  show_creation::ShowCreation creation;
  for (const TCreationInput::Picture& p : in.pictures)
    creation.items.push_back({p.path, p.display_time.toStdString(), p.back_color.toStdString()});
  slideshow::ShowOptions& options = creation.options;
  options.window_colour = in.window_colour;
  options.display_time = in.time_text.toStdString();
  options.popup = in.popup;
  options.loop = in.loop;
  options.loop_music = in.loop_music;
  options.hide_pointer = in.hide_pointer;
  options.play_automatically = in.play_automatically;
  options.show_product_item = in.show_product_item;
  show_creation::PictureOptions& picture = creation.picture;
  picture.compress = in.compress;
  picture.compress_text = in.compress_text;
  picture.limit_size = in.limit_size;
  picture.width_text = in.width_text;
  picture.height_text = in.height_text;
  picture.keep_aspect_ratio = in.keep_aspect_ratio;
  picture.keep_exif = in.keep_exif;
  picture.exif_rotation = in.exif_rotation;
  creation.language_text = in.language_text;
  creation.music_path = in.music_text;
  // Its own bytes: a program in a folder named in an 8-bit code page copies itself too.
  creation.program_path =
      native_file_name::Decode(QByteArray::fromStdString(slideshow::running_executable_path()));
  // When the program's own path cannot be decoded to a name, Qt's path of the running program is
  // used instead.
  if (creation.program_path.isEmpty()) creation.program_path = QCoreApplication::applicationFilePath();
  // The executable gets the settings folder as it is, whereas the game job adds a trailing slash
  // to it.
  creation.temp_folder = in.settings_folder;
  creation.library_folder = in.program_folder;

  // No then step follows the creation, so only written and the failure report are updated at its
  // end.
  RunCreation(RunContext(), *host_, last_written_, [creation, outputPath](const creation::Progress& progress) {
    return show_creation::create_executable(creation, outputPath, progress);
  });
}

// ---- GIF, SWF, AVI ---------------------------------------------------------------------------

void TCreators::MenCreateGIFClick() {
  if (host_->PictureCount() == 0 || creation::Running()) return;
  // A cancelled dialog returns an empty name and nothing is created.
  const QString name = AskOutput(save_dialog_(), host_->FileListFilter(), "(*.GIF)|*.gif", "gif");
  if (!name.isEmpty()) CreateGifAnimation(name);
}

void TCreators::MenCreateSWFClick() {
  // SWF needs the jpeg2swf converter in the program folder; without it the command does nothing
  // and opens no dialog.
  if (host_->PictureCount() == 0 || creation::Running() ||
      !QFileInfo::exists(host_->ProgramFolder() + "jpeg2swf"))
    return;
  const QString name = AskOutput(save_dialog_(), host_->FileListFilter(), "(*.SWF)|*.swf", "swf");
  if (name.isEmpty()) return;
  // The updater runs on the user interface thread once the creation has ended. It captures this,
  // so the creators must outlive the creation.
  StartSwf(RunContext(), *host_, last_written_, name, [this, name] { RunLocalContentUpdater(name); });
}

void TCreators::MenCreateAVIClick() {
  if (host_->PictureCount() == 0 || creation::Running() ||
      !QFileInfo::exists(host_->ProgramFolder() + "bmp2avi"))
    return;
  const QString name = AskOutput(save_dialog_(), host_->FileListFilter(), "(*.AVI)|*.avi", "avi");
  if (!name.isEmpty()) CreateAviClip(name);
}

// The job is built from the input at call time, on the calling thread, and moved into the lambda.
void TCreators::CreateGifAnimation(const QString& outputPath) {
  RunCreation(RunContext(), *host_, last_written_,
              [job = AnimationJobOf(host_->CreationInput()), outputPath](const creation::Progress& progress) {
                return animation_creation::CreateGif(outputPath, job, progress);
              });
}

void TCreators::CreateSwfAnimation(const QString& outputPath) {
  StartSwf(RunContext(), *host_, last_written_, outputPath, {});
}

void TCreators::CreateAviClip(const QString& outputPath) {
  const TCreationInput in = host_->CreationInput();
  auto job = AnimationJobOf(in);
  job.converter_hint = in.avi_hint;
  // A clip's frames share one box: the size chosen, else 800 × 600, filled without keeping
  // proportions. That is the clip's own need; the user's options stay as they are.
  if (!job.limit_size) {
    // With no size limit set, every frame is fitted into 800 × 600. A limit of 1024 × 768 is kept,
    // but the proportions are still not kept.
    job.limit_size = true;
    job.width_text = "800";
    job.height_text = "600";
  }
  job.keep_aspect_ratio = false;
  RunCreation(RunContext(), *host_, last_written_, [job, outputPath](const creation::Progress& progress) {
    return animation_creation::CreateAvi(outputPath, job, progress);
  });
}

void TCreators::RunLocalContentUpdater(const QString& swfFile) {
  // The updater has no Linux counterpart; without it the step is skipped.
  const QString program = host_->ProgramFolder() + "LocalContentUpdater";
  // A program that is missing, or that is a folder, means the step is skipped silently.
  if (!QFileInfo(program).isFile()) return;
  // Called from the end of the SWF creation, so it runs after the worker has ended and reads the
  // input again for the settings folder.
  animation_creation::RunAndWait(program, animation_creation::UpdaterArguments(swfFile),
                                 host_->CreationInput().settings_folder);
}

// ---- Picture games ---------------------------------------------------------------------------

namespace {

// Shared by the three game menus. pictures turns the list's picture count into the count handed on
// to CreateGameExecutable.
void CreateGameFromMenu(TCreators& creators, TCreatorsHost& host, QFileDialog* dialog, const char* templateName,
                        int (*pictures)(int)) {
  if (host.PictureCount() == 0 || creation::Running()) return;
  const QString templateFile = host.ProgramFolder() + templateName;
  // A missing template file in the program folder means the command does nothing and opens no
  // dialog.
  if (!QFileInfo(templateFile).isFile()) return;
  const QString name = AskOutput(dialog, host.FileListFilter(), "(*.EXE)|*.exe", "exe");
  if (!name.isEmpty()) creators.CreateGameExecutable(name, templateFile, pictures(host.PictureCount()));
}

}  // namespace

void TCreators::MenCreatePuzzleClick() {
  CreateGameFromMenu(*this, *host_, save_dialog_(), game_creation::kPuzzleTemplate, game_creation::PuzzlePictures);
}

void TCreators::MenCreateQuembitGameClick() {
  CreateGameFromMenu(*this, *host_, save_dialog_(), game_creation::kQuembitTemplate, game_creation::QuembitPictures);
}

void TCreators::MenCreateSnakesGameClick() {
  CreateGameFromMenu(*this, *host_, save_dialog_(), game_creation::kSnakesTemplate, game_creation::SnakesPictures);
}

void TCreators::CreateGameExecutable(const QString& outputFile, const QString& templateFile, int count) {
  const TCreationInput in = host_->CreationInput();
  game_creation::GameJob job;
  for (const TCreationInput::Picture& p : in.pictures) job.paths << p.path;
  job.compress = in.compress;
  job.compress_text = in.compress_text;
  job.limit_size = in.limit_size;
  job.width_text = in.width_text;
  job.height_text = in.height_text;
  job.keep_aspect_ratio = in.keep_aspect_ratio;
  job.temp_folder = WithTrailingSlash(in.settings_folder);
  job.library_folder = in.program_folder;
  RunCreation(RunContext(), *host_, last_written_,
              [outputFile, templateFile, count, job](const creation::Progress& progress) {
                // Only the picture paths are passed on; the display times and colours in the input
                // are not used for games.
                return game_creation::CreateGame(outputFile, templateFile, count, job, progress);
              });
}
