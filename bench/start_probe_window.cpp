// The anchor of the start benchmark: a minimal Qt Widgets picture viewer's window (a main window
// with a folder tree beside a list), shown at once. What any Qt viewer pays to come up.
#include <QApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QListWidget>
#include <QMainWindow>
#include <QSplitter>
#include <QTreeView>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  auto* splitter = new QSplitter(&window);
  auto* model = new QFileSystemModel(&window);
  model->setRootPath(QDir::rootPath());
  auto* tree = new QTreeView(splitter);
  tree->setModel(model);
  auto* list = new QListWidget(splitter);
  list->addItems({"one.jpg", "two.jpg", "three.jpg"});
  window.setCentralWidget(splitter);
  window.resize(800, 600);
  window.show();
  return app.exec();
}
