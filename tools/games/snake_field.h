// The snakes game's field: a grid with the snake (head first) and one piece of food.
#pragma once

#include <deque>
#include <random>
#include <utility>

class SnakeField {
 public:
  enum class Step { moved, ate, crashed };
  using Cell = std::pair<int, int>;  // x, y

  SnakeField(int width, int height, unsigned seed);

  // Turns the head; a reversal onto the snake's own neck is ignored.
  void turn(int dx, int dy);
  // Moves one cell: eating grows the snake by one and places new food; leaving the field or
  // running into the snake ends the round (the field stays as it was).
  Step step();

  const std::deque<Cell>& snake() const { return snake_; }
  Cell food() const { return food_; }
  void place_food_at(Cell cell) { food_ = cell; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  void place_food();

  int width_, height_;
  std::mt19937 random_;
  std::deque<Cell> snake_;
  int dx_ = 1, dy_ = 0;
  Cell food_;
};
