// The main window's command line, examined once at start-up: its pictures are shown, a folder
// becomes the start folder, a file list is loaded with the values that follow it, and an output
// of a kind the program makes turns the run into an unattended creation that ends the program.
#include "slideshow/ui/main_window/frm_lumivex.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <functional>
#include <stdexcept>

#include "slideshow/ui/browser/picture_list.h"
#include "slideshow/ui/creators/creators.h"
#include "slideshow/ui/main_window/command_line.h"
#include "slideshow/ui/shared/color_panel.h"

void TFrmLumivex::ExamineCommandLine() {
  const tavrolin::ExaminedArguments examined = tavrolin::ExamineArguments(arguments_);
  TFrmPicChild* window = ActivePicture;
  for (const tavrolin::ExaminedArguments::Picture& picture : examined.pictures) {
    // The first argument's picture shows where the list shows its pictures; each later one gets
    // a picture window of its own.
    if (!picture.first) window = CreatePictureWindow(picture.path);
    if (!Browser->PointFileBoxAt(picture.path))
      throw std::runtime_error(("Cannot find the file " + picture.path).toStdString());
    LisFilesDblClick();
    UpdateStatus(window);
  }
  if (!examined.folder.isEmpty()) StartFolder = examined.folder;
  if (examined.list >= 0) TakeFileList(arguments_[examined.list], tavrolin::FileListValuesOf(examined.values));
}

void TFrmLumivex::TakeFileList(const QString& list, const tavrolin::FileListValues& values) {
  // An output of a kind the program makes turns the run into an unattended creation from here
  // on: a file list that cannot be read ends it with a message on standard error.
  const bool create = values.creates != tavrolin::CreatorOutput::none;
  if (create) BatchMode = true;
  Browser->SetSkipFolderChange(true);
  Browser->LoadFileList(list);
  if (create && BatchFailed) {
    close();
    return;
  }
  if (values.time) {
    CbbTime->setEditText(*values.time);
    CbbTimeChange();
  }
  if (values.colour) {
    PnlColor->SetColorValue(*values.colour);
    PnlColorClick(false);
  }
  // A size or a compression given turns its option on as the user's click would.
  auto turnOn = [](QCheckBox* option, const std::function<void()>& clicked) {
    if (option->isChecked()) return;
    option->setChecked(true);
    clicked();
  };
  if (values.width) {
    EdtWidth->setText(*values.width);
    turnOn(ChkSize, [this] { ChkSizeClick(); });
  }
  if (values.height) {
    EdtHeight->setText(*values.height);
    turnOn(ChkSize, [this] { ChkSizeClick(); });
  }
  if (values.compression) {
    CbbCompress->setEditText(*values.compression);
    turnOn(ChkCompress, [this] { ChkCompressClick(); });
  }
  if (create) RunUnattendedCreation(values.creates, values.output);
}

void TFrmLumivex::RunUnattendedCreation(tavrolin::CreatorOutput kind, const QString& output) {
  switch (kind) {
    case tavrolin::CreatorOutput::avi:
      Creators->CreateAviClip(output);
      break;
    case tavrolin::CreatorOutput::gif:
      Creators->CreateGifAnimation(output);
      break;
    case tavrolin::CreatorOutput::swf:
      Creators->CreateSwfAnimation(output);
      break;
    case tavrolin::CreatorOutput::executable:
    case tavrolin::CreatorOutput::none:
      Creators->CreateExecutable(output);
      break;
  }
  // Only the creation's own result tells: another run may have replaced the output meanwhile,
  // and a new file may take the inode number of the one it replaced.
  if (!BatchFailed && !Creators->LastCreationWritten()) ReportFailure("Nothing was written to " + output);
  close();
}
