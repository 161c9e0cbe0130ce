// The sphere table of the fast drawing (see the header): kept per context,
// a few views at a time, and drawn with the mesh the standard drawing's
// quadric makes.
#define GL_GLEXT_PROTOTYPES 1
#include "scene/fastdraw_spheres.h"

#include <GL/glext.h>

#include <cmath>
#include <cstring>

#include "scene/fastdraw_context.h"

namespace {

// What a table depends on: the model-view's 3 x 3 part (its turn, and the
// normal matrix the lighting takes from it), the light's direction and the
// shininess.
constexpr int kKeyFloats = 9 + 4 + 1;
constexpr int kTables = 4;

struct SphereTable {
  GLuint texture = 0;
  float key[kKeyFloats] = {};
  unsigned lastUsed = 0;
  bool drawn = false;
};

struct SphereTables {
  unsigned epoch = 0;  // the context they were made in
  GLuint framebuffer = 0, depth = 0;
  SphereTable tables[kTables];
  unsigned uses = 0;
  bool failed = false;
};

SphereTables gTables;

void Key(const PassView& v, float key[kKeyFloats]) {
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) key[3 * c + r] = v.modelView[4 * c + r];
  glGetLightfv(GL_LIGHT0, GL_POSITION, key + 9);
  glGetMaterialfv(GL_FRONT, GL_SHININESS, key + 13);
}

bool MakeObjects(SphereTables& t) {
  glGenFramebuffers(1, &t.framebuffer);
  glGenRenderbuffers(1, &t.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kSphereTableSize, kSphereTableSize);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  for (SphereTable& table : t.tables) {
    glGenTextures(1, &table.texture);
    glBindTexture(GL_TEXTURE_2D, table.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, kSphereTableSize, kSphereTableSize, 0, GL_RGBA, GL_FLOAT, nullptr);
    // Each pixel takes the texel under its centre, as the mesh drawn at the
    // pixel's size would.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.framebuffer);
  glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.tables[0].texture, 0);
  return glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

void Draw(const PassView& v, const float key[kKeyFloats], SphereTable& table, const SphereTables& t) {
  const FastDrawContext& ctx = FastContext();
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, t.framebuffer);
  glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, table.texture, 0);
  glViewport(0, 0, kSphereTableSize, kSphereTableSize);
  glDisable(GL_BLEND);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Cleared without touching the caller's clear colour and depth.
  const GLfloat empty[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  glClearBufferfv(GL_COLOR, 0, empty);
  const GLfloat far = 1.0f;
  glClearBufferfv(GL_DEPTH, 0, &far);

  const ProgramInfo& p = ctx.programs[kTableProgram];
  glUseProgram(p.id);
  // The turn alone: the model-view's 3 x 3 part over its scale.
  const double scale = std::sqrt(double(key[0]) * key[0] + double(key[1]) * key[1] + double(key[2]) * key[2]);
  float turn[9];
  for (int k = 0; k < 9; ++k) turn[k] = static_cast<float>(scale > 0.0 ? key[k] / scale : 0.0);
  glUniformMatrix3fv(p.turn, 1, GL_FALSE, turn);
  glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, v.normalMatrix);
  glUniform4fv(p.lightPos, 1, key + 9);
  glUniform1f(p.shininess, key[13]);
  glUniform1i(p.meshFirst, ctx.sphereFull.first);
  glActiveTexture(GL_TEXTURE0 + kUnitMesh);
  glBindTexture(GL_TEXTURE_BUFFER, ctx.meshTexture);
  glBindBuffer(GL_ARRAY_BUFFER, ctx.unitBuffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
  glVertexAttribDivisor(0, 1);
  glDrawArrays(GL_TRIANGLES, 0, ctx.sphereFull.count);
  glDisableVertexAttribArray(0);
  glVertexAttribDivisor(0, 0);
  std::memcpy(table.key, key, sizeof table.key);
  table.drawn = true;
}

}  // namespace

bool BindSphereTable(const PassView& v) {
  SphereTables& t = gTables;
  if (t.epoch != FastContext().epoch) {
    // Names of another context: forgotten, not deleted.
    t = SphereTables();
    t.epoch = FastContext().epoch;
    GLint framebuffer = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    t.failed = !MakeObjects(t);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
  }
  if (t.failed) return false;
  float key[kKeyFloats];
  Key(v, key);
  SphereTable* use = nullptr;
  for (SphereTable& table : t.tables)
    if (table.drawn && std::memcmp(table.key, key, sizeof key) == 0) use = &table;
  if (use == nullptr) {
    // The one used longest ago is drawn again.
    use = &t.tables[0];
    for (SphereTable& table : t.tables)
      if (table.lastUsed < use->lastUsed) use = &table;
    GLint framebuffer = 0, viewport[4];
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    Draw(v, key, *use, t);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(framebuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
  }
  use->lastUsed = ++t.uses;
  glActiveTexture(GL_TEXTURE0 + kUnitSphereTable);
  glBindTexture(GL_TEXTURE_2D, use->texture);
  return true;
}
