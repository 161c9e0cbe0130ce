// Helpers of the shape tests: a modal scene built from plain lists (its
// modes given as displacements) and pixel colours compared with a tolerance.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core_fixture.h"
#include "readers/modal.h"
#include "readers/status.h"
#include "scene/colour_maps.h"
#include "scene/deformation.h"
#include "scene/shape.h"

namespace coretest {

// One mode: the real and imaginary displacement of every node (x, y, z).
struct TestMode {
  std::vector<double> re, im;
};

// A modal scene as the readers make one: reference positions from the
// nodes, LoadMode filling the real and imaginary positions of a mode and
// showing its image 0.
class TestModal final : public def_modal {
 public:
  std::vector<TestMode> modes;

  TestModal(const std::vector<Vec3>& nodeList, const std::vector<EdgeDef>& edgeList,
            const std::vector<SideDef>& sideList, std::vector<TestMode> m)
      : modes(std::move(m)) {
    FillScene(*this, nodeList, edgeList, sideList);
    quadric = NewSceneQuadric();
    const size_t n = 3 * nodeList.size();
    refPos = new double[n];
    realPos = new double[n];
    imagPos = new double[n];
    for (size_t i = 0; i < nodeList.size(); ++i) {
      refPos[3 * i] = nodeList[i].x;
      refPos[3 * i + 1] = nodeList[i].y;
      refPos[3 * i + 2] = nodeList[i].z;
    }
    for (size_t j = 0; j < n; ++j) realPos[j] = imagPos[j] = refPos[j];
    if (!modes.empty()) LoadMode(1);
  }

  int LoadMode(int k) override {
    if (k < 1 || k > static_cast<int>(modes.size())) return MODE_NOT_FOUND;
    const TestMode& m = modes[static_cast<size_t>(k - 1)];
    ampMax = 1e-9;
    for (int j = 0; j < 3 * nbrNodes; ++j) {
      realPos[j] = refPos[j] + (j < static_cast<int>(m.re.size()) ? m.re[static_cast<size_t>(j)] : 0.0);
      imagPos[j] = refPos[j] + (j < static_cast<int>(m.im.size()) ? m.im[static_cast<size_t>(j)] : 0.0);
      ampMax = std::max({ampMax, std::fabs(realPos[j] - refPos[j]), std::fabs(imagPos[j] - refPos[j])});
    }
    nbrImages = 50;
    curImage = 0;
    ModalShape(*this, refPos, realPos, imagPos, ampMax, 0);
    return MODE_LOADED;
  }
  std::vector<ModeSummary> ListModes() const override { return {}; }
};

// The largest difference between a pixel and a colour (0 to 1), in levels of 8 bits.
inline int ColourError(const unsigned char* p, const float rgb[3]) {
  int worst = 0;
  for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(p[c] - static_cast<int>(std::lround(rgb[c] * 255.0f))));
  return worst;
}

inline bool IsGrey(const unsigned char* p, int lo, int hi) {
  const int spread = std::max({p[0], p[1], p[2]}) - std::min({p[0], p[1], p[2]});
  return spread <= 6 && p[0] >= lo && p[0] <= hi;
}

}  // namespace coretest
