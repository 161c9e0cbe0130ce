// Writes scene_views.png: the marker and a small frame structure in the single
// view and in the four-view layout, side by side, for a person to look at.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core_fixture.h"
#include "picture_png.h"
#include "view/navigation.h"

using namespace coretest;

namespace {

// A small portal frame: four columns, a beam ring, two braces, a floor slab
// and a wall, in several colours.
std::unique_ptr<PlainScene> PortalFrame() {
  std::vector<Vec3> nodes = {
      {-3, -2.5, 0},   {-1, -2.5, 0},   {-1, -1, 0},   {-3, -1, 0},    // ground
      {-3, -2.5, 1.5}, {-1, -2.5, 1.5}, {-1, -1, 1.5}, {-3, -1, 1.5},  // top
  };
  std::vector<EdgeDef> edges = {
      {0, 4, 14}, {1, 5, 14}, {2, 6, 14}, {3, 7, 14},  // yellow columns
      {4, 5, 2},  {5, 6, 2},  {6, 7, 2},  {7, 4, 2},   // green beams
      {0, 5, 12}, {3, 6, 12},                          // light red braces
  };
  std::vector<SideDef> sides = {
      {{0, 3, 2, 1}, 9},   // floor, light blue (normal down)
      {{1, 2, 6, 5}, 7},   // wall at x = -1, light gray
      {{4, 5, 6, 7}, 10},  // roof, light green
  };
  return MakeScene(nodes, edges, sides);
}

class Picture : public GLFixture {
 protected:
  int CanvasWidth() const override { return 600; }
  int CanvasHeight() const override { return 450; }
};

TEST_F(Picture, MarkerAndModelInBothLayouts) {
  def_repere marker;
  s1 = &marker;
  Add_Scene(&marker);
  auto model = PortalFrame();
  Add_Scene(model.get());
  SetShowNodesOn();
  SetNodeRadius(0.06);
  SetEdgeRadius(0.03);
  // As when a model is opened: the marker a fifth of the model's diagonal.
  float x0, x1, y0, y1, z0, z1;
  model->GetDim(x0, x1, y0, y1, z0, z1);
  const float diag = std::sqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0) + (z1 - z0) * (z1 - z0));
  marker.Homothetie(1.0f / marker.xMax);
  marker.Homothetie(0.2f * diag);
  vue_depart();
  vue_centre();  // frames the model whole in both directions

  Frame();
  const std::vector<unsigned char> single = pixels_;
  // The single view shows every colour of the model and of the marker.
  EXPECT_GT(Count(Hue::Blue) + Count(Hue::Red) + Count(Hue::Magenta), 20);
  EXPECT_GT(NonBlack(), 600 * 450 / 10);

  SetMultiView();
  Frame();
  const std::vector<unsigned char> multi = pixels_;
  for (int qy : {0, 225})
    for (int qx : {0, 300}) EXPECT_GT(NonBlack(qx, qy, qx + 300, qy + 225), 800) << qx << "," << qy;

  // Side by side with a 4-pixel grey gap.
  const int w = 600, h = 450, gap = 4, W = 2 * w + gap;
  std::vector<unsigned char> out(static_cast<size_t>(W) * h * 4, 128);
  for (int y = 0; y < h; ++y) {
    std::memcpy(&out[(static_cast<size_t>(y) * W) * 4], &single[static_cast<size_t>(y) * w * 4], w * 4);
    std::memcpy(&out[(static_cast<size_t>(y) * W + w + gap) * 4], &multi[static_cast<size_t>(y) * w * 4],
                w * 4);
  }
  for (size_t i = 3; i < out.size(); i += 4) out[i] = 255;
  const std::string path = std::string(OV_TEST_OUTPUT_DIR) + "/scene_views.png";
  EXPECT_TRUE(WritePng(path, W, h, out.data()));
  s1 = nullptr;
}

}  // namespace
