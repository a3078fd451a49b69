/*
 * Keeps a size × size grid in which cells_[c] is the tile standing at cell c and gap_ is the cell
 * holding the gap tile, size*size-1. Every move goes through slide, which swaps a tile with the
 * gap and keeps gap_ in step with cells_. slide_from turns a direction into a cell, and shuffle
 * only makes random slide_from moves, so a shuffled board can always be solved.
 */
#include "tools/games/puzzle_board.h"

#include <cstdlib>
#include <utility>

PuzzleBoard::PuzzleBoard(int size) : size_(size), cells_(size_t(size * size)), gap_(size * size - 1) {
  for (int i = 0; i < size * size; ++i) cells_[size_t(i)] = i;
}

bool PuzzleBoard::solved() const {
  for (int i = 0; i < size_ * size_; ++i)
    if (cells_[size_t(i)] != i) return false;
  return true;
}

bool PuzzleBoard::slide(int cell) {
  if (cell < 0 || cell >= size_ * size_) return false;
  // Column and row distances are compared rather than cell numbers, so a row's end is no neighbour
  // of the next row's start: with size 4 and the gap at 11 (column 3), cell 12 (column 0) gives dx
  // 3 and is refused. The gap's own cell gives 0 and is refused too.
  const int dx = std::abs(cell % size_ - gap_ % size_), dy = std::abs(cell / size_ - gap_ / size_);
  if (dx + dy != 1) return false;
  std::swap(cells_[size_t(cell)], cells_[size_t(gap_)]);
  gap_ = cell;
  return true;
}

bool PuzzleBoard::slide_from(int dx, int dy) {
  const int x = gap_ % size_ + dx, y = gap_ / size_ + dy;
  if (x < 0 || y < 0 || x >= size_ || y >= size_) return false;
  return slide(y * size_ + x);
}

void PuzzleBoard::shuffle(std::mt19937& random, int moves) {
  static const int kSteps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
  // Slides that run into an edge still count towards moves; the loop goes on past moves while the
  // board happens to be solved.
  for (int i = 0; i < moves || solved(); ++i) {
    const auto& s = kSteps[random() % 4];
    slide_from(s[0], s[1]);
  }
}
