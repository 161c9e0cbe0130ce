// Picture files: PNG and GIF written and read back with the libraries, the
// colours of a GIF (exact when few, dithered when many), files that appear
// whole or not at all, and the images an animation holds.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gif_lib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "export/frames.h"
#include "export/gif_file.h"
#include "export/png_file.h"
#include "export/safe_file.h"
#include "model_text.h"
#include "picture_decode.h"
#include "picture_png.h"
#include "scratch.h"

namespace fs = std::filesystem;

namespace {

Picture Filled(int w, int h, unsigned char r, unsigned char g, unsigned char b) {
  Picture p;
  p.width = w;
  p.height = h;
  p.rgb.resize(static_cast<size_t>(w) * h * 3);
  for (size_t i = 0; i < p.rgb.size(); i += 3) {
    p.rgb[i] = r;
    p.rgb[i + 1] = g;
    p.rgb[i + 2] = b;
  }
  return p;
}

void Paint(Picture& p, int x0, int y0, int w, int h, unsigned char r, unsigned char g, unsigned char b) {
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      unsigned char* q = &p.rgb[(static_cast<size_t>(y) * p.width + x) * 3];
      q[0] = r, q[1] = g, q[2] = b;
    }
}

// Smooth shading in all three channels: tens of thousands of colours, as a
// lit surface under a gradient light would give.
Picture Shaded(int w, int h) {
  Picture p = Filled(w, h, 0, 0, 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      unsigned char* q = &p.rgb[(static_cast<size_t>(y) * w + x) * 3];
      q[0] = static_cast<unsigned char>(255 * x / (w - 1));
      q[1] = static_cast<unsigned char>(255 * y / (h - 1));
      q[2] = static_cast<unsigned char>(128 + 100 * std::sin(0.02 * (x + y)));
    }
  return p;
}

// Files in a folder, hidden ones included.
std::set<std::string> Listing(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

class PictureFiles : public ::testing::Test {
 protected:
  void SetUp() override { dir = ovfiles::TestScratch().path(); }
  std::string At(const std::string& name) const { return (dir / name).string(); }
  fs::path dir;
};

TEST_F(PictureFiles, PngReadsBackPixelForPixel) {
  Picture p = Shaded(123, 45);  // odd sizes: no row padding may creep in
  std::string why;
  ASSERT_TRUE(WritePngFile(At("shaded.png"), p, why)) << why;
  Picture back;
  ASSERT_TRUE(ReadPng(At("shaded.png"), back));
  EXPECT_EQ(back.width, 123);
  EXPECT_EQ(back.height, 45);
  EXPECT_EQ(DifferingPixels(back, p), 0);
  EXPECT_EQ(Listing(dir), std::set<std::string>{"shaded.png"});
}

TEST_F(PictureFiles, GifFramesReadBackAsShownWithDelaysAndLooping) {
  Picture a = Filled(64, 48, 0, 0, 0);
  Paint(a, 10, 10, 20, 5, 255, 0, 0);
  Picture b = a;
  Paint(b, 40, 30, 3, 3, 0, 255, 0);  // a small change: a small stored part
  Picture c = b;                      // no change at all
  Picture d = Filled(64, 48, 200, 200, 200);
  const std::vector<Picture> in{a, b, c, d};

  GifWriter gif;
  std::string why;
  ASSERT_TRUE(gif.Open(At("anim.gif"), 64, 48, why)) << why;
  for (const Picture& p : in) ASSERT_TRUE(gif.AddFrame(p, 7, why)) << why;
  ASSERT_TRUE(gif.Close(why)) << why;

  DecodedGif out;
  ASSERT_TRUE(DecodeGif(At("anim.gif"), out)) << out.error;
  EXPECT_EQ(out.width, 64);
  EXPECT_EQ(out.height, 48);
  ASSERT_EQ(out.frames.size(), in.size());
  for (size_t i = 0; i < in.size(); ++i) {
    EXPECT_EQ(DifferingPixels(out.frames[i], in[i]), 0) << "frame " << i;
    EXPECT_EQ(out.delays[i], 7) << "frame " << i;
  }
  EXPECT_EQ(out.loopCount, 0);  // for ever
}

// A picture of `colours` distinct colours (as many pixels as it needs, row by
// row from the top left), the rest black.
Picture Distinct(int w, int h, int colours, int seed) {
  Picture p = Filled(w, h, 0, 0, 0);
  for (int i = 0; i < colours && i < w * h; ++i) {
    unsigned char* q = &p.rgb[static_cast<size_t>(i) * 3];
    q[0] = static_cast<unsigned char>(1 + i % 250);
    q[1] = static_cast<unsigned char>(seed);
    q[2] = static_cast<unsigned char>(i / 250);
  }
  return p;
}

// The colour maps of a GIF's images, each as its bytes.
std::vector<std::vector<unsigned char>> ColourMaps(const std::string& path) {
  std::vector<std::vector<unsigned char>> maps;
  int err = 0;
  GifFileType* gif = DGifOpenFileName(path.c_str(), &err);
  if (gif == nullptr) return maps;
  if (DGifSlurp(gif) == GIF_OK)
    for (int i = 0; i < gif->ImageCount; ++i) {
      std::vector<unsigned char> bytes;
      if (const ColorMapObject* m = gif->SavedImages[i].ImageDesc.ColorMap)
        for (int k = 0; k < m->ColorCount; ++k)
          bytes.insert(bytes.end(), {m->Colors[k].Red, m->Colors[k].Green, m->Colors[k].Blue});
      maps.push_back(bytes);
    }
  DGifCloseFile(gif, &err);
  return maps;
}

struct RoundTrip {
  const char* name;
  std::vector<Picture> (*frames)();
};
void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }
class GifRoundTrips : public PictureFiles, public ::testing::WithParamInterface<RoundTrip> {};

