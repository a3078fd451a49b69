/*
 * Plays snake on a width × height grid. snake_ is a deque with the head at the front, dx_ and dy_
 * are the heading, and food_ is the one food cell. step moves the head one cell and crashes on the
 * edge or the body; it grows the snake on food and then places new food. place_food picks evenly
 * among the free cells using the seeded generator, so a seed repeats a game.
 */
#include "tools/games/snake_field.h"

#include <algorithm>

SnakeField::SnakeField(int width, int height, unsigned seed)
    : width_(width), height_(height), random_(seed) {
  const int y = height / 2;
  // The snake starts three cells long in the middle row, head at x 2 and tail at x 0: a height of
  // 6 gives row 3.
  for (int x = 2; x >= 0; --x) snake_.push_back({x, y});
  place_food();
}

void SnakeField::turn(int dx, int dy) {
  // A turn that would lead the head onto the neck, straight back, is ignored and the old heading
  // kept.
  if (snake_.size() > 1 && snake_[0].first + dx == snake_[1].first &&
      snake_[0].second + dy == snake_[1].second)
    return;
  dx_ = dx;
  dy_ = dy;
}

SnakeField::Step SnakeField::step() {
  const Cell next{snake_.front().first + dx_, snake_.front().second + dy_};
  if (next.first < 0 || next.second < 0 || next.first >= width_ || next.second >= height_)
    return Step::crashed;
  const bool eats = next == food_;
  // The tail moves away in this step unless the snake grows, so it may be entered.
  const auto body_end = eats ? snake_.end() : snake_.end() - 1;
  if (std::find(snake_.begin(), body_end, next) != body_end) return Step::crashed;
  snake_.push_front(next);
  if (!eats) {
    snake_.pop_back();
    return Step::moved;
  }
  place_food();
  return Step::ate;
}

void SnakeField::place_food() {
  const int free = width_ * height_ - int(snake_.size());
  if (free <= 0) {
    // With no free cell, food is put off the field; step checks bounds first, so it is never
    // eaten.
    food_ = {-1, -1};
    return;
  }
  // pick counts free cells in row order, skipping those the snake covers.
  int pick = int(random_() % unsigned(free));
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) {
      if (std::find(snake_.begin(), snake_.end(), Cell{x, y}) != snake_.end()) continue;
      if (pick-- == 0) {
        food_ = {x, y};
        return;
      }
    }
}
