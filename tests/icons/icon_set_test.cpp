// The 34 command-bar icons: data layout, colours, and the shapes that make
// each picture say what its button does.
#include <gtest/gtest.h>

#include <bitset>
#include <set>
#include <string>

#include "icon_expectations.h"
#include "icons/icons.h"

namespace {

constexpr int N = 16;
using Mask = std::bitset<N * N>;

bool At(const Mask& m, int x, int y) { return m[y * N + x]; }

// Visible pixels of icon whose colour falls in one of families.
Mask Pixels(const vIcon& icon, unsigned families) {
  Mask m;
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      unsigned char rgb[3];
      if (icon.Pixel(x, y, rgb) && (ClassifyColour(rgb) & families)) m.set(y * N + x);
    }
  return m;
}
Mask Visible(const vIcon& icon) { return Pixels(icon, ~0u); }

// out(x, y) = m(sx, sy) for the source pixel that source() names; a source
// outside the icon reads as empty.
template <class F>
Mask Map(const Mask& m, F source) {
  Mask out;
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      int sx, sy;
      source(x, y, sx, sy);
      out[y * N + x] = sx >= 0 && sy >= 0 && sx < N && sy < N && At(m, sx, sy);
    }
  return out;
}
Mask FlipX(const Mask& m) { return Map(m, [](int x, int y, int& sx, int& sy) { sx = N - 1 - x; sy = y; }); }
Mask FlipY(const Mask& m) { return Map(m, [](int x, int y, int& sx, int& sy) { sx = x; sy = N - 1 - y; }); }
Mask Transpose(const Mask& m) { return Map(m, [](int x, int y, int& sx, int& sy) { sx = y; sy = x; }); }

struct Box {
  int x0 = N, y0 = N, x1 = -1, y1 = -1;
  int w() const { return x1 - x0 + 1; }
  int h() const { return y1 - y0 + 1; }
};
Box Bounds(const Mask& m) {
  Box b;
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x)
      if (At(m, x, y)) {
        b.x0 = std::min(b.x0, x); b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x); b.y1 = std::max(b.y1, y);
      }
  return b;
}
// Mask limited to a rectangle.
Mask Clip(const Mask& m, int x0, int y0, int x1, int y1) {
  Mask out;
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) out[y * N + x] = At(m, x, y);
  return out;
}
// Mask moved so its bounding box starts at (0,0), for comparing shapes.
Mask Normalised(const Mask& m) {
  const Box b = Bounds(m);
  return Map(m, [&](int x, int y, int& sx, int& sy) { sx = x + b.x0; sy = y + b.y0; });
}
// Mirrors about the centre of the mask's own bounding box.
Mask SelfFlipX(const Mask& m) {
  const Box b = Bounds(m);
  return Map(m, [&](int x, int y, int& sx, int& sy) { sx = b.x0 + b.x1 - x; sy = y; });
}
Mask SelfFlipY(const Mask& m) {
  const Box b = Bounds(m);
  return Map(m, [&](int x, int y, int& sx, int& sy) { sx = x; sy = b.y0 + b.y1 - y; });
}
// Centroid minus centre of bounding box: an arrow's mass lies toward its head.
void Lean(const Mask& m, double& dx, double& dy) {
  Box b = Bounds(m);
  double sx = 0, sy = 0;
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x)
      if (At(m, x, y)) { sx += x; sy += y; }
  dx = sx / m.count() - (b.x0 + b.x1) / 2.0;
  dy = sy / m.count() - (b.y0 + b.y1) / 2.0;
}
int ColumnHeight(const Mask& m, int x) {
  int n = 0;
  for (int y = 0; y < N; ++y) n += At(m, x, y);
  return n;
}

// --- Per-icon data and colours ---------------------------------------------

class EveryIcon : public testing::TestWithParam<IconExpectation> {};

