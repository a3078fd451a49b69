// The browser's picture list: adding and filling items, the folder it follows, file lists,
// moving, arranging and removing items, thumbnails, display times and colours, and dragging
// items onto each other.
#include "slideshow/ui/browser/picture_list.h"

#include "slideshow/core/file_extension.h"
#include "slideshow/ui/shared/dialog_filters.h"

#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHelpEvent>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QRandomGenerator>
#include <QStackedLayout>
#include <QTimer>
#include <QToolTip>

#include "slideshow/core/picture_list_thumbnail.h"
#include "slideshow/core/picture_messages.h"
#include "slideshow/ui/browser/file_list_box.h"
#include "slideshow/ui/browser/file_list_format.h"
#include "slideshow/ui/browser/folder_tree.h"
#include "slideshow/ui/browser/list_stepping.h"
#include "slideshow/core/native_file_name.h"
#include "slideshow/ui/browser/picture_list_fill.h"
#include "slideshow/ui/browser/picture_list_rules.h"
#include "slideshow/ui/browser/thumbnail_pass.h"
#include "slideshow/ui/shared/picture_list_item.h"
#include "slideshow/ui/shared/whole_file.h"

namespace rules = picture_list_rules;

namespace {

// The picture files the folder's box lists, and the formats read without the image library.
const QString kPictureMask = QStringLiteral(
    "*.BMP;*.BW;*.CUR;*.CUT;*.DDS;*.GIF;*.ICO;*.JPEG;*.JPG;*.LIF;*.LBM;*.LMP;*.MDL;*.MNG;*.PCX;"
    "*.PCD;*.PBM;*.PGM;*.PIC*;*.PNG;*.PPM;*.PSD;*.PXR;.RGB;*.RGBA;*.SGI;*.TIF;*.TIFF;*.TGA;*.WAL;"
    "*.WMF;");
const QString kReducedMask = QStringLiteral("*.BMP;*.GIF;*.ICO;*.JPEG;*.JPG;*.WMF;");
const QString kDefaultHint = QStringLiteral("Name %s\r\nType %s\r\nSize %s KB\r\nDate %s");
// Where an item keeps the index of its thumbnail in ImlThumbs (-1: none).
constexpr int kRoleImageIndex = Qt::UserRole + 100;
// Where an item waiting for its thumbnail keeps the job that makes it (absent: none waited for).
constexpr int kRoleThumbJob = Qt::UserRole + 101;
// The drag of list items onto each other or onto a picture window.
const QString kListDragFormat = QStringLiteral("application/x-tavrolin-list-items");

}  // namespace

class TPictureList::ListEvents : public QObject {
 public:
  explicit ListEvents(TPictureList* main) : QObject(main), main_(main) {}

