// Reading a shape in exported pictures: the undeformed shape, the colour by
// displacement with its legend, labels and the deformation's scale reach
// --export's pictures as the frame shows them, in PNG and in every image of
// a GIF. The bracket's mode 2 is kept as pictures to look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "export/export_run.h"
#include "picture_decode.h"
#include "picture_png.h"
#include "scene/colour_maps.h"
#include "scene/deformation.h"
#include "scene/render.h"
#include "scene/shape.h"
#include "scratch.h"
#include "view/camera.h"

namespace {

const std::string kBracket = std::string(OV_EXAMPLES_DIR) + "/fe/bracket.unv";

void ResetSettings() {
  SHOWUNDEFORMED = 0;
  COLOUR_BY = COLOUR_OFF;
  COLOUR_MAP = MAP_UNIFORM;
  COLOUR_RANGE = RANGE_CYCLE;
  SHOWLABELS = 0;
  SetLengthUnit("");
  ClearPickedNode();
  SCALE_KIND = SCALE_AUTO;
  SCALE_MULTIPLIER = 1.0;
  SCALE_SAME_BASE = 0.0;
  SetOneView();
}

class ExportShape : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSettings();
    dir_ = ovfiles::TestScratch().path();
  }
  void TearDown() override { ResetSettings(); }

  // The bracket's mode 2 (image `image`) exported to `name`; its path.
  std::string Export(const std::string& name, int image = 0, int last = 0) {
    ExportRequest r;
    r.model.kind = ModelKind::Universal;
    r.model.geometry = kBracket;
    r.model.modal = kBracket;
    r.mode = 2;
    r.path = (dir_ / name).string();
    r.width = 700;
    r.height = 409;
    r.firstImage = image;
    r.lastImage = last;
    const std::string err = (dir_ / "err.txt").string();
    FILE* f = std::fopen(err.c_str(), "w+");
    const bool ok = RunExport(r, "oscivista", f);
    std::fclose(f);
    EXPECT_TRUE(ok) << ovfiles::ReadFile(err);
    return r.path;
  }
  // Keeps a picture beside the test program, for a person to look at.
  static void Keep(const Picture& p, const std::string& name) {
    EXPECT_TRUE(WritePng(std::string(OV_TEST_OUTPUT_DIR) + "/" + name, p));
  }
  std::filesystem::path dir_;
};

// Pixels that differ from `plain` and are the undeformed lines' grey.
int NewGreyPixels(const Picture& plain, const Picture& p) {
  int n = 0;
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      const unsigned char* q = p.pixel(x, y);
      const unsigned char* o = plain.pixel(x, y);
      if (q[0] == o[0] && q[1] == o[1] && q[2] == o[2]) continue;
      const int spread = std::max({q[0], q[1], q[2]}) - std::min({q[0], q[1], q[2]});
      n += spread <= 2 && std::abs(q[0] - 153) <= 2 ? 1 : 0;
    }
  return n;
}