TEST_P(EveryIcon, IsSixteenBySixteenColourMappedWithTheDeclaredColours) {
  const IconExpectation& e = GetParam();
  const vIcon& icon = *e.icon;
  EXPECT_EQ(icon.width, 16);
  EXPECT_EQ(icon.height, 16);
  EXPECT_EQ(icon.depth, 8);
  ASSERT_NE(icon.icon, nullptr);
  ASSERT_EQ(icon.NumColors(), e.colours);

  // Layout: count - 1, n colours, then 256 indices, each naming a colour.
  const int n = icon.icon[0] + 1;
  const unsigned char* pixels = icon.icon + 1 + 3 * n;
  std::set<int> used;
  for (int i = 0; i < N * N; ++i) {
    ASSERT_LT(pixels[i], n) << "pixel " << i;
    used.insert(pixels[i]);
  }
  EXPECT_EQ(static_cast<int>(used.size()), n) << "every declared colour is drawn";
  std::set<int> distinct;
  for (int c = 0; c < n; ++c) {
    const unsigned char* rgb = icon.icon + 1 + 3 * c;
    distinct.insert(rgb[0] << 16 | rgb[1] << 8 | rgb[2]);
  }
  EXPECT_EQ(static_cast<int>(distinct.size()), n) << "no colour declared twice";
}

TEST_P(EveryIcon, BottomLeftPixelIsTheTransparentColour) {
  const IconExpectation& e = GetParam();
  const vIcon& icon = *e.icon;
  const int n = icon.icon[0] + 1;
  const int key = icon.icon[1 + 3 * n + 15 * N];
  const unsigned char* rgb = icon.icon + 1 + 3 * key;
  EXPECT_EQ(rgb[0], e.transparent[0]);
  EXPECT_EQ(rgb[1], e.transparent[1]);
  EXPECT_EQ(rgb[2], e.transparent[2]);
  unsigned char out[3];
  EXPECT_FALSE(icon.Pixel(0, 15, out));
  // The background is the largest area of a toolbar icon but never all of it.
  const size_t shown = Visible(icon).count();
  EXPECT_GT(shown, 12u);
  EXPECT_LT(shown, 256u);
}

TEST_P(EveryIcon, DrawsExactlyTheColoursOfItsPicture) {
  const IconExpectation& e = GetParam();
  unsigned drawn = 0;
  for (int y = 0; y < N; ++y)
    for (int x = 0; x < N; ++x) {
      unsigned char rgb[3];
      if (e.icon->Pixel(x, y, rgb)) drawn |= ClassifyColour(rgb);
    }
  EXPECT_EQ(FamilyNames(drawn), FamilyNames(e.families));
}

INSTANTIATE_TEST_SUITE_P(Icons, EveryIcon, testing::ValuesIn(IconExpectations()),
                         [](const testing::TestParamInfo<IconExpectation>& c) {
                           return std::string(c.param.name);
                         });

// --- Pairs drawn alike -------------------------------------------------------

struct Pair { const char* what; const vIcon* a; const vIcon* b; unsigned shared; };

TEST(IconPairs, IncreaseAndDecreaseShareTheirPicture) {
  const Pair pairs[] = {
      {"zoom", &zpicon, &zmicon, kBlack},
      {"X view", &vuexpicon, &vuexmicon, kBlack},
      {"Y view", &vueypicon, &vueymicon, kBlack},
      {"Z view", &vuezpicon, &vuezmicon, kBlack},
      {"phi", &phiplusicon, &phimoinsicon, kBlack},
      {"theta", &thetaplusicon, &thetamoinsicon, kBlack},
      {"gamma", &gammaplusicon, &gammamoinsicon, kBlack},
      {"marker size", &reppicon, &repmicon, kWhite | kBlue | kPurple},
      {"node size", &noderadpicon, &noderadmicon, kBlue},
      {"edge radius", &lineradpicon, &lineradmicon, kBlue},
  };
  for (const Pair& p : pairs) {
    const Mask a = Pixels(*p.a, p.shared), b = Pixels(*p.b, p.shared);
    EXPECT_GT(a.count(), 0u) << p.what;
    EXPECT_EQ(a, b) << p.what;
  }
}

// --- Plus and minus signs ----------------------------------------------------

const vIcon* const kPlusIcons[] = {&zpicon, &vuexpicon, &vueypicon, &vuezpicon,
                                   &phiplusicon, &thetaplusicon, &gammaplusicon};
const vIcon* const kMinusIcons[] = {&zmicon, &vuexmicon, &vueymicon, &vuezmicon,
                                    &phimoinsicon, &thetamoinsicon, &gammamoinsicon};

