// The browser: the folder tree, the file-list box of the tree's folder, and the picture list
// that follows it or a file list, with its items' values, its thumbnails (made off the
// user-interface thread) and its order. The picture list makes and keeps the list control
// (objectName "LisFiles") and its items; the other areas read them as values through the
// operations below.
//
// What the browser needs of the main window comes through TBrowserHost; the main window's menu
// and toolbar commands call the operations below.
#pragma once

#include <QHash>
#include <QIcon>
#include <QObject>
#include <QPixmap>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "slideshow/ui/creators/creators.h"
#include "slideshow/ui/shared/image_list.h"

class QDropEvent;
class QFileDialog;
class QListWidget;
class QListWidgetItem;
class QPalette;
class QThreadPool;
class QWidget;
class TFileListBox;
class TFolderTree;
class TPictureListFill;
class TThumbnailPass;

class TBrowserHost {
 public:
  virtual ~TBrowserHost() = default;
  // The window whose palette the thumbnail cells take.
  virtual QWidget* Window() const = 0;
  virtual int ScaleByDpi(int value) const = 0;
  // A new item's display time and background colour: the slideshow options'.
  virtual QString DisplayTimeText() const = 0;
  virtual uint32_t BackColor() const = 0;
  // The info tip's format in the language in use.
  virtual QString FileHintFormat() const = 0;
  // The picture library's folder and whether JPEG thumbnails turn by their EXIF orientation.
  virtual QString ProgramFolder() const = 0;
  virtual bool RotateByExif() const = 0;
  // Unattended creation: a list fills at once.
  virtual bool Unattended() const = 0;
  virtual void ReportFailure(const QString& text) = 0;
  // The tree moved to a folder (the recent-folder box takes it).
  virtual void FolderChosen(const QString& folder) = 0;
  // Pictures joined the list: an arrangement chosen before no longer holds.
  virtual void ItemsAdded() = 0;
  // A clicked item's display time and colour shown in the picture options.
  virtual void ShowItemValues(const QString& displayTime, uint32_t backColor) = 0;
  // The list's selected pictures are shown (a double click on the list, a file list read).
  virtual void ShowSelectedPictures() = 0;
  // A key pressed in the list goes to the window's key handler, the player's too; true when the
  // key did something there (the list's own handling of it is then skipped).
  virtual bool ListKeyDown(int key, Qt::KeyboardModifiers shift) = 0;
  // The list's popup menu asked for at a point of the screen.
  virtual void ShowListMenu(const QPoint& globalPos) = 0;
};

class TPictureList : public QObject {
 public:
  // Makes the folder tree in treePanel (below what it holds), and the list with the file-list box
  // under it in listPanel (a stack of both), and connects their events. The list takes its place
  // in the window's focus order right after focusBefore. thumbSize: the thumbnail cell.
  TPictureList(QObject* owner, std::unique_ptr<TBrowserHost> host, QWidget* treePanel, QWidget* listPanel,
               QWidget* focusBefore, QSize thumbSize);
  ~TPictureList() override;

  // ---- The folder tree -------------------------------------------------------------------------
  // The tree's selected folder; empty when none is selected.
  QString SelectedFolder() const;
  // Selects the node of a folder in the tree; its change event then lists the folder.
  void ShowFolder(const QString& path);
  // Selects the tree's top node (the desktop).
  void SelectTopFolder();
  // The tree itself, for the tests and measurements.
  TFolderTree* FolderTree() const { return FldTree; }

  // ---- The folder ------------------------------------------------------------------------------
  // The next change of the file-list box's folder leaves the list as it is (a file list or an
  // appended slideshow has filled it); that change clears the flag again.
  bool SkipFolderChange() const { return skip_folder_change_; }
  void SetSkipFolderChange(bool skip) { skip_folder_change_ = skip; }
  // Keeps the flag as it is now through a scope whatever is done to it inside, and puts it back
  // at the scope's end.
  class KeepSkipFolderChange {
   public:
    explicit KeepSkipFolderChange(TPictureList& list) : list_(list), saved_(list.SkipFolderChange()) {}
    ~KeepSkipFolderChange() { list_.SetSkipFolderChange(saved_); }
    KeepSkipFolderChange(const KeepSkipFolderChange&) = delete;
    KeepSkipFolderChange& operator=(const KeepSkipFolderChange&) = delete;

