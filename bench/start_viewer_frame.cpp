// The second anchor of the start benchmark: the frame any Qt Widgets picture viewer shows at
// start, as such a program is usually written (every part made in the window's constructor):
// a main window with a menu bar of as many menus as Tavrolin's, filled with their items and
// shortcuts, a toolbar with as many icon buttons, a folder tree on the file-system model beside
// an empty icon list, and a status bar. Shown at once.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QListView>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QTreeView>

namespace {

struct MenuFrame {
  const char* title;
  std::initializer_list<const char*> items;  // nullptr: a separator
};

// Menus of a picture viewer, as many as Tavrolin has (one of them, Window, it keeps hidden),
// with about as many items.
const MenuFrame kMenus[] = {
    {"&File", {"&Open...", "Open &folder...", "&Save as...", "&Print...", nullptr, "Export as GIF...",
               "Export as video...", "Export as slideshow...", nullptr, "&Quit"}},
    {"&Edit", {"&Copy", "&Paste", "&Delete", nullptr, "Select &all", "&Invert selection", nullptr, "Rotate left",
               "Rotate right"}},
    {"&View", {"Zoom &in", "Zoom &out", "&Fit to window", "&Actual size", nullptr, "&Next", "&Previous",
               "F&ull screen", "&Slideshow", "&Thumbnails", nullptr, "&Refresh"}},
    {"&Window", {"Allow multiple", "Tile", "Cascade"}},
    {"&Language", {"English"}},
    {"&Help", {"&Contents", "&License", "Changes", "Check for update", nullptr, "&About"}},
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("Viewer");

  int shortcut = 0;
  for (const MenuFrame& m : kMenus) {
    QMenu* menu = window.menuBar()->addMenu(QString::fromLatin1(m.title));
    for (const char* item : m.items) {
      if (item == nullptr) {
        menu->addSeparator();
        continue;
      }
      QAction* action = menu->addAction(QString::fromLatin1(item));
      if (shortcut < 12) action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_A + shortcut++)));
    }
  }

  // As many icon buttons as Tavrolin's toolbar, with the style's standard pictures.
  const QStyle::StandardPixmap icons[] = {
      QStyle::SP_DialogOpenButton,  QStyle::SP_DialogSaveButton,       QStyle::SP_ComputerIcon,
      QStyle::SP_FileDialogContentsView, QStyle::SP_MediaPlay,        QStyle::SP_MediaVolume,
      QStyle::SP_ArrowBack,         QStyle::SP_ArrowForward,           QStyle::SP_DialogResetButton,
      QStyle::SP_FileDialogNewFolder, QStyle::SP_TrashIcon,           QStyle::SP_ArrowUp,
      QStyle::SP_ArrowDown,         QStyle::SP_FileDialogDetailedView, QStyle::SP_MediaSeekForward};
  QToolBar* toolbar = window.addToolBar("Main");
  toolbar->setIconSize(QSize(16, 16));
  for (auto icon : icons) toolbar->addAction(window.style()->standardIcon(icon), "");

  auto* splitter = new QSplitter(&window);
  auto* model = new QFileSystemModel(&window);
  model->setRootPath(QDir::rootPath());
  model->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot);
  auto* tree = new QTreeView(splitter);
  tree->setModel(model);
  auto* icons_list = new QListView(splitter);
  icons_list->setViewMode(QListView::IconMode);
  icons_list->setModel(new QStandardItemModel(&window));
  splitter->setStretchFactor(1, 1);
  window.setCentralWidget(splitter);

  window.statusBar()->addWidget(new QLabel("0/0"));
  window.resize(1001, 662);
  window.show();
  return app.exec();
}