TEST(IconSigns, PlusIsAGreenCross) {
  for (const vIcon* icon : kPlusIcons) {
    const Mask g = Pixels(*icon, kGreen);
    const Box b = Bounds(g);
    EXPECT_EQ(b.w(), b.h());
    EXPECT_GE(b.w(), 5);
    const Mask n = Normalised(g);
    EXPECT_EQ(Transpose(n), n) << "arms alike";
    EXPECT_EQ(SelfFlipX(g), g);
    EXPECT_EQ(SelfFlipY(g), g);
    EXPECT_FALSE(At(g, b.x0, b.y0)) << "corners empty";
    EXPECT_TRUE(At(g, (b.x0 + b.x1) / 2, b.y0)) << "vertical arm reaches the top";
    EXPECT_TRUE(At(g, b.x0, (b.y0 + b.y1) / 2)) << "horizontal arm reaches the side";
  }
}

TEST(IconSigns, MinusIsAFlatRedBar) {
  for (const vIcon* icon : kMinusIcons) {
    const Mask r = Pixels(*icon, kRed);
    const Box b = Bounds(r);
    EXPECT_EQ(static_cast<int>(r.count()), b.w() * b.h()) << "solid";
    EXPECT_GE(b.w(), 2 * b.h());
  }
}

TEST(IconSigns, LetterIconsPutTheSameSignRightOfTheLetter) {
  const Mask plus = Pixels(vuexpicon, kGreen), minus = Pixels(vuexmicon, kRed);
  for (int i = 1; i < 7; ++i) {
    EXPECT_EQ(Pixels(*kPlusIcons[i], kGreen), plus) << i;
    EXPECT_EQ(Pixels(*kMinusIcons[i], kRed), minus) << i;
    EXPECT_GT(Bounds(plus).x0, Bounds(Pixels(*kPlusIcons[i], kBlack)).x1) << i;
  }
}

TEST(IconSigns, ZoomSignSitsInsideTheLens) {
  const Box lens = Bounds(Clip(Pixels(zpicon, kBlack), 0, 0, 11, 11));
  for (const Mask& sign : {Pixels(zpicon, kGreen), Pixels(zmicon, kRed)}) {
    const Box b = Bounds(sign);
    EXPECT_GT(b.x0, lens.x0);
    EXPECT_LT(b.x1, lens.x1);
    EXPECT_GT(b.y0, lens.y0);
    EXPECT_LT(b.y1, lens.y1);
  }
}

// --- Letters -----------------------------------------------------------------

TEST(IconLetters, LettersHaveTheirOwnSymmetry) {
  const Mask X = Pixels(vuexpicon, kBlack), Y = Pixels(vueypicon, kBlack),
             Z = Pixels(vuezpicon, kBlack), phi = Pixels(phiplusicon, kBlack),
             theta = Pixels(thetaplusicon, kBlack), gamma = Pixels(gammaplusicon, kBlack);
  EXPECT_EQ(SelfFlipX(X), X);
  EXPECT_EQ(SelfFlipY(X), X);
  EXPECT_EQ(SelfFlipX(Y), Y);
  EXPECT_NE(SelfFlipY(Y), Y);
  EXPECT_EQ(SelfFlipX(SelfFlipY(Z)), Z) << "Z turns into itself by a half turn";
  EXPECT_NE(SelfFlipX(Z), Z);
  EXPECT_EQ(SelfFlipX(phi), phi);
  EXPECT_EQ(SelfFlipX(theta), theta);
  EXPECT_EQ(SelfFlipY(theta), theta);
  EXPECT_EQ(SelfFlipX(gamma), gamma);
  EXPECT_NE(SelfFlipY(gamma), gamma);
  const Mask all[] = {X, Y, Z, phi, theta, gamma};
  for (int i = 0; i < 6; ++i)
    for (int j = i + 1; j < 6; ++j) EXPECT_NE(all[i], all[j]) << i << " " << j;
}

// --- Arrows ------------------------------------------------------------------

TEST(IconArrows, MoveArrowsAreOneArrowTurned) {
  const Mask up = Visible(dephauticon);
  EXPECT_EQ(Visible(depbasicon), FlipY(up));
  EXPECT_EQ(Visible(depgaucheicon), Transpose(up));
  EXPECT_EQ(Visible(depdroiteicon), FlipX(Transpose(up)));
  double dx, dy;
  Lean(up, dx, dy);
  EXPECT_LT(dy, -0.3) << "head at the top";
  EXPECT_NEAR(dx, 0.0, 0.01);
}