   private:
    TPictureList& list_;
    bool saved_;
  };
  // Points the file-list box at a folder, or at a picture's folder with that picture selected;
  // its change event then rebuilds the list. False when no such file or folder exists.
  bool PointFileBoxAt(const QString& path);
  // The tree's folder read again, then the box's: the list is rebuilt.
  void RefreshFolder();
  // The box's folder read again (its selected file kept): the list is rebuilt, keeping the
  // thumbnails of files listed again unchanged.
  void RereadBoxFolder();
  // The box's picture mask ("*.BMP;*.GIF;..."), the full or the reduced one.
  QString PictureMask() const;
  // The box's picture mask: reduced to the formats read without the image library (after
  // switching from a playing slideshow), and back to the full mask.
  void ReducePictureMask();
  void RestorePictureMask();
  void FlbBackChange();
  void FldTreeChange();

  // ---- The items as values ----------------------------------------------------------------------
  // An item's caption, path and value columns, with its row. A picture of an appended slideshow
  // has no path; showRow holds its row in the show's table (invalid for a file's picture).
  struct Item {
    int row = 0;
    QString name;
    QString path;
    QString displayTime;
    QString backColor;
    QVariant showRow;
  };
  int Count() const;
  // The lowest selected row; -1 when none is selected.
  int FirstSelected() const;
  // The selected items, in list order.
  std::vector<Item> SelectedItems() const;
  // Clears the selection and selects the row; false (nothing selected) when there is no such row.
  bool SelectOnly(int row);
  // Every picture with its display time and colour, in list order, as a creation takes them.
  std::vector<TCreationInput::Picture> CreationPictures() const;
  // The list takes the keyboard focus unless it has it.
  void FocusList();

  // ---- Items -----------------------------------------------------------------------------------
  void AddFileToList(const QString& path, bool makeVisible);
  // A new item for an existing file, whole but not yet in the list; none for a missing file.
  QListWidgetItem* NewListItem(const QString& path);
  void FillItemInfo(const QString& path, QListWidgetItem* item);
  // Appends the pictures of `paths` that exist, in order (in steps when `inSteps`); `done` gets
  // the row of `watchedPath` (-1 when it was not added) once they all are in.
  void FillList(const QStringList& paths, const QString& watchedPath, bool inSteps, std::function<void(int)> done);
  // Long fills run in steps (picture_list_fill.h); a command that needs the whole list
  // completes the fill first.
  bool ListFilling() const;
  void CompleteListFill();
  void ClearListSelection();
  void MoveListItem(int from, int to);
  int CompareListItems(QListWidgetItem* item1, QListWidgetItem* item2, int order);

  // ---- The picture shown -----------------------------------------------------------------------
  // The row of the picture shown last, and the row whose picture is being shown now.
  int32_t CurrentIndex() const { return current_index_; }
  void MarkShown(int32_t row) { current_index_ = row; }
  // Moves the selection from the lowest selected item to the next (forward) or previous one,
  // round at the ends; fromStart goes to the first (forward) or last item instead. With nothing
  // selected the first item is selected. False for an empty list (nothing to show).
  bool StepSelection(bool forward, bool fromStart);

  // ---- The slideshow appended to the executable -------------------------------------------------
  // A picture of the show as the list holds it: its stored name, its display time and colour
  // texts, and its row in the show's table (kept in the item under kShowRowRole).
  struct ShowPicture {
    QString name;
    QString displayTime;
    QString backColor;
    int showRow = 0;
  };
  // Appends the show's pictures (they have no file: the path and file columns stay empty) and
  // selects the first item.
  void AppendShowPictures(const std::vector<ShowPicture>& pictures);

  // ---- The list's commands ---------------------------------------------------------------------
  void Clear();
  void RemoveSelected();
  void SelectAll();
  // Selects the rows the list holds now, leaving a fill under way as it is (its later rows come
  // unselected): the list's own Ctrl+A.
  void SelectListedRows();
  void InvertSelection();
  void MoveSelectedUp();
  void MoveSelectedDown();
  // Thumbnails on or off.
  void SetThumbnailsShown(bool shown);
  bool ThumbnailsOn() const { return ThumbnailsShown; }
  // Sorts the list by an order code (picture_list_rules: 1 name, 2 type, 3 size, 4 date,
  // 6 measurements, negative descending, 0 random); the items keep their selection.
  void Arrange(int code);
  // The display time / background colour of every item, or of the selected ones.
  void SetAllDisplayTimes(const QString& text);
  void SetAllBackColors(const QString& text);
  void SetSelectedDisplayTimes(const QString& text);
  void SetSelectedBackColors(const QString& text);

