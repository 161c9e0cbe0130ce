// A modal scene without a mode: every node at its reference position, the
// mode's shapes equal to it, and no images to play.
#pragma once

#include <gtest/gtest.h>

#include "readers/modal.h"

namespace ovtest {

inline void ExpectReferenceShape(const def_modal& s) {
  EXPECT_EQ(s.nbrImages, 0);
  for (int i = 0; i < s.nbrNodes; ++i) {
    EXPECT_DOUBLE_EQ(s.nodes[i].x, s.refPos[3 * i]);
    EXPECT_DOUBLE_EQ(s.nodes[i].y, s.refPos[3 * i + 1]);
    EXPECT_DOUBLE_EQ(s.nodes[i].z, s.refPos[3 * i + 2]);
    for (int a = 0; a < 3; ++a) {
      EXPECT_DOUBLE_EQ(s.realPos[3 * i + a], s.refPos[3 * i + a]);
      EXPECT_DOUBLE_EQ(s.imagPos[3 * i + a], s.refPos[3 * i + a]);
    }
  }
}

}  // namespace ovtest
