#include "toolkit/by_ref.h"

#include <cstdint>
#include <string>
#include <type_traits>

#include <gtest/gtest.h>

namespace {

void Clamp(Ref<int16_t> row) {
  if (row.get() < 2) row = 2;
}

void Cut(Ref<std::string> text) { text->resize(3); }

// A variable of another type would lose the write-back, so it is refused outright; values of
// other types are copies.
static_assert(!std::is_constructible_v<Ref<int16_t>, int&>);
static_assert(std::is_constructible_v<Ref<int16_t>, int16_t&>);
static_assert(std::is_constructible_v<Ref<int16_t>, int>);
static_assert(std::is_constructible_v<Ref<int16_t>, const int&>);
static_assert(std::is_constructible_v<Ref<std::string>, const char*>);

TEST(Ref, VariablesAreWrittenBackLiteralsAreCopies) {
  int16_t row = 1;
  Clamp(row);
  EXPECT_EQ(row, 2);
  const int16_t fixed = 1;
  Clamp(fixed);
  EXPECT_EQ(fixed, 1);
  Clamp(1);

  std::string text = "abcdef";
  Cut(text);
  EXPECT_EQ(text, "abc");
  const std::string kept = "abcdef";
  Cut(kept);
  EXPECT_EQ(kept, "abcdef");
  Cut("literal");
}

}  // namespace