  bool eventFilter(QObject* watched, QEvent* event) override {
    QListWidget* list = main_->LisFiles;
    switch (event->type()) {
      case QEvent::MouseButtonPress: {
        if (watched != list->viewport()) break;
        auto* e = static_cast<QMouseEvent*>(event);
        press_ = e->position().toPoint();
        Qt::MouseButton button = e->button();
        // After the list has taken the click (and selected what was clicked).
        QTimer::singleShot(0, main_, [m = main_, button, p = press_] { m->LisFilesButtonDown(button, p); });
        break;
      }
      case QEvent::MouseMove: {
        if (watched != list->viewport()) break;
        auto* e = static_cast<QMouseEvent*>(event);
        if (!(e->buttons() & Qt::LeftButton) || main_->DragIndex < 0) break;
        if ((e->position().toPoint() - press_).manhattanLength() < 10) return true;
        auto* drag = new QDrag(list);
        auto* mime = new QMimeData;
        mime->setData(kListDragFormat, QByteArray::number(main_->DragIndex));
        drag->setMimeData(mime);
        drag->exec(Qt::MoveAction | Qt::CopyAction);
        main_->DragIndex = -1;
        return true;
      }
      case QEvent::MouseButtonRelease:
        if (watched == list->viewport() && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
          main_->DragIndex = -1;
          QTimer::singleShot(0, main_, [m = main_] { m->LisFilesClick(); });
        }
        break;
      case QEvent::KeyPress:
        // The keys of the window's table (arrows, Page Up and Down, Space, Home, End, Delete,
        // Ctrl+A, the keypad) move and show as in the player, instead of the list's own moves.
        if (watched == list) {
          auto* e = static_cast<QKeyEvent*>(event);
          if (main_->LisFilesKeyDown(e->key(), e->modifiers())) return true;
        }
        break;
      case QEvent::KeyRelease:
        if (watched == list) {
          auto* e = static_cast<QKeyEvent*>(event);
          main_->LisFilesKeyUp(e->key(), e->modifiers());
        }
        break;
      case QEvent::ToolTip: {
        if (watched != list->viewport()) break;
        auto* e = static_cast<QHelpEvent*>(event);
        QString tip = main_->LisFilesInfoTip(list->itemAt(e->pos()));
        tip.remove(u'\r');
        if (tip.isEmpty()) QToolTip::hideText();
        else QToolTip::showText(e->globalPos(), tip, list);
        return true;
      }
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        if (watched != list->viewport()) break;
        auto* e = static_cast<QDragMoveEvent*>(event);
        if (qobject_cast<QAbstractItemView*>(e->source())) {
          e->acceptProposedAction();
          return true;
        }
        e->ignore();  // files from outside go on to the main window
        return false;
      }
      case QEvent::Drop: {
        if (watched != list->viewport()) break;
        auto* e = static_cast<QDropEvent*>(event);
        if (!qobject_cast<QAbstractItemView*>(e->source())) return false;
        main_->LisFilesDragDrop(e);
        e->acceptProposedAction();
        return true;
      }
      default:
        break;
    }
    return false;
  }

 private:
  TPictureList* main_;
  QPoint press_;
};

