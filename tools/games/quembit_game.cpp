// Quembit game template: the first appended picture is cut into 5 × 5 tiles, each turned by a
// random quarter turn. A click turns a tile a quarter clockwise (the right button turns it
// back); the game is won when every tile stands upright.
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <random>

#include "tools/games/game_pictures.h"

namespace {

// The picture is cut into this many tiles per side.
constexpr int kTiles = 5;

// The window plays only the first picture. turns_ holds the state, and solved reads it both for
// painting and for refusing clicks once won.
class QuembitWindow : public QWidget {
 public:
  explicit QuembitWindow(const QImage& picture) : picture_(picture) {
    std::mt19937 random(std::random_device{}());
    // The turns are drawn again until at least one tile is turned, so the game never starts
    // already won.
    do {
      for (int& t : turns_) t = int(random() % 4);
    } while (solved());
    resize(QSize(picture_.width(), picture_.height() + 24).boundedTo(QSize(1000, 760)));
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.fillRect(rect(), Qt::black);
    const QRect area = picture_area();
    for (int cell = 0; cell < kTiles * kTiles; ++cell) {
      const QRect target = tile_rect(area, cell);
      const QRect source = tile_rect(picture_.rect(), cell);
      p.save();
      // Each tile is rotated about its cell's centre, so it stays in its cell.
      p.translate(QRectF(target).center());
      p.rotate(90.0 * turns_[cell]);
      // A turned tile keeps its cell; non-square tiles are stretched to the cell when turned.
      const bool sideways = turns_[cell] % 2 == 1;
      // For a quarter or three-quarter turn, width and height are swapped before drawing, so the
      // rotated rectangle fills the cell: a 40 × 30 cell is drawn as 30 × 40, and the turn brings
      // it back to 40 × 30.
      const QSizeF size = sideways ? QSizeF(target.height(), target.width()) : QSizeF(target.size());
      p.drawImage(QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height()), picture_,
                  source);
      p.restore();
      // Outlines are drawn only while unsolved, so the won picture shows without seams.
      if (!solved()) {
        p.setPen(Qt::black);
        p.drawRect(target.adjusted(0, 0, -1, -1));
      }
    }
    p.setPen(Qt::white);
    p.drawText(QRect(0, height() - 24, width(), 24), Qt::AlignCenter,
               solved() ? QStringLiteral("Well done: solved in %1 turns.").arg(clicks_)
                        : QStringLiteral("Turns: %1").arg(clicks_));
  }

  void mousePressEvent(QMouseEvent* event) override {
    // Once won, clicks change nothing and the turn count stays fixed.
    if (solved()) return;
    const QRect area = picture_area();
    for (int cell = 0; cell < kTiles * kTiles; ++cell) {
      if (!tile_rect(area, cell).contains(event->position().toPoint())) continue;
      // Adding 3 is a quarter turn back modulo 4: a tile at 0 goes to 3.
      turns_[cell] = (turns_[cell] + (event->button() == Qt::RightButton ? 3 : 1)) % 4;
      ++clicks_;
    }
    update();
  }

 private:
  bool solved() const {
    for (int t : turns_)
      if (t != 0) return false;
    return true;
  }
  QRect picture_area() const {
    const QSize fitted = picture_.size().scaled(width(), height() - 24, Qt::KeepAspectRatio);
    return QRect((width() - fitted.width()) / 2, (height() - 24 - fitted.height()) / 2,
                 fitted.width(), fitted.height());
  }
  // The same edges are cut from the widget area and from the picture, so cell c on screen always
  // shows part c of the picture.
  static QRect tile_rect(const QRect& area, int cell) {
    const int x = cell % kTiles, y = cell / kTiles;
    const int left = area.left() + area.width() * x / kTiles;
    const int right = area.left() + area.width() * (x + 1) / kTiles;
    const int top = area.top() + area.height() * y / kTiles;
    const int bottom = area.top() + area.height() * (y + 1) / kTiles;
    return QRect(left, top, right - left, bottom - top);
  }

  QImage picture_;
  // Quarter turns per cell, 0 to 3, clockwise; 0 is upright.
  int turns_[kTiles * kTiles] = {};
  int clicks_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  return run_game(argc, argv, QStringLiteral("Quembit"), [](const QVector<QImage>& pictures) {
    // Only the first picture is played; run_game calls this only when there is at least one.
    return new QuembitWindow(pictures.front());
  });
}
