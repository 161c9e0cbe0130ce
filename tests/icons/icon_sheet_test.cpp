// Draws every command-bar icon, enlarged, into one PNG sheet for review
// (icons_sheet.png in the build folder) and checks the sheet by reading it back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "icon_expectations.h"
#include "picture_png.h"
#include "v/vicon.h"

namespace {

constexpr int kScale = 8;
constexpr int kGap = 16;
constexpr int kColumns = 8;
constexpr int kCell = 16 * kScale;
// Below the grid: every icon at its real size and at twice it, as on a bar.
constexpr int kStripScales[] = {1, 2};
const unsigned char kFace[3] = {214, 214, 214};
const unsigned char kPaper[3] = {250, 250, 250};

unsigned char* At(Picture& p, int x, int y) { return &p.rgb[3 * (y * p.width + x)]; }

void Fill(Picture& p, int x0, int y0, int w, int h, const unsigned char c[3]) {
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x)
      for (int k = 0; k < 3; ++k) At(p, x, y)[k] = c[k];
}

void DrawIcon(Picture& p, const vIcon& icon, int x0, int y0, int scale) {
  for (int y = 0; y < icon.height; ++y)
    for (int x = 0; x < icon.width; ++x) {
      unsigned char rgb[3];
      Fill(p, x0 + x * scale, y0 + y * scale, scale, scale, icon.Pixel(x, y, rgb) ? rgb : kFace);
    }
}

int GridX(int i) { return kGap + (i % kColumns) * (kCell + kGap); }
int GridY(int i) { return kGap + (i / kColumns) * (kCell + kGap); }

Picture MakeSheet(const std::vector<IconExpectation>& icons) {
  const int rows = (static_cast<int>(icons.size()) + kColumns - 1) / kColumns;
  Picture p;
  const int n = static_cast<int>(icons.size());
  p.width = std::max(kGap + kColumns * (kCell + kGap), 2 * kGap + n * (16 * kStripScales[1] + 2));
  int stripTop = kGap + rows * (kCell + kGap);
  p.height = stripTop;
  for (int s : kStripScales) p.height += 16 * s + 4 + kGap;
  p.rgb.resize(3 * p.width * p.height);
  Fill(p, 0, 0, p.width, p.height, kPaper);
  for (size_t i = 0; i < icons.size(); ++i) DrawIcon(p, *icons[i].icon, GridX(i), GridY(i), kScale);
  for (int s : kStripScales) {
    Fill(p, kGap - 2, stripTop - 2, static_cast<int>(icons.size()) * (16 * s + 2) + 2, 16 * s + 4, kFace);
    for (size_t i = 0; i < icons.size(); ++i)
      DrawIcon(p, *icons[i].icon, kGap + static_cast<int>(i) * (16 * s + 2), stripTop, s);
    stripTop += 16 * s + 4 + kGap;
  }
  return p;
}

TEST(IconSheet, WritesAllIconsEnlargedOnTheButtonFace) {
  const auto& icons = IconExpectations();
  ASSERT_EQ(icons.size(), 34u);
  Picture sheet = MakeSheet(icons);
  ASSERT_TRUE(WritePng(ICONS_SHEET_PATH, sheet)) << ICONS_SHEET_PATH;

  Picture back;
  ASSERT_TRUE(ReadPng(ICONS_SHEET_PATH, back));
  ASSERT_EQ(back.width, sheet.width);
  ASSERT_EQ(back.height, sheet.height);
  // Sample the middle of every enlarged pixel: the icon's colour, or the
  // face colour where the icon is transparent.
  for (size_t i = 0; i < icons.size(); ++i) {
    int visible = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        unsigned char rgb[3];
        const bool shown = icons[i].icon->Pixel(x, y, rgb);
        visible += shown;
        const unsigned char* want = shown ? rgb : kFace;
        const unsigned char* got = back.pixel(GridX(i) + x * kScale + kScale / 2, GridY(i) + y * kScale + kScale / 2);
        ASSERT_TRUE(got[0] == want[0] && got[1] == want[1] && got[2] == want[2])
            << icons[i].name << " pixel " << x << "," << y;
      }
    EXPECT_GT(visible, 0) << icons[i].name;
  }
  std::printf("icon sheet: %s\n", ICONS_SHEET_PATH);
}

}  // namespace
