#include "tools/games/game_pictures.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QMessageBox>
#include <QScreen>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <memory>

#include "slideshow/core/game_file.h"
#include "slideshow/core/picture_limits.h"

namespace {

// Without a screen (counting the pictures) a picture is decoded this small: whether it decodes
// is all that is asked.
constexpr QSize kCountingSize(256, 256);

QImage decode_record(std::string_view data, QSize largest) {
  // Read in place: the record stays in the game file's bytes.
  QBuffer buffer;
  buffer.setData(QByteArray::fromRawData(data.data(), qsizetype(data.size())));
  buffer.open(QIODevice::ReadOnly);
  // Qt refuses by default what needs more than 128 MB (a 45-megapixel photo); the game takes
  // what the slideshow program takes.
  QImageReader::setAllocationLimit(picture_limits::kQtAllocationLimitMb);
  QImageReader reader(&buffer);
  const QSize size = reader.size();
  if (size.isValid()) {
    if (!picture_limits::acceptable(size.width(), size.height())) return QImage();
    // JPEG's decoder makes this reduction itself, never holding the whole picture.
    if (size.width() > largest.width() || size.height() > largest.height())
      reader.setScaledSize(size.scaled(largest, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
  }
  QImage image;
  if (!reader.read(&image)) return QImage();
  return image.convertToFormat(QImage::Format_RGB32);
}

// The largest picture the screen shows, in its own pixels.
QSize screen_size() {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return kCountingSize;
  const QSize size = screen->size() * screen->devicePixelRatio();
  return size.isEmpty() ? kCountingSize : size;
}

}  // namespace

GamePictures read_game_pictures(const QString& path, QSize largest) {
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
    QImage image = decode_record(data, largest);
    if (image.isNull())
      ++game.unreadable;
    else
      game.pictures.push_back(std::move(image));
  }
  if (game.pictures.isEmpty())
    game.problem = parsed.records_offset == 0
                       ? QStringLiteral("This is a game template: it has no pictures yet.")
                       : QStringLiteral("The pictures of this game cannot be read.");
  return game;
}

QString unreadable_text(const GamePictures& game) {
  if (game.unreadable == 0) return QString();
  return QStringLiteral("%1 of the %2 pictures of this game cannot be read.")
      .arg(game.unreadable)
      .arg(game.unreadable + game.pictures.size());
}

int run_game(int argc, char** argv, const QString& title,
             const std::function<QWidget*(const QVector<QImage>&)>& make_window) {
  if (argc == 2 && std::strcmp(argv[1], "--pictures") == 0) {
    QCoreApplication app(argc, argv);  // no display needed
    const GamePictures game = read_game_pictures(QCoreApplication::applicationFilePath(), kCountingSize);
    if (const QString lost = unreadable_text(game); !lost.isEmpty())
      std::fprintf(stderr, "%s\n", lost.toLocal8Bit().constData());
    std::printf("%d\n", int(game.pictures.size()));
    return game.pictures.isEmpty() ? 1 : 0;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(title);
  const GamePictures game = read_game_pictures(QCoreApplication::applicationFilePath(), screen_size());
  if (game.pictures.isEmpty()) {
    QMessageBox::information(nullptr, title, game.problem);
    return 1;
  }
  // The game goes on with the pictures it has, once the player knows some are missing.
  if (const QString lost = unreadable_text(game); !lost.isEmpty())
    QMessageBox::warning(nullptr, title, lost);
  std::unique_ptr<QWidget> window(make_window(game.pictures));
  window->setWindowTitle(title);
  window->show();
  return app.exec();
}
