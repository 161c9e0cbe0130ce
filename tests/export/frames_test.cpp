// Frames recorded for an export: read back one frame behind the drawing,
// they are still the frames drawn, in order, each handed on once.
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "export/frames.h"
#include "export/offscreen_gl.h"
#include "scene/render.h"
#include "scene/scene.h"
#include "view/camera.h"
#include "view/navigation.h"

namespace {

// Three nodes and two edges that move along x with the image number.
class Moving final : public def_scene {
 public:
  explicit Moving(int images) {
    nbrNodes = 3;
    nodes = new def_node[3];
    nbrEdges = 2;
    edges = new def_edge[2];
    for (int i = 0; i < 2; ++i) {
      edges[i].node1 = i;
      edges[i].node2 = i + 1;
      edges[i].color = 4 + 8 * i;
      edges[i].name[0] = '\0';
    }
    for (int i = 0; i < 3; ++i) std::snprintf(nodes[i].name, sizeof nodes[i].name, "N%d", i);
    xMin = -1, xMax = 3, yMin = -1, yMax = 1, zMin = 0, zMax = 0;
    nbrImages = images;
    quadric = NewSceneQuadric();
    LoadImage(0);
  }
  void LoadImage(int k) override {
    const double at[3][2] = {{-1, -1}, {0, 1}, {1, -0.5}};
    for (int i = 0; i < 3; ++i) {
      nodes[i].x = at[i][0] + 0.25 * k;
      nodes[i].y = at[i][1];
      nodes[i].z = 0;
    }
    curImage = k;
  }
};

class RecordedFrames : public ::testing::Test {
 protected:
  static constexpr int kW = 96, kH = 64;
  void SetUp() override {
    gl_ = std::make_unique<OffscreenGL>(kW, kH);
    ASSERT_TRUE(gl_->ok()) << gl_->error();
    GLSetupRC();
    GLResize(kW, kH);
    n_scene = 0;
    Add_Scene(&scene_);
    SetShowNodesOn();
    SetNodeRadius(0.15);
    SetEdgeRadius(0.08);
    vue_depart();
    _LARGEUR = 6.0f;
    ortho_perspective();
  }
  void TearDown() override {
    n_scene = 0;
    SCENE[0] = nullptr;
    SetShowNodesOff();
  }
  // The frame of image k drawn and read back on its own.
  Picture Alone(int k) {
    scene_.LoadImage(k);
    GLRenderScene();
    Picture p;
    EXPECT_TRUE(ReadFrame(kW, kH, p));
    return p;
  }
  std::unique_ptr<OffscreenGL> gl_;
  Moving scene_{6};
};

TEST_F(RecordedFrames, AreTheFramesDrawnInOrderEachHandedOnOnce) {
  const std::vector<int> images{0, 1, 2, 3, 4, 5};
  std::vector<Picture> alone;
  for (int k : images) alone.push_back(Alone(k));
  for (size_t k = 1; k < alone.size(); ++k) ASSERT_NE(alone[k].rgb, alone[k - 1].rgb) << "image " << k << " did not move";
  scene_.LoadImage(3);

  std::vector<Picture> got;
  std::vector<std::pair<int, int>> progress;
  ASSERT_TRUE(RecordFrames(
      scene_, images, kW, kH,
      [&](const Picture& p) {
        got.push_back(p);
        return true;
      },
      [&](int done, int total) { progress.emplace_back(done, total); }));
  ASSERT_EQ(got.size(), images.size());
  for (size_t k = 0; k < images.size(); ++k) {
    EXPECT_EQ(got[k].width, kW);
    EXPECT_EQ(got[k].height, kH);
    EXPECT_EQ(got[k].rgb, alone[k].rgb) << "frame " << k;
  }
  std::vector<std::pair<int, int>> want;
  for (int k = 1; k <= 6; ++k) want.emplace_back(k, 6);
  EXPECT_EQ(progress, want);
  EXPECT_EQ(scene_.GetCurImage(), 5);
}

// A sink that stops ends the recording there: no frame after it is handed on.
TEST_F(RecordedFrames, StopWhenTheSinkStops) {
  for (int stopAfter : {1, 3}) {
    int handed = 0;
    EXPECT_FALSE(RecordFrames(scene_, {0, 1, 2, 3, 4}, kW, kH, [&](const Picture&) { return ++handed < stopAfter; }))
        << stopAfter;
    EXPECT_EQ(handed, stopAfter);
  }
  // One image, and none.
  int handed = 0;
  EXPECT_TRUE(RecordFrames(scene_, {2}, kW, kH, [&](const Picture& p) { return ++handed && p.width == kW; }));
  EXPECT_EQ(handed, 1);
  EXPECT_TRUE(RecordFrames(scene_, {}, kW, kH, [&](const Picture&) { return ++handed > 0; }));
  EXPECT_EQ(handed, 1);
}

// Reading back leaves no pixel buffer bound: a later plain read still reads
// the picture into memory.
TEST_F(RecordedFrames, LeaveReadingAsItWas) {
  ASSERT_TRUE(RecordFrames(scene_, {0, 1}, kW, kH, [](const Picture&) { return true; }));
  GLint bound = -1, alignment = -1;
  glGetIntegerv(GL_PIXEL_PACK_BUFFER_BINDING, &bound);
  glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
  EXPECT_EQ(bound, 0);
  EXPECT_EQ(alignment, 4);
  const Picture p = Alone(1);
  long lit = 0;
  for (unsigned char c : p.rgb) lit += c != 0;
  EXPECT_GT(lit, 30);
}

}  // namespace
