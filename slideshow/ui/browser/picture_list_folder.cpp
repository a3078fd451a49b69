// The folder the picture list follows: the folder tree, the file-list box under the list and its
// picture mask, and the list rebuilt when the box changes folder (keeping the thumbnails of the
// files listed again unchanged).
#include "slideshow/ui/browser/picture_list.h"

#include <QDir>
#include <QListWidget>
#include <QSet>
#include <QStackedLayout>

#include "slideshow/core/native_file_name.h"
#include "slideshow/core/picture_list_thumbnail.h"
#include "slideshow/ui/browser/file_list_box.h"
#include "slideshow/ui/browser/folder_tree.h"
#include "slideshow/ui/browser/picture_list_fill.h"
#include "slideshow/ui/browser/picture_list_roles.h"
#include "slideshow/ui/browser/picture_list_rules.h"
#include "slideshow/ui/browser/thumbnail_pass.h"
#include "slideshow/ui/shared/picture_list_item.h"

namespace rules = picture_list_rules;

namespace {

// The picture files the folder's box lists, and the formats read without the image library.
const QString kPictureMask = QStringLiteral(
    "*.BMP;*.BW;*.CUR;*.CUT;*.DDS;*.GIF;*.ICO;*.JPEG;*.JPG;*.LIF;*.LBM;*.LMP;*.MDL;*.MNG;*.PCX;"
    "*.PCD;*.PBM;*.PGM;*.PIC*;*.PNG;*.PPM;*.PSD;*.PXR;.RGB;*.RGBA;*.SGI;*.TIF;*.TIFF;*.TGA;*.WAL;"
    "*.WMF;");
const QString kReducedMask = QStringLiteral("*.BMP;*.GIF;*.ICO;*.JPEG;*.JPG;*.WMF;");

// A thumbnail of the list before a rebuild: the job still making it, or the finished cell, with
// the file facts it was made from.
struct CarriedThumbnail {
  QString date, size;
  quint64 job = 0;
  QPixmap cell;
  int width = 0, height = 0;
  bool Matches(const QListWidgetItem* item) const {
    return ListSubItem(item, colDate) == date && ListSubItem(item, colSizeKB) == size;
  }
  picture_list_thumbnail::result Made() const {
    picture_list_thumbnail::result made;
    made.cell = cell.toImage();
    made.width = width;
    made.height = height;
    return made;
  }
};

QHash<QString, CarriedThumbnail> CarriedThumbnails(QListWidget* list, const TImageList& images,
                                                   const TThumbnailPass* pass) {
  QHash<QString, CarriedThumbnail> carried;
  for (int i = 0; i < list->count(); ++i) {
    const QListWidgetItem* item = list->item(i);
    CarriedThumbnail c;
    c.date = ListSubItem(item, colDate);
    c.size = ListSubItem(item, colSizeKB);
    const QVariant job = item->data(kRoleThumbJob);
    const int index = item->data(kRoleImageIndex).toInt();
    if (job.isValid() && pass->Wanted(job.toULongLong())) {
      c.job = job.toULongLong();
    } else if (!job.isValid() && index >= 0 && index < images.Images.size()) {
      const QStringList measured = ListSubItem(item, colMeasurements).split(QStringLiteral(" * "));
      if (measured.size() != 2) continue;
      c.cell = images.Images[index];
      c.height = measured[0].toInt();
      c.width = measured[1].toInt();
    } else {
      continue;
    }
    carried.insert(ListSubItem(item, colPath), std::move(c));
  }
  return carried;
}

}  // namespace

void TPictureList::MakeFolderParts(QWidget* treePanel, QWidget* listPanel) {
  FldTree = new TFolderTree(treePanel);
  FldTree->FolderOptions.NetworkNeighborhood = true;
  FldTree->setIndentation(host_->ScaleByDpi(19));
  if (treePanel->layout()) treePanel->layout()->addWidget(FldTree);
  FldTree->OnChange = [this] { FldTreeChange(); };
  // A click on the folder still selected raises no change: after a file list it brings the
  // folder back all the same.
  connect(FldTree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) {
    if (!ListShowsFolder && node == FldTree->SelectedNode()) FldTreeChange();
  });

  FlbBack = new TFileListBox(listPanel);
  FlbBack->SetMask(kPictureMask);
  if (auto* stack = qobject_cast<QStackedLayout*>(listPanel->layout())) {
    stack->addWidget(FlbBack);
    stack->setCurrentWidget(LisFiles);
  }
  LisFiles->raise();
  // The box is always covered by the list: kept hidden, it makes no rows of a folder's names
  // that nobody could see (a stack that shows all its widgets would show it underneath).
  FlbBack->hide();
  FlbBack->OnChange = [this] { FlbBackChange(); };
}

