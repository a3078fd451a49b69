// The main window's GIF, SWF and AVI commands and its three game commands: they ask for the
// output file and hand the list and the options to animation_creation / game_creation.
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>

#include <memory>

#include "slideshow/ui/creators/animation_creation.h"
#include "slideshow/ui/creators/creation_runner.h"
#include "slideshow/ui/shared/whole_file.h"
#include "slideshow/ui/shared/color_panel.h"
#include "slideshow/ui/main_window/frm_lumivex.h"
#include "slideshow/ui/creators/game_creation.h"
#include "slideshow/ui/settings/languages.h"

namespace {

// Runs the save dialog with one file type; the name it already holds takes that extension. The
// dialog goes back to the file-list filter afterwards, confirmed or not. Empty when cancelled.
QString AskOutput(TFrmLumivex* window, const QString& filter, const QString& extension) {
  QFileDialog* dialog = window->SvdSave;
  // The dialog's own default suffix is kept here and put back at the end, so the one-off extension
  // set below does not outlast this question.
  const QString suffix = dialog->defaultSuffix();
  dialog->setNameFilters(tavrolin::DialogNameFilters(filter));
  dialog->setDefaultSuffix(extension);
  const QStringList selected = dialog->selectedFiles();
  // A name already in the dialog (and not a folder) keeps its base name but takes the new
  // extension: "my.show.lvfl" becomes "my.show.gif", since completeBaseName drops only the last
  // suffix.
  if (!selected.isEmpty() && !selected.first().isEmpty() && !QFileInfo(selected.first()).isDir()) {
    const QFileInfo file(selected.first());
    dialog->selectFile(file.completeBaseName() + "." + extension);
  }
  QString chosen;
  // Only an accepted dialog with a selection gives a name; otherwise chosen stays empty, which
  // every caller treats as cancelled.
  if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty())
    chosen = dialog->selectedFiles().first();
  // Both the suffix and the filter go back on every path, confirmed or cancelled, before the name
  // is returned.
  dialog->setDefaultSuffix(suffix);
  dialog->setNameFilters(tavrolin::DialogNameFilters(window->FileListFilter));
  return chosen;
}

animation_creation::AnimationJob AnimationJobOf(TFrmLumivex* w) {
  animation_creation::AnimationJob job;
  // One item per list row, in list order, with the row's path column, display time and background
  // colour.
  for (int i = 0; i < w->LisFiles->count(); ++i) {
    const QListWidgetItem* item = w->LisFiles->item(i);
    job.items.push_back({ListSubItem(item, colPath), ItemDisplayTime(item), ItemBackColor(item)});
  }
  job.time_text = w->CbbTime->currentText();
  job.limit_size = w->ChkSize->isChecked();
  job.width_text = w->EdtWidth->text();
  job.height_text = w->EdtHeight->text();
  job.keep_aspect_ratio = w->ChkAspectRatio->isChecked();
  job.compress = w->ChkCompress->isChecked();
  job.compress_text = w->CbbCompress->currentText();
  job.loop = w->ChkLoop->isChecked();
  job.transparent = w->ChkTransparent->isChecked();
  job.back_color = w->PnlColor->ColorValue();
  // The label shows "..." when no music is chosen; that caption becomes an empty music name, not a
  // file called "...".
  job.music = w->LblMedia->text() == "..." ? QString() : w->LblMedia->text();
  job.program_folder = w->ProgramFolder;
  job.settings_folder = w->SettingsFolder;
  job.library_folder = w->ProgramFolder;
  return job;
}

// Runs one animation creator through the creation runner and reports its failure; then follows
// (on the user interface thread) whatever the creator did.
void RunAnimation(TFrmLumivex* w, const QString& output,
                  std::function<animation_creation::Result(const QString&, const animation_creation::Progress&)> create,
                  std::function<void()> then = {}) {
  // Both lambdas copy this pointer by value, so the result the work writes stays alive for the end
  // callback that reads it.
  auto result = std::make_shared<animation_creation::Result>();
  creation::Run(
      w, [=](const creation::Progress& progress) { *result = create(output, progress); },
      [=] {
        // Only a failed outcome is reported; a stopped or written one says nothing, and then runs
        // in every case.
        if (result->outcome == animation_creation::Outcome::failed) w->ReportFailure(result->message);
        if (then) then();
      });
}

// Shared by the SWF menu command, which passes the content updater as then, and by
// CreateSwfAnimation, which passes nothing.
void StartSwf(TFrmLumivex* w, const QString& output, std::function<void()> then) {
  auto job = AnimationJobOf(w);
  job.converter_hint = w->BtnSWF->toolTip();
  RunAnimation(w, output, [job](const QString& out, const animation_creation::Progress& progress) {
    return animation_creation::CreateSwf(out, job, progress);
  }, std::move(then));
}

}  // namespace

// ---- GIF, SWF, AVI ---------------------------------------------------------------------------

void TFrmLumivex::MenCreateGIFClick() {
  // An empty list or a creation already running ends the command before any dialog is shown.
  if (LisFiles->count() == 0 || creation::Running()) return;
  const QString name = AskOutput(this, "(*.GIF)|*.gif", "gif");
  if (!name.isEmpty()) CreateGifAnimation(name);
}