namespace {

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

// ---- Dialogs ---------------------------------------------------------------------------------

QStringList RunFilteredDialog(QFileDialog* dialog, const QString& filter, const QString& suffix, bool useSuffix) {
  const tavrolin::TFilterForOneUse use(dialog, filter, useSuffix ? suffix : QString());
  QStringList chosen;
  if (dialog->exec() == QDialog::Accepted) chosen = dialog->selectedFiles();
  return chosen;
}

// ---- Controls --------------------------------------------------------------------------------

TPictureList::TPictureList(QObject* owner, std::unique_ptr<TBrowserHost> host, QWidget* treePanel,
                           QWidget* listPanel, QWidget* focusBefore, QSize thumbSize)
    : QObject(owner), host_(std::move(host)) {
  setObjectName("PictureList");
  MakeList(listPanel, focusBefore);
  ImlThumbs.Width = thumbSize.width();
  ImlThumbs.Height = thumbSize.height();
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

  // Icons are arranged automatically in the thumbnail view; items move only by the commands.
  LisFiles->setMovement(QListView::Static);
  LisFiles->setResizeMode(QListView::Adjust);
  LisFiles->setIconSize(QSize(ImlThumbs.Width, ImlThumbs.Height));
  // Every item is one line (one thumbnail cell in the icon view): the view takes one item's
  // size for all, instead of laying out each item's text whenever rows come in.
  LisFiles->setUniformItemSizes(true);

  ListFill = new TPictureListFill(this);
  ThumbPass = new TThumbnailPass(this);
  ThumbPass->OnReady = [this] { ApplyReadyThumbnails(); };
  // Rows that leave, move or are re-sorted may put a waiting item before the cursor.
  QAbstractItemModel* model = LisFiles->model();
  auto rescan = [this] { ThumbCursor = 0; };
  connect(model, &QAbstractItemModel::rowsRemoved, this, rescan);
  connect(model, &QAbstractItemModel::rowsMoved, this, rescan);
  connect(model, &QAbstractItemModel::layoutChanged, this, rescan);
  connect(model, &QAbstractItemModel::modelReset, this, rescan);
  // Rows that go, move or are re-sorted, and rows added but by the folder's own fill, make the
  // list something other than the folder's listing.
  auto unlisted = [this] { listed_folder_.clear(); };
  connect(model, &QAbstractItemModel::rowsRemoved, this, unlisted);
  connect(model, &QAbstractItemModel::rowsMoved, this, unlisted);
  connect(model, &QAbstractItemModel::layoutChanged, this, unlisted);
  connect(model, &QAbstractItemModel::modelReset, this, unlisted);
  connect(model, &QAbstractItemModel::rowsInserted, this, [this] {
    if (!appending_fill_) listed_folder_.clear();
  });
  LisFiles->setDragEnabled(false);
  LisFiles->setDragDropMode(QAbstractItemView::NoDragDrop);
  LisFiles->viewport()->setAcceptDrops(true);
  auto* events = new ListEvents(this);
  LisFiles->installEventFilter(events);
  LisFiles->viewport()->installEventFilter(events);
  DragIndex = -1;
}

TPictureList::~TPictureList() = default;

void TPictureList::MakeList(QWidget* listPanel, QWidget* focusBefore) {
  LisFiles = new QListWidget(listPanel);
  LisFiles->setObjectName("LisFiles");
  LisFiles->setViewMode(QListView::ListMode);
  LisFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
  LisFiles->setEditTriggers(QAbstractItemView::NoEditTriggers);
  LisFiles->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(LisFiles, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& p) { host_->ShowListMenu(LisFiles->viewport()->mapToGlobal(p)); });
  connect(LisFiles, &QListWidget::itemDoubleClicked, this, [this] { host_->ShowSelectedPictures(); });
  if (auto* stack = qobject_cast<QStackedLayout*>(listPanel->layout())) stack->addWidget(LisFiles);
  // Made after the window's other controls, the list still comes next after the folder box when
  // Tab moves the focus.
  if (focusBefore) QWidget::setTabOrder(focusBefore, LisFiles);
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

// ---- The items as values ------------------------------------------------------------------------

int TPictureList::Count() const { return LisFiles->count(); }

int TPictureList::FirstSelected() const {
  for (int i = 0; i < LisFiles->count(); ++i)
    if (LisFiles->item(i)->isSelected()) return i;
  return -1;
}

std::vector<TPictureList::Item> TPictureList::SelectedItems() const {
  std::vector<Item> items;
  for (int i = 0; i < LisFiles->count(); ++i) {
    const QListWidgetItem* item = LisFiles->item(i);
    if (!item->isSelected()) continue;
    items.push_back({i, item->text(), ListSubItem(item, colPath), ListSubItem(item, colDisplayTime),
                     ListSubItem(item, colBackColor), item->data(kShowRowRole)});
  }
  return items;
}

bool TPictureList::SelectOnly(int row) {
  ClearListSelection();
  if (row < 0 || row >= LisFiles->count()) return false;
  LisFiles->item(row)->setSelected(true);
  return true;
}

std::vector<TCreationInput::Picture> TPictureList::CreationPictures() const {
  std::vector<TCreationInput::Picture> pictures;
  pictures.reserve(LisFiles->count());
  for (int i = 0; i < LisFiles->count(); ++i) {
    const QListWidgetItem* item = LisFiles->item(i);
    pictures.push_back({ListSubItem(item, colPath), ListSubItem(item, colDisplayTime), ListSubItem(item, colBackColor)});
  }
  return pictures;
}

void TPictureList::FocusList() {
  if (!LisFiles->hasFocus()) LisFiles->setFocus();
}

bool TPictureList::ListHasFocus() const { return LisFiles->hasFocus(); }

// ---- Items -------------------------------------------------------------------------------------

void TPictureList::AddFileToList(const QString& path, bool makeVisible) {
  // A picture added by hand goes after every picture of a fill still under way.
  CompleteListFill();
  QListWidgetItem* item = NewListItem(path);
  if (!item) return;
  host_->ItemsAdded();
  ClearListSelection();
  LisFiles->addItem(item);
  item->setSelected(true);
  if (makeVisible) LisFiles->scrollToItem(item, QAbstractItemView::EnsureVisible);
  if (ThumbnailsShown) QueueThumbnail(item);
}

namespace {

// The file facts of an item: type, size, date and the info tip, from what the system says of it.
void SetItemFacts(QListWidgetItem* item, const QString& path, const native_file_name::Facts& facts,
                  const QString& hintFormat) {
  QString sizeText = QStringLiteral("0");
  QString dateText, infoText;
  QString type = file_extension::Of(path);
  if (facts.isFile) {
    sizeText = rules::SizeText(facts.size);
    dateText = rules::DateText(facts.modified);
    infoText = rules::FillHint(hintFormat.isEmpty() ? kDefaultHint : hintFormat,
                               native_file_name::Displayed(rules::FileNameOf(path)), type, sizeText, dateText);
  }
  SetListSubItem(item, colType, type);
  SetListSubItem(item, colSizeKB, sizeText);
  SetListSubItem(item, colDate, dateText);
  SetListSubItem(item, colInfoText, infoText);
  SetListSubItem(item, colMeasurements, QString());
}

}  // namespace

QListWidgetItem* TPictureList::NewListItem(const QString& path) {
  if (path.isEmpty()) return nullptr;
  // Asked with the name's own bytes: a name in an 8-bit code page names its file too.
  const native_file_name::Facts facts = native_file_name::Stat(path);
  if (!facts.isFile) return nullptr;
  // Built whole before it joins the list: setting the columns of an item in the list would
  // tell the view of each one.
  auto* item = new QListWidgetItem(native_file_name::Displayed(rules::FileNameOf(path)));
  SetListSubItem(item, colPath, path);
  SetListSubItem(item, colDisplayTime, host_->DisplayTimeText());
  SetListSubItem(item, colBackColor, QString::number(host_->BackColor()));
  item->setData(kRoleImageIndex, -1);
  if (ThumbnailsShown) item->setIcon(ThumbnailPlaceholder());
  SetItemFacts(item, path, facts, host_->FileHintFormat());
  return item;
}

void TPictureList::FillItemInfo(const QString& path, QListWidgetItem* item) {
  SetItemFacts(item, path, native_file_name::Stat(path), host_->FileHintFormat());
  item->setData(kRoleThumbJob, QVariant());
  if (ThumbnailsShown) QueueThumbnail(item);
}

namespace {

// Items a fill has built and not yet put into the list; freed with the fill when it is abandoned.
struct BuiltItems {
  QList<QListWidgetItem*> items;
  BuiltItems() = default;
  BuiltItems(const BuiltItems&) = delete;
  BuiltItems& operator=(const BuiltItems&) = delete;
  ~BuiltItems() { qDeleteAll(items); }
};

// Appends built items to the list in one insert of its model, so the view hears of the new rows
// once and not once per item. The model makes the rows empty; each takes its built item's values
// (a copy that tells nobody) before the event loop runs again, so the view lays them out whole.
void AppendInOneInsert(QListWidget* list, QList<QListWidgetItem*> items) {
  const int first = list->count();
  if (!list->model()->insertRows(first, static_cast<int>(items.size()))) {
    for (QListWidgetItem* item : items) list->addItem(item);
    return;
  }
  for (qsizetype i = 0; i < items.size(); ++i) {
    *list->item(first + static_cast<int>(i)) = *items[i];
    delete items[i];
  }
}

}  // namespace

void TPictureList::FillList(const QStringList& paths, const QString& watchedPath, bool inSteps,
                           std::function<void(int)> done) {
  auto built = std::make_shared<BuiltItems>();
  auto watchedRow = std::make_shared<int>(-1);
  TPictureListFill::Work work;
  work.take = [this, built, watchedRow, watchedPath](const QString& path) {
    QListWidgetItem* item = NewListItem(path);
    if (!item) return;
    if (*watchedRow < 0 && !watchedPath.isEmpty() && path == watchedPath)
      *watchedRow = static_cast<int>(LisFiles->count() + built->items.size());
    built->items.append(item);
  };
  work.flush = [this, built] {
    if (built->items.isEmpty()) return;
    host_->ItemsAdded();
    appending_fill_ = true;
    AppendInOneInsert(LisFiles, std::exchange(built->items, {}));
    appending_fill_ = false;
  };
  work.done = [watchedRow, done = std::move(done)] { done(*watchedRow); };
  // An unattended creation has no window to keep answering: it fills at once and goes on.
  ListFill->Start(paths, std::move(work), inSteps && !host_->Unattended());
}

bool TPictureList::ListFilling() const { return ListFill && ListFill->Running(); }

void TPictureList::CompleteListFill() {
  if (ListFill) ListFill->Complete();
}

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

void TPictureList::ClearListSelection() { LisFiles->clearSelection(); }

// ---- The picture shown -----------------------------------------------------------------------

bool TPictureList::StepSelection(bool forward, bool fromStart) {
  const int count = LisFiles->count();
  if (count == 0) return false;
  int lowest = -1;
  for (int i = 0; i < count && lowest < 0; ++i)
    if (LisFiles->item(i)->isSelected()) lowest = i;
  if (lowest < 0) {
    LisFiles->item(0)->setSelected(true);
    return true;
  }
  const int target = list_stepping::move_index(lowest, count, forward, fromStart);
  LisFiles->item(lowest)->setSelected(false);
  LisFiles->item(target)->setSelected(true);
  LisFiles->scrollToItem(LisFiles->item(target));
  current_index_ = target;
  return true;
}

// ---- The slideshow appended to the executable ---------------------------------------------------

void TPictureList::AppendShowPictures(const std::vector<ShowPicture>& pictures) {
  for (const ShowPicture& picture : pictures) {
    auto* item = new QListWidgetItem(picture.name);
    for (int column = colPath; column <= colMeasurements; ++column) SetListSubItem(item, column, QString());
    SetListSubItem(item, colDisplayTime, picture.displayTime);
    SetListSubItem(item, colBackColor, picture.backColor);
    item->setData(kShowRowRole, picture.showRow);
    LisFiles->addItem(item);
  }
  if (LisFiles->count() > 0) LisFiles->item(0)->setSelected(true);
}

void TPictureList::MoveListItem(int from, int to) {
  QListWidgetItem* a = LisFiles->item(from);
  QListWidgetItem* b = LisFiles->item(to);
  if (!a || !b || a == b) return;
  auto swapData = [&](int role) {
    QVariant t = a->data(role);
    a->setData(role, b->data(role));
    b->setData(role, t);
  };
  swapData(Qt::DisplayRole);
  swapData(Qt::DecorationRole);
  swapData(kRoleImageIndex);
  swapData(kRoleThumbJob);
  for (int column = colPath; column <= colBackColor; ++column) swapData(Qt::UserRole + column);
  ThumbCursor = 0;  // a waiting item may have moved before the cursor
  listed_folder_.clear();
}

int TPictureList::CompareListItems(QListWidgetItem* item1, QListWidgetItem* item2, int order) {
  auto keys = [](QListWidgetItem* item) {
    rules::SortKeys k;
    k.name = item->text();
    k.type = ListSubItem(item, colType);
    k.size = ListSubItem(item, colSizeKB);
    k.date = ListSubItem(item, colDate);
    k.measurements = ListSubItem(item, colMeasurements);
    return k;
  };
  return rules::CompareItems(keys(item1), keys(item2), order,
                             [] { return QRandomGenerator::global()->bounded(3) - 1; });
}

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

// ---- Editing the items' values ----------------------------------------------------------------

void TPictureList::LisFilesClick() {
  for (int i = 0; i < LisFiles->count(); ++i) {
    QListWidgetItem* item = LisFiles->item(i);
    if (!item->isSelected()) continue;
    host_->ShowItemValues(ListSubItem(item, colDisplayTime), ItemBackColor(item));
    return;
  }
}

bool TPictureList::LisFilesKeyDown(int key, Qt::KeyboardModifiers shift) { return host_->ListKeyDown(key, shift); }

void TPictureList::LisFilesKeyUp(int, Qt::KeyboardModifiers) { LisFilesClick(); }

QString TPictureList::LisFilesInfoTip(QListWidgetItem* item) {
  if (!item) return QString();
  return ListSubItem(item, colInfoText) + QStringLiteral("\r\n") + ListSubItem(item, colMeasurements);
}

// ---- Values, thumbnails and order -------------------------------------------------------------

void TPictureList::SetAllDisplayTimes(const QString& text) {
  for (int i = 0; i < LisFiles->count(); ++i) SetListSubItem(LisFiles->item(i), colDisplayTime, text);
}

void TPictureList::SetAllBackColors(const QString& text) {
  for (int i = 0; i < LisFiles->count(); ++i) SetListSubItem(LisFiles->item(i), colBackColor, text);
}

void TPictureList::SetSelectedDisplayTimes(const QString& text) {
  for (QListWidgetItem* item : LisFiles->selectedItems()) SetListSubItem(item, colDisplayTime, text);
}

void TPictureList::SetSelectedBackColors(const QString& text) {
  for (QListWidgetItem* item : LisFiles->selectedItems()) SetListSubItem(item, colBackColor, text);
}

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

void TPictureList::Arrange(int code) {
  CompleteListFill();
  const int count = LisFiles->count();
  QVector<QListWidgetItem*> items(count);
  for (int i = 0; i < count; ++i) items[i] = LisFiles->item(i);
  std::vector<int> order = rules::SortedOrder(
      count, [&](int a, int b) { return CompareListItems(items[a], items[b], code); });
  // The items move with their selection.
  QVector<bool> selected(count);
  for (int i = 0; i < count; ++i) selected[i] = items[i]->isSelected();
  QListWidgetItem* current = LisFiles->currentItem();
  LisFiles->setUpdatesEnabled(false);
  for (int i = count - 1; i >= 0; --i) LisFiles->takeItem(i);
  for (int index : order) LisFiles->addItem(items[index]);
  for (int i = 0; i < count; ++i) items[i]->setSelected(selected[i]);
  if (current) LisFiles->setCurrentItem(current, QItemSelectionModel::NoUpdate);
  LisFiles->setUpdatesEnabled(true);
}

// ---- Moving, removing, selecting ----------------------------------------------------------------

void TPictureList::MoveSelectedUp() { MoveSelected(true); }

void TPictureList::MoveSelectedDown() { MoveSelected(false); }

void TPictureList::MoveSelected(bool up) {
  CompleteListFill();
  std::vector<bool> selected(LisFiles->count());
  for (int i = 0; i < LisFiles->count(); ++i) selected[i] = LisFiles->item(i)->isSelected();
  for (const auto& [from, to] : up ? rules::MoveUp(selected) : rules::MoveDown(selected)) {
    MoveListItem(from, to);
    LisFiles->item(from)->setSelected(false);
    LisFiles->item(to)->setSelected(true);
    LisFiles->scrollToItem(LisFiles->item(to), QAbstractItemView::EnsureVisible);
  }
}

void TPictureList::LisFilesButtonDown(Qt::MouseButton button, QPoint) {
  DragIndex = -1;
  if (button != Qt::LeftButton) return;
  for (int i = 0; i < LisFiles->count(); ++i) {
    if (LisFiles->item(i)->isSelected()) {
      DragIndex = i;
      return;
    }
  }
}

void TPictureList::LisFilesDragDrop(QDropEvent* event) {
  CompleteListFill();
  QListWidgetItem* target = LisFiles->itemAt(event->position().toPoint());
  if (!target) return;
  const int to = LisFiles->row(target);
  if (DragIndex >= 0 && DragIndex < LisFiles->count()) MoveListItem(DragIndex, to);
  ClearListSelection();
  LisFiles->item(to)->setSelected(true);
}

void TPictureList::RemoveSelected() {
  CompleteListFill();
  LisFiles->setUpdatesEnabled(false);
  int i = 0;
  while (i < LisFiles->count()) {
    if (LisFiles->item(i)->isSelected()) delete LisFiles->takeItem(i);
    else ++i;
  }
  LisFiles->setUpdatesEnabled(true);
}

void TPictureList::Clear() {
  ListShowsFolder = false;
  if (ListFill) ListFill->Abandon();
  if (ThumbPass) ThumbPass->Restart();
  LisFiles->clear();
  ImlThumbs.Images.clear();
  ThumbCursor = 0;
}

void TPictureList::SelectAll() {
  CompleteListFill();
  LisFiles->selectAll();
}

void TPictureList::SelectListedRows() { LisFiles->selectAll(); }

void TPictureList::InvertSelection() {
  CompleteListFill();
  for (int i = 0; i < LisFiles->count(); ++i) LisFiles->item(i)->setSelected(!LisFiles->item(i)->isSelected());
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
