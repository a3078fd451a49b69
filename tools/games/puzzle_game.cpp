// Puzzle game template: each appended picture becomes a sliding puzzle of 4 × 4 tiles. Click a
// tile next to the gap (or use the arrow keys) to slide it; a solved puzzle shows the whole
// picture, and a click goes on to the next picture.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWidget>

#include <random>

#include "tools/games/game_pictures.h"
#include "tools/games/puzzle_board.h"

namespace {

// One window plays every picture in turn: start picks a picture and shuffles a fresh board, and
// painting and input read board_ and picture_ for that round.
class PuzzleWindow : public QWidget {
 public:
  explicit PuzzleWindow(const QVector<QImage>& pictures)
      : pictures_(pictures), random_(std::random_device{}()) {
    setFocusPolicy(Qt::StrongFocus);
    start(0);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    const QRect area = picture_area();
    // A solved board shows the whole picture, since the gap tile is not drawn while unsolved.
    if (board_.solved()) {
      p.drawImage(area, picture_);
    } else {
      const int n = board_.size();
      for (int cell = 0; cell < n * n; ++cell) {
        const int tile = board_.tile_at(cell);
        // The gap cell is left black.
        if (cell == board_.gap_cell()) continue;
        // The source is the home cell of the tile standing here, so tile t always shows part t of
        // the picture.
        p.drawImage(tile_rect(area, cell), picture_, tile_rect(picture_.rect(), tile));
        p.setPen(Qt::black);
        p.drawRect(tile_rect(area, cell).adjusted(0, 0, -1, -1));
      }
    }
    p.setPen(Qt::white);
    const QString status = board_.solved()
                               ? QStringLiteral("Solved in %1 moves. Click for the next picture.").arg(moves_)
                               : QStringLiteral("Picture %1 of %2 - moves: %3")
                                     .arg(index_ + 1).arg(pictures_.size()).arg(moves_);
    p.drawText(QRect(0, height() - 24, width(), 24), Qt::AlignCenter, status);
  }

  void mousePressEvent(QMouseEvent* event) override {
    if (board_.solved()) {
      start(index_ + 1);
      return;
    }
    const QRect area = picture_area();
    const int n = board_.size();
    for (int cell = 0; cell < n * n; ++cell)
      if (tile_rect(area, cell).contains(event->position().toPoint()) && board_.slide(cell)) ++moves_;
    update();
  }

  void keyPressEvent(QKeyEvent* event) override {
    // An arrow key moves the tile on that side of the gap towards it.
    int dx = 0, dy = 0;
    switch (event->key()) {
      // Left pulls in the neighbour to the gap's right (dx 1), which then moves left into the gap.
      // The other arrows work the same way.
      case Qt::Key_Left: dx = 1; break;
      case Qt::Key_Right: dx = -1; break;
      case Qt::Key_Up: dy = 1; break;
      case Qt::Key_Down: dy = -1; break;
      case Qt::Key_Space:
        if (board_.solved()) start(index_ + 1);
        return;
      default: QWidget::keyPressEvent(event); return;
    }
    if (!board_.solved() && board_.slide_from(dx, dy)) ++moves_;
    update();
  }

 private:
  void start(int index) {
    // The index wraps, so after the last picture comes the first. run_game only builds the window
    // when there is at least one picture, so the modulo never divides by zero.
    index_ = int(index % pictures_.size());
    picture_ = pictures_[index_];
    board_ = PuzzleBoard(4);
    board_.shuffle(random_, 200);
    moves_ = 0;
    // The window is sized only before it is first shown: the picture plus the 24-pixel status
    // strip, capped at 1000 × 760. Later pictures keep the size the player chose.
    if (!isVisible()) resize(QSize(picture_.width(), picture_.height() + 24).boundedTo(QSize(1000, 760)));
    update();
  }
  QRect picture_area() const {
    // The picture is fitted in its own proportions into the space above the status strip and
    // centred there.
    const QSize fitted = picture_.size().scaled(width(), height() - 24, Qt::KeepAspectRatio);
    return QRect((width() - fitted.width()) / 2, (height() - 24 - fitted.height()) / 2,
                 fitted.width(), fitted.height());
  }
  QRect tile_rect(const QRect& area, int cell) const {
    const int n = board_.size(), x = cell % n, y = cell / n;
    // Edges come from integer division, so the tiles cover the area with no gaps or overlaps: a
    // width of 102 cut into 4 gives edges 0, 25, 51, 76, 102.
    const int left = area.left() + area.width() * x / n, right = area.left() + area.width() * (x + 1) / n;
    const int top = area.top() + area.height() * y / n, bottom = area.top() + area.height() * (y + 1) / n;
    return QRect(left, top, right - left, bottom - top);
  }

  QVector<QImage> pictures_;
  std::mt19937 random_;
  PuzzleBoard board_;
  QImage picture_;
  int index_ = 0;
  int moves_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  return run_game(argc, argv, QStringLiteral("Puzzle"),
                  [](const QVector<QImage>& pictures) { return new PuzzleWindow(pictures); });
}
