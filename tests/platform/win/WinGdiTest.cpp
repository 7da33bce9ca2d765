// Point sizes become device units through MulDiv, whose rounding decides
// whether a 9-point font is 12 or 11 pixels high.

#include "platform/win/WinGdi.h"

#include <gtest/gtest.h>

namespace {

TEST(MulDiv, RoundsHalvesAwayFromZeroAndRefusesZeroDivisor) {
  struct Case {
    int a, b, c, expected;
  };
  const Case cases[] = {
      {90, 96, 720, 12},              // 9 pt at 96 dpi
      {1, 3, 2, 2},                   // 1.5 up
      {-1, 3, 2, -2},                 // -1.5 away from zero
      {1, -3, -2, 2},                 // signs cancel
      {5, 1, 4, 1},                   // 1.25 down
      {0x7FFFFFFF, 2, 2, 0x7FFFFFFF}, // the product does not overflow
      {7, 8, 0, -1},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.expected, MulDiv(c.a, c.b, c.c))
        << c.a << " * " << c.b << " / " << c.c;
}

} // namespace