TEST_F(ExportShape, AnExportedPictureShowsTheUndeformedShapeTheColoursAndTheLegend) {
  Picture plain, undeformed, shaped;
  ASSERT_TRUE(ReadPng(Export("plain.png", 3), plain));
  SHOWUNDEFORMED = 1;
  ASSERT_TRUE(ReadPng(Export("undeformed.png", 3), undeformed));
  // The reference shape in grey, where the plain picture has none.
  EXPECT_GT(NewGreyPixels(plain, undeformed), 1000);
  COLOUR_BY = COLOUR_MAGNITUDE;
  ASSERT_TRUE(ReadPng(Export("shaped.png", 3), shaped));
  Keep(shaped, "bracket_mode2_undeformed_magnitude.png");
  EXPECT_GT(DifferingPixels(undeformed, shaped), 20000);
  // The legend's bar in the top right corner, the map from top to bottom.
  const int x = shaped.width - 8 - 7;
  int matching = 0;
  for (int k = 1; k < 10; ++k) {
    const double t = 1.0 - k / 10.0;
    float want[3];
    MapColour(MAP_UNIFORM, MAP_SEQUENTIAL, t, want);
    // Rows of the bar: find the one of this colour within its height.
    bool found = false;
    for (int y = 10; y < shaped.height / 2 + 40 && !found; ++y) {
      const unsigned char* p = shaped.pixel(x, y);
      found = std::abs(p[0] - want[0] * 255) < 6 && std::abs(p[1] - want[1] * 255) < 6 &&
              std::abs(p[2] - want[2] * 255) < 6;
    }
    matching += found ? 1 : 0;
  }
  EXPECT_EQ(matching, 9);

  // Colours alone, the same in four views, and in the rainbow, for a person to look at.
  SHOWUNDEFORMED = 0;
  Picture coloured;
  ASSERT_TRUE(ReadPng(Export("coloured.png", 3), coloured));
  Keep(coloured, "bracket_mode2_magnitude.png");
  SHOWUNDEFORMED = 1;
  SetMultiView();
  Picture four;
  ASSERT_TRUE(ReadPng(Export("four.png", 3), four));
  Keep(four, "bracket_mode2_undeformed_magnitude_four_views.png");
  SetOneView();
  COLOUR_MAP = MAP_RAINBOW;
  COLOUR_BY = COLOUR_Z;
  Picture rainbow;
  ASSERT_TRUE(ReadPng(Export("rainbow.png", 10), rainbow));
  Keep(rainbow, "bracket_mode2_undeformed_z_rainbow.png");
  EXPECT_GT(DifferingPixels(shaped, rainbow), 2000);
}

TEST_F(ExportShape, TheLegendHoldsStillOverEveryImageOfAnExportedAnimation) {
  COLOUR_BY = COLOUR_MAGNITUDE;
  DecodedGif gif;
  ASSERT_TRUE(DecodeGif(Export("mode.gif", 1, 12), gif)) << gif.error;
  ASSERT_EQ(gif.frames.size(), 12u);
  // The corner with the legend is the same in every image; the model moves.
  const int x0 = gif.width - 90, y1 = 200;
  long legendChanges = 0;
  for (size_t f = 1; f < gif.frames.size(); ++f)
    for (int y = 0; y < y1; ++y)
      for (int x = x0; x < gif.width; ++x) {
        const unsigned char* a = gif.frames[0].pixel(x, y);
        const unsigned char* b = gif.frames[f].pixel(x, y);
        legendChanges += std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 24 ? 1 : 0;
      }
  EXPECT_LT(legendChanges, 40);
  EXPECT_GT(DifferingPixels(gif.frames[0], gif.frames[6]), 500);
}

TEST_F(ExportShape, TheBuildingsRecordedAnimationWithItsNodeNames) {
  ExportRequest r;
  r.model.kind = ModelKind::Animation;
  r.model.geometry = std::string(OV_EXAMPLES_DIR) + "/building.vol";
  r.path = (dir_ / "building.png").string();
  r.width = 700;
  r.height = 409;
  r.firstImage = 120;
  FILE* err = std::tmpfile();
  ASSERT_TRUE(RunExport(r, "oscivista", err));
  Picture plain;
  ASSERT_TRUE(ReadPng(r.path, plain));
  SHOWLABELS = 1;
  SHOWUNDEFORMED = 1;
  COLOUR_BY = COLOUR_MAGNITUDE;
  SetLengthUnit("m");
  ASSERT_TRUE(RunExport(r, "oscivista", err));
  std::fclose(err);
  Picture labelled;
  ASSERT_TRUE(ReadPng(r.path, labelled));
  Keep(labelled, "building_image120_labels_undeformed_magnitude.png");
  EXPECT_GT(DifferingPixels(plain, labelled), 5000);
}

TEST_F(ExportShape, TheScaleChangesTheExportedMotion) {
  Picture one, ten;
  ASSERT_TRUE(ReadPng(Export("x1.png", 0), one));
  SCALE_MULTIPLIER = 10.0;
  ASSERT_TRUE(ReadPng(Export("x10.png", 0), ten));
  EXPECT_GT(DifferingPixels(one, ten), 2000);
  Keep(ten, "bracket_mode2_scale_x10.png");
}

}  // namespace