// Every frame of at most 256 colours reads back as it was given, however
// little or much of it changed and wherever: a change at an edge of the
// picture, a change that brings more colours than the colours kept from the
// frames before leave room for, exactly 256 colours, no change at all.
TEST_P(GifRoundTrips, ReadBackAsGiven) {
  const std::vector<Picture> in = GetParam().frames();
  ASSERT_FALSE(in.empty());
  GifWriter gif;
  std::string why;
  ASSERT_TRUE(gif.Open(At("trip.gif"), in[0].width, in[0].height, why)) << why;
  for (const Picture& p : in) ASSERT_TRUE(gif.AddFrame(p, 4, why)) << why;
  ASSERT_TRUE(gif.Close(why)) << why;
  DecodedGif out;
  ASSERT_TRUE(DecodeGif(At("trip.gif"), out)) << out.error;
  ASSERT_EQ(out.frames.size(), in.size());
  for (size_t i = 0; i < in.size(); ++i) EXPECT_EQ(DifferingPixels(out.frames[i], in[i]), 0) << "frame " << i;
}

Picture Pattern(int w, int h) {
  Picture p = Filled(w, h, 10, 20, 30);
  Paint(p, 3, 2, 9, 5, 200, 0, 0);
  Paint(p, 14, 9, 6, 6, 0, 0, 200);
  return p;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GifRoundTrips,
    ::testing::Values(
        RoundTrip{"onlyColumnZeroChanges",
                  [] {
                    Picture a = Pattern(24, 16), b = a, c = b;
                    Paint(b, 0, 4, 1, 7, 255, 255, 0);
                    Paint(c, 0, 0, 1, 1, 9, 9, 9);  // one pixel of column 0
                    return std::vector<Picture>{a, b, c};
                  }},
        RoundTrip{"onlyTheLastColumnOrRowChanges",
                  [] {
                    Picture a = Pattern(24, 16), b = a, c = b, d = c;
                    Paint(b, 23, 3, 1, 9, 0, 255, 0);
                    Paint(c, 5, 15, 10, 1, 0, 255, 255);
                    Paint(d, 23, 15, 1, 1, 77, 0, 77);  // the very last pixel
                    return std::vector<Picture>{a, b, c, d};
                  }},
        RoundTrip{"changesFarApartKeepWhatLiesBetween",
                  [] {
                    Picture a = Pattern(24, 16), b = a;
                    Paint(b, 1, 1, 1, 1, 250, 250, 250);
                    Paint(b, 22, 14, 1, 1, 1, 2, 3);
                    return std::vector<Picture>{a, b, Pattern(24, 16)};
                  }},
        RoundTrip{"noChangeAtAll", [] { return std::vector<Picture>{Pattern(24, 16), Pattern(24, 16)}; }},
        RoundTrip{"newColoursBeyondTheKeptOnes",
                  [] {
                    // 200 colours, then 120 others over them, then the first again.
                    return std::vector<Picture>{Distinct(32, 32, 200, 1), Distinct(32, 32, 120, 2),
                                                Distinct(32, 32, 200, 1)};
                  }},
        RoundTrip{"exactly256ColoursChange",
                  [] {
                    Picture a = Filled(32, 16, 0, 0, 0), b = Distinct(32, 16, 256, 5);
                    return std::vector<Picture>{a, b, a};
                  }},
        RoundTrip{"aFrameOf256Colours", [] { return std::vector<Picture>{Distinct(16, 16, 256, 3)}; }}),
    [](const ::testing::TestParamInfo<RoundTrip>& i) { return std::string(i.param.name); });

