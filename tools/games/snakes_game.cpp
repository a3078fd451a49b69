// Snakes game template: steer the snake with the arrow keys to eat the food. Each picture (up to
// ten are appended) is a level: the picture lies dimmed under the field and every bite shows
// more of it; ten bites finish the level and bring the next picture. Running into the edge or
// the snake ends the round; Space starts again.
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <random>

#include "tools/games/game_pictures.h"
#include "tools/games/snake_field.h"

namespace {

constexpr int kColumns = 32, kRows = 24, kBitesPerLevel = 10;

class SnakesWindow : public QWidget {
 public:
  explicit SnakesWindow(const QVector<QImage>& pictures) : pictures_(pictures) {
    setFocusPolicy(Qt::StrongFocus);
    resize(kColumns * 20, kRows * 20 + 24);
    connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
    start_level(0);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    const QRect area = field_area();
    p.drawImage(area, pictures_[level_ % pictures_.size()]);
    // The dimming veil thins with every bite.
    const int veil = bites_ >= kBitesPerLevel ? 0 : 200 - bites_ * 200 / kBitesPerLevel;
    p.fillRect(area, QColor(0, 0, 0, veil));
    const auto cell = [&](SnakeField::Cell c) {
      return QRect(area.left() + area.width() * c.first / kColumns,
                   area.top() + area.height() * c.second / kRows, area.width() / kColumns,
                   area.height() / kRows);
    };
    p.fillRect(cell(field_->food()), QColor(255, 60, 60));
    for (const auto& part : field_->snake()) p.fillRect(cell(part).adjusted(1, 1, -1, -1), QColor(80, 220, 80));
    p.setPen(Qt::white);
    QString status = QStringLiteral("Level %1 of %2 - bites: %3").arg(level_ + 1).arg(pictures_.size()).arg(bites_);
    if (over_) status = QStringLiteral("Crashed. Press Space to play again.");
    if (won_) status = QStringLiteral("All pictures uncovered! Press Space to play again.");
    p.drawText(QRect(0, height() - 24, width(), 24), Qt::AlignCenter, status);
  }

  void keyPressEvent(QKeyEvent* event) override {
    switch (event->key()) {
      case Qt::Key_Left: field_->turn(-1, 0); break;
      case Qt::Key_Right: field_->turn(1, 0); break;
      case Qt::Key_Up: field_->turn(0, -1); break;
      case Qt::Key_Down: field_->turn(0, 1); break;
      case Qt::Key_Space:
        if (over_ || won_) start_level(0);
        break;
      default: QWidget::keyPressEvent(event);
    }
  }

 private:
  void start_level(int level) {
    level_ = level;
    bites_ = 0;
    over_ = won_ = false;
    field_ = std::make_unique<SnakeField>(kColumns, kRows, std::random_device{}());
    timer_.start(120);
    update();
  }
  void tick() {
    switch (field_->step()) {
      case SnakeField::Step::crashed:
        over_ = true;
        timer_.stop();
        break;
      case SnakeField::Step::ate:
        if (++bites_ >= kBitesPerLevel) {
          if (level_ + 1 < int(pictures_.size())) {
            start_level(level_ + 1);
          } else {
            won_ = true;
            timer_.stop();
          }
        }
        break;
      case SnakeField::Step::moved: break;
    }
    update();
  }
  QRect field_area() const { return QRect(0, 0, width(), height() - 24); }

  QVector<QImage> pictures_;
  QTimer timer_;
  std::unique_ptr<SnakeField> field_;
  int level_ = 0, bites_ = 0;
  bool over_ = false, won_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  return run_game(argc, argv, QStringLiteral("Snakes"),
                  [](const QVector<QImage>& pictures) { return new SnakesWindow(pictures); });
}