TEST(IconArrows, FrameTrianglesPointTheirWay) {
  const Mask next = Visible(suivicon), prev = Visible(precicon);
  EXPECT_EQ(prev, FlipX(next));
  const Box b = Bounds(next);
  EXPECT_EQ(ColumnHeight(next, b.x0), b.h()) << "flat side on the left";
  EXPECT_LE(ColumnHeight(next, b.x1), 2) << "point on the right";
  EXPECT_EQ(SelfFlipY(next), next);

  const Mask play = Pixels(ssicon, kGreen), bar = Pixels(ssicon, kRed);
  const Box pb = Bounds(play), rb = Bounds(bar);
  EXPECT_LT(rb.x1 + 1, pb.x0) << "bar left of the triangle, with a gap";
  EXPECT_GT(rb.h(), 2 * rb.w()) << "bar is upright";
  EXPECT_EQ(static_cast<int>(bar.count()), rb.w() * rb.h());
  EXPECT_EQ(ColumnHeight(play, pb.x0), pb.h());
  EXPECT_LE(ColumnHeight(play, pb.x1), 2);
}

// Red corner arrows: pointing out of the icon for "bigger", into it for
// "smaller"; each arrow's mass leans toward its head.
TEST(IconArrows, CornerArrowsPointOutForBiggerAndInForSmaller) {
  struct Case { const vIcon* icon; int out; };
  const Case cases[] = {{&reppicon, 1}, {&repmicon, -1}, {&noderadpicon, 1}, {&noderadmicon, -1}};
  for (const Case& c : cases) {
    const Mask red = Pixels(*c.icon, kRed);
    const int quads[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    for (const auto& q : quads) {
      const Mask arrow = Clip(red, q[0] * 11, q[1] * 11, q[0] * 11 + 4, q[1] * 11 + 4);
      ASSERT_GE(arrow.count(), 4u);
      double dx, dy;
      Lean(arrow, dx, dy);
      // Toward the corner means toward x = 0 for the left quadrants.
      const double sx = q[0] ? 1 : -1, sy = q[1] ? 1 : -1;
      EXPECT_GT(c.out * dx * sx, 0.1) << q[0] << "," << q[1];
      EXPECT_GT(c.out * dy * sy, 0.1) << q[0] << "," << q[1];
    }
  }
}

TEST(IconArrows, EdgeArrowsPointAwayForBiggerAndAtTheBarForSmaller) {
  struct Case { const vIcon* icon; int away; };
  for (const Case& c : {Case{&lineradpicon, 1}, Case{&lineradmicon, -1}}) {
    const Box bar = Bounds(Pixels(*c.icon, kBlue));
    const Mask red = Pixels(*c.icon, kRed);
    const Mask above = Clip(red, 0, 0, 15, bar.y0 - 1), below = Clip(red, 0, bar.y1 + 1, 15, 15);
    ASSERT_GT(above.count(), 3u);
    EXPECT_EQ(below, FlipY(above));
    EXPECT_EQ(red.count(), above.count() + below.count());
    double dx, dy;
    Lean(above, dx, dy);
    EXPECT_LT(c.away * dy, -0.05);
    EXPECT_GT(bar.w(), 3 * bar.h());
  }
}

// --- Other pictures ----------------------------------------------------------

TEST(IconPictures, MultiViewHasFourLettersInFourQuadrants) {
  const Mask black = Pixels(multiicon, kBlack);
  const Box cross = Bounds(black);
  EXPECT_EQ(cross.w(), 16);
  EXPECT_EQ(cross.h(), 16);
  // The cross: one full row and one full column through the middle.
  int fullRow = -1, fullCol = -1;
  for (int i = 0; i < N; ++i) {
    bool row = true, col = true;
    for (int j = 0; j < N; ++j) { row = row && At(black, j, i); col = col && At(black, i, j); }
    if (row && fullRow < 0) fullRow = i;
    if (col && fullCol < 0) fullCol = i;
  }
  ASSERT_GE(fullRow, 6);
  ASSERT_LE(fullRow, 8);
  ASSERT_GE(fullCol, 6);
  ASSERT_LE(fullCol, 8);
  struct Q { int x0, y0; unsigned family; };
  const Q quads[] = {{0, 0, kRed}, {9, 0, kBlue}, {0, 9, kCrimson}, {9, 9, kGreen}};
  for (const Q& q : quads) {
    const Mask letters = Clip(Pixels(multiicon, ~0u & ~kBlack), q.x0, q.y0, q.x0 + 6, q.y0 + 6);
    EXPECT_GE(letters.count(), 5u);
    EXPECT_EQ(letters, Clip(Pixels(multiicon, q.family), q.x0, q.y0, q.x0 + 6, q.y0 + 6))
        << FamilyNames(q.family);
  }
}

TEST(IconPictures, CentredViewCrossesItsSquareThroughTheMiddle) {
  const Mask square = Pixels(vuecentricon, kBlack), cross = Pixels(vuecentricon, kGreen);
  EXPECT_EQ(SelfFlipX(square), square);
  EXPECT_EQ(SelfFlipY(square), square);
  EXPECT_EQ(Transpose(Normalised(cross)), Normalised(cross));
  const Box s = Bounds(square), c = Bounds(cross);
  EXPECT_EQ(s.x0 + s.x1, c.x0 + c.x1);
  EXPECT_LT(c.x0, s.x0) << "the cross runs through the outline";
  EXPECT_EQ(SelfFlipX(cross), cross);
}

TEST(IconPictures, MarkerAxesStandOnAWhiteSquare) {
  const Mask red = Pixels(repicon, kRed), blue = Pixels(repicon, kBlue),
             purple = Pixels(repicon, kPurple);
  const Box all = Bounds(Visible(repicon));
  EXPECT_EQ(all.w(), all.h());
  EXPECT_EQ(static_cast<int>(Visible(repicon).count()), all.w() * all.h()) << "a full square";
  EXPECT_GT(Bounds(red).h(), 2 * Bounds(red).w()) << "vertical axis";
  EXPECT_GT(Bounds(blue).w(), 2 * Bounds(blue).h()) << "horizontal axis";
  const Box p = Bounds(purple);
  EXPECT_GE(p.w(), 3);
  EXPECT_NEAR(p.w(), p.h(), 1) << "oblique axis";
  for (const vIcon* small : {&reppicon, &repmicon}) {
    EXPECT_GT(Bounds(Pixels(*small, kBlue)).w(), Bounds(Pixels(*small, kBlue)).h());
    EXPECT_LT(Bounds(Pixels(*small, kWhite)).w(), all.w()) << "smaller than the marker";
  }
}

TEST(IconPictures, NodesEdgesAndSidesHaveTheirShapes) {
  const Mask disc = Visible(nodeicon);
  EXPECT_EQ(SelfFlipX(disc), disc);
  EXPECT_EQ(SelfFlipY(disc), disc);
  EXPECT_EQ(Transpose(disc), disc);
  EXPECT_FALSE(At(disc, Bounds(disc).x0, Bounds(disc).y0)) << "round, not square";
  const Mask small = Pixels(noderadpicon, kBlue);
  EXPECT_EQ(Transpose(small), small);
  EXPECT_LT(small.count(), disc.count());

  const Mask bar = Visible(lineicon);
  const Box b = Bounds(bar);
  EXPECT_EQ(static_cast<int>(bar.count()), b.w() * b.h());
  EXPECT_GE(b.w(), 2 * b.h());
  EXPECT_GE(b.h(), 4) << "thick";

  // Parallelogram: rows of one width, each higher row no further left.
  const Mask side = Visible(sideicon);
  const Box s = Bounds(side);
  int width = -1, left = -1;
  for (int y = s.y1; y >= s.y0; --y) {
    int x0 = N, n = 0;
    for (int x = 0; x < N; ++x)
      if (At(side, x, y)) { x0 = std::min(x0, x); ++n; }
    if (width < 0) width = n;
    EXPECT_EQ(n, width) << "row " << y;
    EXPECT_GE(x0, left) << "row " << y;
    left = x0;
  }
  EXPECT_GT(left, s.x0) << "slanted";
}

}  // namespace