// The colours of one frame serve the next ones while they hold no new colour:
// the same colour map, the kept table growing only by the colours that come.
TEST_F(PictureFiles, GifFramesKeepTheirColoursWhileTheyDoNotChange) {
  Picture a = Pattern(24, 16), b = a, c = b, d = c;
  Paint(b, 5, 5, 4, 4, 200, 0, 0);  // colours already there
  Paint(c, 8, 1, 3, 3, 0, 0, 200);
  Paint(d, 2, 12, 2, 2, 1, 2, 3);  // a new colour
  GifWriter gif;
  std::string why;
  ASSERT_TRUE(gif.Open(At("kept.gif"), 24, 16, why)) << why;
  for (const Picture& p : {a, b, c, d}) ASSERT_TRUE(gif.AddFrame(p, 4, why)) << why;
  ASSERT_TRUE(gif.Close(why)) << why;
  const auto maps = ColourMaps(At("kept.gif"));
  ASSERT_EQ(maps.size(), 4u);
  EXPECT_EQ(maps[1], maps[0]);
  EXPECT_EQ(maps[2], maps[0]);
  ASSERT_GE(maps[3].size(), maps[0].size());
  EXPECT_NE(maps[3], maps[0]);
  // The colours before stay where they were.
  const unsigned char* first = maps[0].data();
  for (size_t k = 0; k < 3 * 4; ++k) EXPECT_EQ(maps[3][k], first[k]) << k;
}

// Frames of many colours: the colours chosen for one serve the next while it
// holds no colour they were not chosen for, and the pixels that did not
// change keep what was shown.
TEST_F(PictureFiles, ChosenColoursServeAgainWhileTheFrameHoldsNoOther) {
  const Picture a = Shaded(96, 64);
  Picture b = a;
  // The same colours, moved about: more than 256 changed pixels.
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 96; ++x) std::memcpy(&b.rgb[(static_cast<size_t>(y) * 96 + x) * 3], a.pixel(95 - x, 63 - y), 3);
  Picture c = b;
  Paint(c, 10, 40, 20, 10, 255, 255, 255);  // a colour of its own, few colours changed
  GifWriter gif;
  std::string why;
  ASSERT_TRUE(gif.Open(At("chosen.gif"), 96, 64, why)) << why;
  for (const Picture& p : {a, b, c}) ASSERT_TRUE(gif.AddFrame(p, 4, why)) << why;
  ASSERT_TRUE(gif.Close(why)) << why;
  const auto maps = ColourMaps(At("chosen.gif"));
  ASSERT_EQ(maps.size(), 3u);
  EXPECT_EQ(maps[1], maps[0]) << "the colours chosen for the first frame were chosen again";
  DecodedGif out;
  ASSERT_TRUE(DecodeGif(At("chosen.gif"), out)) << out.error;
  ASSERT_EQ(out.frames.size(), 3u);
  // The white block is exact, and what the third frame left alone is as the
  // second frame showed it.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 96; ++x) {
      const bool white = x >= 10 && x < 30 && y >= 40 && y < 50;
      const unsigned char* got = out.frames[2].pixel(x, y);
      const unsigned char* want = white ? c.pixel(x, y) : out.frames[1].pixel(x, y);
      ASSERT_EQ(std::memcmp(got, want, 3), 0) << x << "," << y;
    }
  // Dithered with the kept colours, the moved half keeps its local averages.
  double worst = 0;
  for (int by = 0; by < 32; by += 8)
    for (int bx = 0; bx < 96; bx += 8)
      for (int k = 0; k < 3; ++k) {
        double sa = 0, sb = 0;
        for (int y = by; y < by + 8; ++y)
          for (int x = bx; x < bx + 8; ++x) {
            sa += b.pixel(x, y)[k];
            sb += out.frames[1].pixel(x, y)[k];
          }
        worst = std::max(worst, std::fabs(sa - sb) / 64);
      }
  EXPECT_LT(worst, 16.0);
}