  // ---- File lists ------------------------------------------------------------------------------
  // False only when the file list could not be read (the list is then unchanged).
  bool LoadFileList(const QString& path);
  // Writes the paths of every item, replacing the file only once the whole list is written;
  // false with a message for the user.
  bool SaveFileList(const QString& path, QString& error);

  // ---- The list's events -----------------------------------------------------------------------
  void LisFilesClick();
  bool LisFilesKeyDown(int key, Qt::KeyboardModifiers shift);
  void LisFilesKeyUp(int key, Qt::KeyboardModifiers shift);
  QString LisFilesInfoTip(QListWidgetItem* item);
  void LisFilesButtonDown(Qt::MouseButton button, QPoint pos);
  void LisFilesDragDrop(QDropEvent* event);

  // ---- Thumbnails ------------------------------------------------------------------------------
  void QueueThumbnail(QListWidgetItem* item);
  void ApplyReadyThumbnails();
  // The icon view's cell: a thumbnail with room for a two-line caption.
  QSize ThumbnailGridSize() const;
  QIcon ThumbnailPlaceholder();
  // The threads that make the thumbnails: full pictures share them, ahead of the thumbnails.
  QThreadPool& PictureThreads() const;
  // The thumbnails still to come are abandoned, not made (the program ends).
  void AbandonThumbnails();
  // Thumbnails asked for whose cells have not arrived yet.
  int ThumbnailsOutstanding() const;
  // The cells applied to the list since it was last emptied, and one of them.
  int ThumbnailCount() const { return static_cast<int>(ImlThumbs.Images.size()); }
  QPixmap Thumbnail(int index) const { return ImlThumbs.Images.value(index); }
  // The size every thumbnail is fitted into.
  QSize ThumbnailCellSize() const { return QSize(ImlThumbs.Width, ImlThumbs.Height); }
  // With counting on, how often each file was decoded for a thumbnail since (the tests and the
  // benchmark check that a file is read once per thumbnail change).
  void CountThumbnailDecodes(bool on);
  QHash<QString, int> ThumbnailDecodes() const;

 private:
  // The list's mouse, key, tip and drag events, handed to the handlers above.
  class ListEvents;
  // Makes the list control in listPanel.
  void MakeList(QWidget* listPanel, QWidget* focusBefore);
  // Makes the folder tree in treePanel and the file-list box in listPanel, under the list.
  void MakeFolderParts(QWidget* treePanel, QWidget* listPanel);
  // Hands the list's events to the handlers above.
  void WatchListEvents();
  // Moves every selected item one place up or down, with its selection.
  void MoveSelected(bool up);

  std::unique_ptr<TBrowserHost> host_;
  QListWidget* LisFiles = nullptr;
  TFileListBox* FlbBack = nullptr;
  TFolderTree* FldTree = nullptr;
  TPictureListFill* ListFill = nullptr;
  // Thumbnails are made on worker threads (thumbnail_pass.h) and applied here in list order:
  // ThumbCursor is the first row that may still wait for its cell.
  TThumbnailPass* ThumbPass = nullptr;
  int ThumbCursor = 0;
  TImageList ImlThumbs;
  bool ThumbnailsShown = false;
  // The row a drag of list items started from (-1: none).
  int32_t DragIndex = -1;
  // The list shows the pictures of the box's folder (not a file list, nor a list emptied by
  // hand): only then does a click on the folder already selected in the tree change nothing.
  bool ListShowsFolder = false;
  int32_t current_index_ = 0;
  bool skip_folder_change_ = false;
  // The folder whose pictures the list holds as the box listed them (its fill may still run),
  // untouched since; empty once anything else has changed the list's rows.
  QString listed_folder_;
  bool appending_fill_ = false;  // a fill's rows are going in
  QIcon ThumbPlaceholder;  // stands in for a thumbnail still being made
};

// Runs a file dialog with a filter of its own for this one use ("desc|pattern|..."), and puts
// the previous filter (and default suffix) back afterwards, also after a cancel.
QStringList RunFilteredDialog(QFileDialog* dialog, const QString& filter, const QString& suffix, bool useSuffix);
