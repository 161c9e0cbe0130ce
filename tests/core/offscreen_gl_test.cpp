// The offscreen context used by the tests and by the headless backend.
#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>

#include "offscreen_gl.h"

// The canvas is cleared to (0, 1, 0, 1), so every pixel should read back as green. readPixels
// returns 4 bytes per pixel, here 37 × 21 × 4 = 3108.
TEST(OffscreenGL, ClearsAndReadsBackItsOwnSize) {
  OffscreenGL gl(37, 21);
  ASSERT_TRUE(gl.ok()) << gl.error();
  EXPECT_EQ(gl.width(), 37);
  EXPECT_EQ(gl.height(), 21);
  GLint depthBits = 0;
  glGetIntegerv(GL_DEPTH_BITS, &depthBits);
  EXPECT_GE(depthBits, 16);
  glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  std::vector<unsigned char> px = gl.readPixels();
  ASSERT_EQ(px.size(), 37u * 21u * 4u);
  EXPECT_EQ(px[0], 0);
  EXPECT_EQ(px[1], 255);
  // With 4 bytes per pixel, size − 3 is the green byte of the last pixel, so this checks that the
  // read reaches the buffer's far end.
  EXPECT_EQ(px[px.size() - 3], 255);
  unsigned char one[4];
  // (36, 20) is (width − 1, height − 1), the last pixel that readPixel may address.
  gl.readPixel(36, 20, one);
  EXPECT_EQ(one[1], 255);
}

TEST(OffscreenGL, ResizeKeepsTheContextState) {
  OffscreenGL gl(10, 10);
  ASSERT_TRUE(gl.ok()) << gl.error();
  glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
  // The clear colour was set before the resize and is not set again. A red corner at the new size
  // shows that the resize kept the context's state.
  ASSERT_TRUE(gl.resize(64, 48));
  EXPECT_EQ(gl.width(), 64);
  EXPECT_EQ(gl.height(), 48);
  glClear(GL_COLOR_BUFFER_BIT);
  unsigned char p[4];
  gl.readPixel(63, 47, p);
  EXPECT_EQ(p[0], 255);
  EXPECT_EQ(p[1], 0);
  GLint vp[4];
  glGetIntegerv(GL_VIEWPORT, vp);
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST(OffscreenGL, TwoContextsKeepTheirOwnPixels) {
  auto a = std::make_unique<OffscreenGL>(8, 8);
  auto b = std::make_unique<OffscreenGL>(8, 8);
  ASSERT_TRUE(a->ok() && b->ok());
  ASSERT_TRUE(a->makeCurrent());
  glClearColor(0, 0, 1, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ASSERT_TRUE(b->makeCurrent());
  glClearColor(1, 1, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  unsigned char p[4];
  a->readPixel(3, 3, p);  // makes a current itself
  EXPECT_EQ(p[2], 255);
  EXPECT_EQ(p[0], 0);
  // b is destroyed while a is still alive. a's pixels must not change.
  b.reset();
  a->readPixel(0, 0, p);
  EXPECT_EQ(p[2], 255);
  // A new context after others were destroyed still works.
  OffscreenGL c(4, 4);
  ASSERT_TRUE(c.ok()) << c.error();
}

TEST(OffscreenGL, SizesBelowOnePixelAreRaisedToOne) {
  // A width of 0 and a height of −3 are both raised to 1.
  OffscreenGL gl(0, -3);
  ASSERT_TRUE(gl.ok()) << gl.error();
  EXPECT_EQ(gl.width(), 1);
  EXPECT_EQ(gl.height(), 1);
}