TEST_F(PictureFiles, ManyColoursAreDitheredWithoutBanding) {
  const Picture p = Shaded(256, 192);
  GifPalette exact;
  std::vector<uint8_t> indices;
  ASSERT_FALSE(ExactPalette(p, 0, 0, p.width, p.height, exact, indices));

  GifWriter gif;
  std::string why;
  ASSERT_TRUE(gif.Open(At("shaded.gif"), p.width, p.height, why)) << why;
  ASSERT_TRUE(gif.AddFrame(p, 4, why)) << why;
  ASSERT_TRUE(gif.Close(why)) << why;
  DecodedGif out;
  ASSERT_TRUE(DecodeGif(At("shaded.gif"), out)) << out.error;
  ASSERT_EQ(out.frames.size(), 1u);
  const Picture& q = out.frames[0];

  // Dithering keeps the local average of every 8 x 8 block close to the
  // original; the nearest palette colours alone (banding) miss it by about
  // 2 on average on this picture.
  double worst = 0, sum = 0;
  int blocks = 0;
  std::set<int> colours;
  for (int by = 0; by < p.height; by += 8)
    for (int bx = 0; bx < p.width; bx += 8) {
      for (int k = 0; k < 3; ++k) {
        double a = 0, b = 0;
        for (int y = by; y < by + 8; ++y)
          for (int x = bx; x < bx + 8; ++x) {
            a += p.pixel(x, y)[k];
            b += q.pixel(x, y)[k];
          }
        const double e = std::fabs(a - b) / 64;
        worst = std::max(worst, e);
        sum += e;
      }
      ++blocks;
    }
  for (int y = 0; y < q.height; ++y)
    for (int x = 0; x < q.width; ++x)
      colours.insert((q.pixel(x, y)[0] << 16) | (q.pixel(x, y)[1] << 8) | q.pixel(x, y)[2]);
  EXPECT_LT(sum / (3 * blocks), 1.2);
  EXPECT_LT(worst, 16.0);
  EXPECT_GT(colours.size(), 128u);  // the palette is used, not a few flat bands
}

TEST(GifPalettes, ExactUpTo256ColoursAndNotOneMore) {
  Picture p = Filled(257, 1, 0, 0, 0);
  for (int x = 0; x < 256; ++x) Paint(p, x, 0, 1, 1, static_cast<unsigned char>(x), 7, 9);
  Paint(p, 256, 0, 1, 1, 0, 7, 9);  // the 256 colours again
  GifPalette palette;
  std::vector<uint8_t> indices;
  ASSERT_TRUE(ExactPalette(p, 0, 0, 257, 1, palette, indices));
  EXPECT_EQ(palette.count, 256);
  for (int x = 0; x < 257; ++x) {
    const unsigned char* c = &palette.rgb[3 * indices[static_cast<size_t>(x)]];
    EXPECT_EQ(c[0], p.pixel(x, 0)[0]);
    EXPECT_EQ(c[1], 7);
    EXPECT_EQ(c[2], 9);
  }
  Paint(p, 256, 0, 1, 1, 1, 2, 3);  // a 257th colour
  EXPECT_FALSE(ExactPalette(p, 0, 0, 257, 1, palette, indices));
  // A part of the picture holding fewer colours is still exact.
  ASSERT_TRUE(ExactPalette(p, 250, 0, 7, 1, palette, indices));
  EXPECT_EQ(palette.count, 7);
}

struct FailCase {
  const char* name;
  std::string (*path)(const fs::path& dir);  // where to write
  const char* reason;
};
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class Unwritable : public PictureFiles, public ::testing::WithParamInterface<FailCase> {};

// Each place leaves nothing behind, and names the system's reason.
TEST_P(Unwritable, GivesTheReasonAndLeavesNoFile) {
  ovfiles::WriteFile(dir / "plain", "x");
  fs::create_directory(dir / "folder.png");
  const std::set<std::string> before = Listing(dir);
  const std::string path = GetParam().path(dir);
  const Picture p = Filled(8, 8, 1, 2, 3);
  std::string why;
  EXPECT_FALSE(WritePngFile(path, p, why));
  EXPECT_EQ(why, GetParam().reason);
  GifWriter gif;
  why.clear();
  EXPECT_FALSE(gif.Open(path, 8, 8, why) && gif.AddFrame(p, 4, why) && gif.Close(why));
  EXPECT_EQ(why, GetParam().reason);
  EXPECT_EQ(Listing(dir), before);
}

