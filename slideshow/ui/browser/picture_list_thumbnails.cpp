// The picture list's thumbnails: made off the user-interface thread, applied in list order, and
// the list's view switched between the report and the thumbnail view.
#include "slideshow/ui/browser/picture_list.h"

#include <QListWidget>
#include <QPalette>

#include "slideshow/core/picture_list_thumbnail.h"
#include "slideshow/core/picture_messages.h"
#include "slideshow/ui/browser/picture_list_roles.h"
#include "slideshow/ui/browser/picture_list_rules.h"
#include "slideshow/ui/browser/thumbnail_pass.h"
#include "slideshow/ui/shared/picture_list_item.h"

namespace rules = picture_list_rules;

// ---- Thumbnails made off the user-interface thread ------------------------------------------------

QSize TPictureList::ThumbnailGridSize() const {
  const int margin = host_->ScaleByDpi(8);
  return QSize(ImlThumbs.Width + 2 * margin,
               ImlThumbs.Height + 2 * LisFiles->fontMetrics().height() + 2 * margin);
}

void TPictureList::QueueThumbnail(QListWidgetItem* item) {
  picture_list_thumbnail::request request;
  request.path = ListSubItem(item, colPath);
  request.library_folder = host_->ProgramFolder();
  request.exif_rotate = host_->RotateByExif();
  request.cell_width = ImlThumbs.Width;
  request.cell_height = ImlThumbs.Height;
  const QPalette palette = host_->Window()->palette();
  request.back = palette.color(QPalette::Base);
  request.frame = palette.color(QPalette::Button);
  item->setData(kRoleThumbJob, ThumbPass->Add(request));
  item->setData(kRoleImageIndex, -1);
  item->setIcon(ThumbnailPlaceholder());
}

QIcon TPictureList::ThumbnailPlaceholder() {
  // A blank cell of the thumbnail's size stands in until the thumbnail comes: the icon view
  // places each item by its size when it first lays it out and does not centre it again when
  // it grows, so an item laid out by its caption alone would spill out of its cell to the right
  // (under the scroll bar in the last column).
  if (ThumbPlaceholder.isNull()) {
    QPixmap blank(ImlThumbs.Width, ImlThumbs.Height);
    blank.fill(Qt::transparent);
    ThumbPlaceholder = QIcon(blank);
  }
  return ThumbPlaceholder;
}

void TPictureList::ApplyReadyThumbnails() {
  // While a fill runs, cells wait: the list is not whole, and the jobs kept from before it are
  // claimed only once it is.
  if (!ThumbnailsShown || ListFilling()) return;
  // Cells go into ImlThumbs in list order: the scan stops at the first item still waiting.
  QStringList messages;
  for (; ThumbCursor < LisFiles->count(); ++ThumbCursor) {
    QListWidgetItem* item = LisFiles->item(ThumbCursor);
    const QVariant job = item->data(kRoleThumbJob);
    if (!job.isValid()) continue;
    if (!ThumbPass->Wanted(job.toULongLong())) {
      item->setData(kRoleThumbJob, QVariant());  // abandoned: the item goes without a cell
      continue;
    }
    std::optional<picture_list_thumbnail::result> made = ThumbPass->Take(job.toULongLong());
    if (!made) break;
    item->setData(kRoleThumbJob, QVariant());
    ImlThumbs.Images.append(QPixmap::fromImage(made->cell));
    const int index = static_cast<int>(ImlThumbs.Images.size()) - 1;
    item->setData(kRoleImageIndex, index);
    item->setIcon(QIcon(ImlThumbs.Images[index]));
    SetListSubItem(item, colMeasurements, rules::MeasurementsText(made->height, made->width));
    messages += made->messages;
  }
  ThumbPass->DropUnclaimed();
  // Shown once the cells are in: a message box may run its own loop, and the list must be whole.
  for (const QString& message : messages) picture_messages::show(message);
}

QThreadPool& TPictureList::PictureThreads() const { return ThumbPass->Pool(); }

void TPictureList::AbandonThumbnails() { ThumbPass->Restart(); }

int TPictureList::ThumbnailsOutstanding() const { return ThumbPass->Outstanding(); }

void TPictureList::CountThumbnailDecodes(bool on) { ThumbPass->CountDecodes(on); }

QHash<QString, int> TPictureList::ThumbnailDecodes() const { return ThumbPass->DecodeCounts(); }

void TPictureList::SetThumbnailsShown(bool shown) {
  CompleteListFill();
  ThumbnailsShown = shown;
  // Either way the thumbnails still being made are abandoned.
  ThumbPass->Restart();
  ThumbCursor = 0;
  if (!ThumbnailsShown) {
    // The report view shows no images; thumbnails and measurements stay stored.
    LisFiles->setViewMode(QListView::ListMode);
    LisFiles->setGridSize(QSize());
    for (int i = 0; i < LisFiles->count(); ++i) LisFiles->item(i)->setIcon(QIcon());
    return;
  }
  // Fixed cells: the items keep their places while their icons arrive one by one.
  LisFiles->setViewMode(QListView::IconMode);
  LisFiles->setMovement(QListView::Static);
  // A static view refuses drops; the list's own drags of items onto each other still come.
  LisFiles->viewport()->setAcceptDrops(true);
  LisFiles->setResizeMode(QListView::Adjust);
  LisFiles->setIconSize(QSize(ImlThumbs.Width, ImlThumbs.Height));
  LisFiles->setGridSize(ThumbnailGridSize());
  LisFiles->setWordWrap(true);
  ImlThumbs.Images.clear();
  for (int i = 0; i < LisFiles->count(); ++i) {
    QListWidgetItem* item = LisFiles->item(i);
    item->setIcon(QIcon());
    FillItemInfo(ListSubItem(item, colPath), item);
  }
}