void TFrmLumivex::MenCreateSWFClick() {
  // The SWF command also needs the jpeg2swf converter in the program folder; without it nothing
  // happens.
  if (LisFiles->count() == 0 || creation::Running() || !QFileInfo::exists(ProgramFolder + "jpeg2swf"))
    return;
  const QString name = AskOutput(this, "(*.SWF)|*.swf", "swf");
  if (name.isEmpty()) return;
  // The updater runs once the creation has ended, whatever its outcome, because RunAnimation calls
  // then unconditionally.
  StartSwf(this, name, [this, name] { RunLocalContentUpdater(name); });
}

void TFrmLumivex::MenCreateAVIClick() {
  if (LisFiles->count() == 0 || creation::Running() || !QFileInfo::exists(ProgramFolder + "bmp2avi"))
    return;
  const QString name = AskOutput(this, "(*.AVI)|*.avi", "avi");
  if (!name.isEmpty()) CreateAviClip(name);
}

void TFrmLumivex::CreateGifAnimation(const QString& outputPath) {
  RunAnimation(this, outputPath, [job = AnimationJobOf(this)](const QString& out, const animation_creation::Progress& progress) {
    return animation_creation::CreateGif(out, job, progress);
  });
}

void TFrmLumivex::CreateSwfAnimation(const QString& outputPath) { StartSwf(this, outputPath, {}); }

void TFrmLumivex::CreateAviClip(const QString& outputPath) {
  // Every frame of a clip has one size: the box, without keeping proportions; the window keeps
  // these settings afterwards.
  if (!ChkSize->isChecked()) {
    // setChecked does not emit clicked, so the click handler is run by hand; the 800 x 600 box is
    // set only when limiting was off, and a box the user already set is kept.
    ChkSize->setChecked(true);
    ChkSizeClick();
    EdtWidth->setText("800");
    EdtHeight->setText("600");
  }
  // Aspect ratio is switched off for every clip, even when the size limit was already on.
  ChkAspectRatio->setChecked(false);
  auto job = AnimationJobOf(this);
  job.converter_hint = BtnAVI->toolTip();
  RunAnimation(this, outputPath, [job](const QString& out, const animation_creation::Progress& progress) {
    return animation_creation::CreateAvi(out, job, progress);
  });
}

void TFrmLumivex::RunLocalContentUpdater(const QString& swfFile) {
  // The updater has no Linux counterpart; without it the step is skipped.
  const QString program = ProgramFolder + "LocalContentUpdater";
  // A missing updater skips the step silently; nothing is reported.
  if (!QFileInfo(program).isFile()) return;
  animation_creation::RunAndWait(program, animation_creation::UpdaterArguments(swfFile), SettingsFolder);
}

// ---- Picture games ---------------------------------------------------------------------------

namespace {

// pictures maps the list's length to the number the game takes: with 15 pictures, a puzzle takes
// 15, a Quembit game 1 and a snakes game 10.
void CreateGameFromMenu(TFrmLumivex* w, const char* templateName, int (*pictures)(int)) {
  if (w->LisFiles->count() == 0 || creation::Running()) return;
  const QString templateFile = w->ProgramFolder + templateName;
  // A missing template ends the command before the save dialog, like the other guards above.
  if (!QFileInfo(templateFile).isFile()) return;
  const QString name = AskOutput(w, "(*.EXE)|*.exe", "exe");
  if (!name.isEmpty()) w->CreateGameExecutable(name, templateFile, pictures(w->LisFiles->count()));
}

}  // namespace

void TFrmLumivex::MenCreatePuzzleClick() {
  CreateGameFromMenu(this, game_creation::kPuzzleTemplate, game_creation::PuzzlePictures);
}

void TFrmLumivex::MenCreateQuembitGameClick() {
  CreateGameFromMenu(this, game_creation::kQuembitTemplate, game_creation::QuembitPictures);
}

void TFrmLumivex::MenCreateSnakesGameClick() {
  CreateGameFromMenu(this, game_creation::kSnakesTemplate, game_creation::SnakesPictures);
}

void TFrmLumivex::CreateGameExecutable(const QString& outputFile, const QString& templateFile, int count) {
  game_creation::GameJob job;
  // Every path in the list goes into the job; CreateGame itself cuts the list down to count.
  for (int i = 0; i < LisFiles->count(); ++i) job.paths << ListSubItem(LisFiles->item(i), colPath);
  job.compress = ChkCompress->isChecked();
  job.compress_text = CbbCompress->currentText();
  job.limit_size = ChkSize->isChecked();
  job.width_text = EdtWidth->text();
  job.height_text = EdtHeight->text();
  job.keep_aspect_ratio = ChkAspectRatio->isChecked();
  // The settings folder is given a trailing "/" if it lacks one before it is used as the temporary
  // folder.
  job.temp_folder = SettingsFolder.endsWith('/') ? SettingsFolder : SettingsFolder + "/";
  job.library_folder = ProgramFolder;
  // The same shared result as in RunAnimation: written by the work, read when the work ends.
  auto result = std::make_shared<game_creation::Result>();
  creation::Run(
      this,
      [=](const creation::Progress& progress) {
        *result = game_creation::CreateGame(outputFile, templateFile, count, job, progress);
      },
      [this, result] {
        // Only a failure is reported; a stopped game or one that was written says nothing.
        if (result->outcome == game_creation::Outcome::failed) ReportFailure(result->message);
      });
}