INSTANTIATE_TEST_SUITE_P(
    Places, Unwritable,
    ::testing::Values(
        FailCase{"missingFolder", [](const fs::path& d) { return (d / "no" / "such.png").string(); },
                 "No such file or directory"},
        FailCase{"fileAsFolder", [](const fs::path& d) { return (d / "plain" / "x.png").string(); },
                 "Not a directory"},
        FailCase{"folderAsFile", [](const fs::path& d) { return (d / "folder.png").string(); },
                 "Is a directory"},
        FailCase{"noName", [](const fs::path& d) { return (d / "").string(); }, "Is a directory"}),
    [](const ::testing::TestParamInfo<FailCase>& i) { return std::string(i.param.name); });

TEST_F(PictureFiles, AnUnfinishedGifLeavesTheOldFileAsItWas) {
  ovfiles::WriteFile(dir / "keep.gif", "old contents");
  {
    GifWriter gif;
    std::string why;
    ASSERT_TRUE(gif.Open(At("keep.gif"), 8, 8, why)) << why;
    ASSERT_TRUE(gif.AddFrame(Filled(8, 8, 1, 2, 3), 4, why)) << why;
    // A frame of another size fails the file; so does giving up before Close.
    EXPECT_FALSE(gif.AddFrame(Filled(9, 8, 1, 2, 3), 4, why));
    EXPECT_EQ(why, "frame size differs from the file's");
  }
  {
    GifWriter gif;
    std::string why;
    ASSERT_TRUE(gif.Open(At("keep.gif"), 8, 8, why)) << why;
    ASSERT_TRUE(gif.AddFrame(Filled(8, 8, 1, 2, 3), 4, why)) << why;
  }
  EXPECT_EQ(ovfiles::ReadFile(dir / "keep.gif"), "old contents");
  EXPECT_EQ(Listing(dir), std::set<std::string>{"keep.gif"});
}

TEST_F(PictureFiles, ANewPictureReplacesTheOldWithTheUsualPermissions) {
  ovfiles::WriteFile(dir / "pic.png", "old contents");
  const mode_t mask = umask(022);
  std::string why;
  ASSERT_TRUE(WritePngFile(At("pic.png"), Filled(4, 4, 9, 9, 9), why)) << why;
  umask(mask);
  Picture back;
  ASSERT_TRUE(ReadPng(At("pic.png"), back));
  EXPECT_EQ(back.width, 4);
  struct stat st;
  ASSERT_EQ(stat(At("pic.png").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  EXPECT_EQ(Listing(dir), std::set<std::string>{"pic.png"});
}

struct ImagesCase {
  const char* name;
  bool modal;
  int current, count, skip;
  std::vector<int> images;
};
void PrintTo(const ImagesCase& c, std::ostream* os) { *os << c.name; }
class AnimationImagesTable : public ::testing::TestWithParam<ImagesCase> {};

TEST_P(AnimationImagesTable, AreThoseThePlayingAnimationShows) {
  const ImagesCase& c = GetParam();
  EXPECT_EQ(AnimationImages(c.modal, c.current, c.count, c.skip), c.images);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AnimationImagesTable,
    ::testing::Values(ImagesCase{"modeFromStart", true, 0, 4, 0, {0, 1, 2, 3}},
                      ImagesCase{"modeFromWhereItIs", true, 6, 4, 0, {2, 3, 4, 5}},
                      ImagesCase{"modeIgnoresSkip", true, 1, 3, 4, {1, 2, 3}},
                      ImagesCase{"recordingFromGeometry", false, 0, 4, 0, {1, 2, 3, 4}},
                      ImagesCase{"recordingFromTheShownImage", false, 3, 5, 0, {3, 4, 5}},
                      ImagesCase{"recordingWithSkip", false, 1, 8, 2, {1, 4, 7}},
                      ImagesCase{"recordingAtItsLastImage", false, 5, 5, 0, {5}},
                      ImagesCase{"noImages", false, 0, 0, 0, {}},
                      ImagesCase{"noMode", true, 0, 0, 0, {}}),
    [](const ::testing::TestParamInfo<ImagesCase>& i) { return std::string(i.param.name); });

TEST(ImageRanges, ClampARecordingButNotAMode) {
  EXPECT_EQ(ImageRange(false, 3, 9, 5), (std::vector<int>{3, 4, 5}));
  EXPECT_EQ(ImageRange(true, 3, 6, 5), (std::vector<int>{3, 4, 5, 6}));
  EXPECT_TRUE(ImageRange(false, 0, 2, 5).empty());
  EXPECT_TRUE(ImageRange(false, 3, 2, 5).empty());
}

}  // namespace
