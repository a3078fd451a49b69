/*
 * Checks number_text and number_value against tables of values, then checks that a printed value
 * reads back as the same number.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "console/runtime.h"

namespace con {
namespace {

// Zero, including -0.0, and positive values get a leading blank. Whole values print without a
// point; others print with up to 16 significant digits, so 100/7 is rounded at its 16th digit.
TEST(NumberText, LeadingBlankIntegersAndSixteenDigits) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0, " 0"},
      {-0.0, " 0"},
      {5, " 5"},
      {-5, "-5"},
      {32767, " 32767"},
      {-32768, "-32768"},
      {1234567890123, " 1234567890123"},
      {0.5, " 0.5"},
      {-2.25, "-2.25"},
      {1.0 / 3, " 0.3333333333333333"},
      {2.0 / 3, " 0.6666666666666666"},
      {0.1 + 0.2, " 0.3"},  // 16 digits hide the binary error
      {100.0 / 7, " 14.28571428571429"},
  };
  for (const auto& c : cases) EXPECT_EQ(number_text(c.value), c.text) << c.value;
}

// Reading stops at the first character that cannot extend the number, and text with no digit gives
// 0. D works like E as the exponent mark.
TEST(NumberValue, LeadingDecimalNumberElseZero) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"42", 42},        {"  42abc", 42},  {"-7", -7},       {"+7", 7},
      {"3.5", 3.5},      {".5", 0.5},      {"5.", 5},        {"1e3", 1000},
      {"1E+2x", 100},    {"2D2", 200},     {"1e", 1},        {"1e+", 1},
      {"", 0},           {"abc", 0},       {"-", 0},         {".", 0},
      {"x42", 0},        {" 12 34", 12},   {"\t9", 9},       {"007", 7},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(number_value(c.text), c.value) << c.text;
  // An exponent out of range gives infinity when too large and 0 when too small.
  EXPECT_TRUE(std::isinf(number_value("1e999")));
  EXPECT_EQ(number_value("1e-999"), 0);
}

TEST(NumberText, RoundTripsThroughNumberValue) {
  for (double v : {0.0, 1.0, -3.0, 0.125, 123456.789, -1e-5}) {
    EXPECT_DOUBLE_EQ(number_value(number_text(v)), v);
  }
}

}  // namespace
}  // namespace con
