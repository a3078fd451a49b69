#include "tools/games/game_pictures.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <memory>

#include "slideshow/core/game_file.h"

GamePictures read_game_pictures(const QString& path) {
  GamePictures game;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    game.problem = QStringLiteral("This game cannot read its own file.");
    return game;
  }
  const QByteArray bytes = file.readAll();
  const game_file::Parsed parsed =
      game_file::parse_game_file(std::string_view(bytes.constData(), size_t(bytes.size())));
  for (std::string_view data : parsed.pictures) {
    QImage image;
    if (image.loadFromData(reinterpret_cast<const uchar*>(data.data()), int(data.size())))
      game.pictures.push_back(image.convertToFormat(QImage::Format_RGB32));
  }
  if (game.pictures.isEmpty())
    game.problem = parsed.records_offset == 0
                       ? QStringLiteral("This is a game template: it has no pictures yet.")
                       : QStringLiteral("The pictures of this game cannot be read.");
  return game;
}

int run_game(int argc, char** argv, const QString& title,
             const std::function<QWidget*(const QVector<QImage>&)>& make_window) {
  if (argc == 2 && std::strcmp(argv[1], "--pictures") == 0) {
    QCoreApplication app(argc, argv);  // no display needed
    const GamePictures game = read_game_pictures(QCoreApplication::applicationFilePath());
    std::printf("%d\n", int(game.pictures.size()));
    return game.pictures.isEmpty() ? 1 : 0;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(title);
  const GamePictures game = read_game_pictures(QCoreApplication::applicationFilePath());
  if (game.pictures.isEmpty()) {
    QMessageBox::information(nullptr, title, game.problem);
    return 1;
  }
  std::unique_ptr<QWidget> window(make_window(game.pictures));
  window->setWindowTitle(title);
  window->show();
  return app.exec();
}
