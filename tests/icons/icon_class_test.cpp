// vIcon: colour count and pixel lookup, transparency and out-of-range input.
#include <gtest/gtest.h>

#include "v/vicon.h"

namespace {

// 3 wide, 2 high; colours: 0 white, 1 red, 2 grey. Bottom-left is grey.
const unsigned char kSmall[] = {
    2,
    255, 255, 255,
    255, 0, 0,
    120, 120, 120,
    0, 1, 2,
    2, 1, 0,
};

TEST(IconClass, KeepsItsFieldsAndCountsColours) {
  vIcon icon(kSmall, 2, 3, 8);
  EXPECT_EQ(icon.height, 2);
  EXPECT_EQ(icon.width, 3);
  EXPECT_EQ(icon.depth, 8);
  EXPECT_EQ(icon.icon, kSmall);
  EXPECT_EQ(icon.NumColors(), 3);
}

TEST(IconClass, ReadsPixelsRowByRowFromTheTopLeft) {
  vIcon icon(kSmall, 2, 3, 8);
  struct Case { int x, y; bool visible; unsigned char r, g, b; };
  const Case cases[] = {
      {0, 0, true, 255, 255, 255}, {1, 0, true, 255, 0, 0}, {2, 0, false, 0, 0, 0},
      {0, 1, false, 0, 0, 0},      {1, 1, true, 255, 0, 0}, {2, 1, true, 255, 255, 255},
  };
  for (const Case& c : cases) {
    unsigned char rgb[3] = {7, 7, 7};
    EXPECT_EQ(icon.Pixel(c.x, c.y, rgb), c.visible) << c.x << "," << c.y;
    if (c.visible) {
      EXPECT_EQ(rgb[0], c.r) << c.x << "," << c.y;
      EXPECT_EQ(rgb[1], c.g) << c.x << "," << c.y;
      EXPECT_EQ(rgb[2], c.b) << c.x << "," << c.y;
    } else {
      EXPECT_EQ(rgb[0], 7) << "transparent pixel must leave rgb alone";
    }
  }
}

TEST(IconClass, TransparencyGoesByTheBottomLeftColourNotByIndexZero) {
  // Index 0 and 2 are both black; bottom-left uses index 2, so index 0
  // pixels are transparent too while index 1 (green) is not.
  const unsigned char data[] = {
      2,
      0, 0, 0,
      0, 200, 0,
      0, 0, 0,
      0, 1,
      2, 1,
  };
  vIcon icon(data, 2, 2, 8);
  unsigned char rgb[3];
  EXPECT_FALSE(icon.Pixel(0, 0, rgb));
  EXPECT_TRUE(icon.Pixel(1, 0, rgb));
  EXPECT_EQ(rgb[1], 200);
  EXPECT_FALSE(icon.Pixel(0, 1, rgb));
  EXPECT_TRUE(icon.Pixel(1, 1, rgb));
}

TEST(IconClass, OutsideTheIconIsNotAPixel) {
  vIcon icon(kSmall, 2, 3, 8);
  const int outside[][2] = {{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {3, 2}, {-100000, 5}, {1, 1 << 30}};
  for (const auto& p : outside) {
    unsigned char rgb[3] = {7, 7, 7};
    EXPECT_FALSE(icon.Pixel(p[0], p[1], rgb)) << p[0] << "," << p[1];
    EXPECT_EQ(rgb[0], 7);
  }
}

TEST(IconClass, IndexPastTheColourMapIsNotReadAsAColour) {
  // Two colours but a pixel asks for colour 200: reading it would go past
  // the end of the data.
  const unsigned char data[] = {1, 10, 10, 10, 250, 0, 0, 200, 1, 0, 1};
  vIcon icon(data, 2, 2, 8);
  unsigned char rgb[3] = {7, 7, 7};
  EXPECT_FALSE(icon.Pixel(0, 0, rgb));
  EXPECT_EQ(rgb[0], 7);
  EXPECT_TRUE(icon.Pixel(1, 0, rgb));
  EXPECT_EQ(rgb[0], 250);
}

TEST(IconClass, NoDataOrAnotherDepthShowsNothing) {
  unsigned char rgb[3];
  vIcon none(nullptr, 16, 16, 8);
  EXPECT_EQ(none.NumColors(), 0);
  EXPECT_FALSE(none.Pixel(0, 0, rgb));
  vIcon mono(kSmall, 2, 3, 1);
  EXPECT_EQ(mono.NumColors(), 0);
  EXPECT_FALSE(mono.Pixel(0, 0, rgb));
  vIcon empty(kSmall, 0, 0, 8);
  EXPECT_FALSE(empty.Pixel(0, 0, rgb));
}

}  // namespace
