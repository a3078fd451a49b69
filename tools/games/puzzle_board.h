// The sliding puzzle's board: size × size tiles, one of them the gap. Tile t belongs at cell t;
// the gap is tile size*size-1.
#pragma once

#include <random>
#include <vector>

class PuzzleBoard {
 public:
  explicit PuzzleBoard(int size = 4);

  int size() const { return size_; }
  int tile_at(int cell) const { return cells_[cell]; }
  int gap_cell() const { return gap_; }
  bool solved() const;
  // Slides the tile at cell into the gap when they are neighbours; false otherwise.
  bool slide(int cell);
  // Slides the neighbour of the gap that lies in direction (dx, dy) from it.
  bool slide_from(int dx, int dy);
  // Mixes the board with random slides, so it stays solvable; never leaves it solved.
  void shuffle(std::mt19937& random, int moves);

 private:
  int size_;
  std::vector<int> cells_;
  int gap_;
};