bool TPictureList::PointFileBoxAt(const QString& path) { return FlbBack && FlbBack->SetFileName(path); }

QString TPictureList::SelectedFolder() const { return FldTree->GetDirectory(); }

void TPictureList::ShowFolder(const QString& path) { FldTree->SetDirectory(path); }

void TPictureList::SelectTopFolder() { FldTree->SelectDesktop(); }

void TPictureList::RefreshFolder() {
  FldTree->UpdateFolder();
  RereadBoxFolder();
}

void TPictureList::RereadBoxFolder() { FlbBack->Reread(); }

QString TPictureList::PictureMask() const { return FlbBack->Mask(); }

void TPictureList::ReducePictureMask() { FlbBack->SetMask(kReducedMask); }

void TPictureList::RestorePictureMask() { FlbBack->SetMask(kPictureMask); }

// ---- The folder the list follows -------------------------------------------------------------

void TPictureList::FlbBackChange() {
  if (skip_folder_change_) {
    skip_folder_change_ = false;
    ListShowsFolder = false;
    return;
  }
  current_index_ = 0;
  // Thumbnails of files listed again unchanged (the same folder read again) are kept, made or
  // still being made: a rebuild decodes only what is new or changed. A fill still under way is
  // abandoned (its items have asked for no thumbnail yet).
  ListFill->Abandon();
  auto carried = std::make_shared<QHash<QString, CarriedThumbnail>>();
  if (ThumbnailsShown) *carried = CarriedThumbnails(LisFiles, ImlThumbs, ThumbPass);
  LisFiles->clear();
  ImlThumbs.Images.clear();
  ThumbCursor = 0;
  ListShowsFolder = true;
  // The carried jobs go on while the list fills; every other earlier job is abandoned.
  QSet<quint64> carriedJobs;
  for (const CarriedThumbnail& c : *carried)
    if (c.job != 0) carriedJobs.insert(c.job);
  ThumbPass->Restart(carriedJobs);
  // The box's own folder: it is the tree's folder after a folder change, and the picture's
  // folder when the box was pointed at a picture from the command line.
  const QString folder = FlbBack->Directory();
  const QString selectedFile = FlbBack->FileName();
  listed_folder_ = folder;
  QStringList paths;
  const QStringList entries = FlbBack->Entries();
  paths.reserve(entries.size());
  for (const QString& entry : entries) paths << rules::JoinFolderEntry(folder, entry);
  // A picture chosen in the box (a picture given at start, before the window is on the screen)
  // is shown right after this: the list is made whole at once.
  FillList(paths, selectedFile, selectedFile.isEmpty(), [this, carried](int selectedRow) {
    if (selectedRow >= 0) current_index_ = selectedRow;
    ClearListSelection();
    if (LisFiles->count() > 0) {
      if (current_index_ < 0 || current_index_ >= LisFiles->count()) current_index_ = 0;
      LisFiles->item(current_index_)->setSelected(true);
    }
    if (!ThumbnailsShown) {
      ThumbPass->Restart();
      return;
    }
    // Earlier jobs of unchanged files go on; every other earlier job is abandoned.
    QSet<quint64> keep;
    std::vector<const CarriedThumbnail*> reused(LisFiles->count(), nullptr);
    for (int i = 0; i < LisFiles->count(); ++i) {
      auto found = carried->constFind(ListSubItem(LisFiles->item(i), colPath));
      if (found == carried->constEnd() || !found->Matches(LisFiles->item(i))) continue;
      reused[i] = &found.value();
      if (found->job != 0) keep.insert(found->job);
    }
    ThumbPass->Restart(keep);
    ThumbCursor = 0;
    for (int i = 0; i < LisFiles->count(); ++i) {
      QListWidgetItem* item = LisFiles->item(i);
      if (!reused[i]) QueueThumbnail(item);
      else if (reused[i]->job != 0) item->setData(kRoleThumbJob, reused[i]->job);
      else item->setData(kRoleThumbJob, ThumbPass->Offer(reused[i]->Made()));
    }
    ApplyReadyThumbnails();
  });
}

void TPictureList::FldTreeChange() {
  const QString dir = FldTree->GetDirectory();
  if (dir.isEmpty() || !native_file_name::Stat(dir).isFolder) return;
  host_->FolderChosen(dir);
  // The list holds this folder already as the box listed it (a folder given at start is listed
  // as the window is made, and the tree moves there later): listing it again would only clear
  // and refill it.
  if (!skip_folder_change_ && !listed_folder_.isEmpty() && QDir::cleanPath(listed_folder_) == QDir::cleanPath(dir))
    return;
  if (FlbBack->Directory() == dir) FlbBackChange();
  else FlbBack->SetFileName(dir);
}
