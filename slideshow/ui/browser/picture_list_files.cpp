// File lists: the picture list read from and written to a file list, and the file dialogs with
// a filter of their own for one use.
#include "slideshow/ui/browser/picture_list.h"

#include <QFile>
#include <QFileDialog>
#include <QListWidget>

#include "slideshow/core/native_file_name.h"
#include "slideshow/ui/browser/file_list_format.h"
#include "slideshow/ui/shared/dialog_filters.h"
#include "slideshow/ui/shared/picture_list_item.h"
#include "slideshow/ui/shared/write_whole_file.h"

// ---- Dialogs ---------------------------------------------------------------------------------

QStringList RunFilteredDialog(QFileDialog* dialog, const QString& filter, const QString& suffix, bool useSuffix) {
  const tavrolin::TFilterForOneUse use(dialog, filter, useSuffix ? suffix : QString());
  QStringList chosen;
  if (dialog->exec() == QDialog::Accepted) chosen = dialog->selectedFiles();
  return chosen;
}

// ---- File lists -----------------------------------------------------------------------------------

bool TPictureList::LoadFileList(const QString& path) {
  if (!file_list_format::is_file_list_name(path)) return true;
  // Opened by the name's own bytes: a file list in a folder named in an 8-bit code page (dropped
  // from a file manager) opens like any other.
  QFile file;
  if (!native_file_name::OpenForReading(file, path)) {
    host_->ReportFailure(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    return false;
  }
  const QByteArray bytes = file.readAll();
  if (file.error() != QFileDevice::NoError) {
    host_->ReportFailure(QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString()));
    return false;
  }
  file.close();
  Clear();
  QStringList paths;
  for (const std::string& line : file_list_format::read(std::string_view(bytes.constData(), bytes.size())))
    paths << native_file_name::Decode(QByteArray::fromStdString(line));
  FillList(paths, QString(), true, [this](int) {
    if (ThumbnailsShown) {
      ThumbCursor = 0;
      for (int i = 0; i < LisFiles->count(); ++i) QueueThumbnail(LisFiles->item(i));
      ApplyReadyThumbnails();
    }
    SelectOnly(0);
    host_->ShowSelectedPictures();
  });
  return true;
}

bool TPictureList::SaveFileList(const QString& target, QString& error) {
  std::vector<std::string> paths;
  for (int i = 0; i < LisFiles->count(); ++i)
    paths.push_back(native_file_name::Encode(ListSubItem(LisFiles->item(i), colPath)).toStdString());
  const std::string bytes = file_list_format::write(paths);
  if (!tavrolin::WriteWholeFile(target, bytes)) {
    error = QStringLiteral("Cannot create file \"%1\".").arg(target);
    return false;
  }
  return true;
}
