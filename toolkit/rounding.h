// Halves rounded the way the text programs' arithmetic rounds: to the nearest whole number,
// ties to the even one (7.5 -> 8, 6.5 -> 6).
#pragma once

inline int HalfRoundedToEven(int value) {
  int half = value / 2;  // toward zero
  const int rest = value % 2;
  if (rest != 0 && half % 2 != 0) half += rest;  // a tie goes to the even neighbour
  return half;
}
