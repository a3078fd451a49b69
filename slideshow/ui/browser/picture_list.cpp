// The browser's picture list: its controls, its items as values, adding and filling items, the
// picture shown, the appended slideshow's pictures, the items' display times and colours, their
// order, and moving, removing and selecting them. The list's events, the folder it follows, its
// thumbnails and file lists are in the picture_list_*.cpp files beside this one.
#include "slideshow/ui/browser/picture_list.h"

#include <QListWidget>
#include <QRandomGenerator>
#include <QStackedLayout>

#include "slideshow/core/file_extension.h"
#include "slideshow/core/native_file_name.h"
#include "slideshow/ui/browser/list_stepping.h"
#include "slideshow/ui/browser/picture_list_fill.h"
#include "slideshow/ui/browser/picture_list_roles.h"
#include "slideshow/ui/browser/picture_list_rules.h"
#include "slideshow/ui/browser/thumbnail_pass.h"
#include "slideshow/ui/shared/picture_list_item.h"

namespace rules = picture_list_rules;

namespace {

const QString kDefaultHint = QStringLiteral("Name %s\r\nType %s\r\nSize %s KB\r\nDate %s");

}  // namespace

// ---- The controls --------------------------------------------------------------------------------

TPictureList::TPictureList(QObject* owner, std::unique_ptr<TBrowserHost> host, QWidget* treePanel,
                           QWidget* listPanel, QWidget* focusBefore, QSize thumbSize)
    : QObject(owner), host_(std::move(host)) {
  setObjectName("PictureList");
  MakeList(listPanel, focusBefore);
  ImlThumbs.Width = thumbSize.width();
  ImlThumbs.Height = thumbSize.height();
  MakeFolderParts(treePanel, listPanel);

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
  WatchListEvents();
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
  swapData(kShowRowRole);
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

// ---- The items' values and order --------------------------------------------------------------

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
