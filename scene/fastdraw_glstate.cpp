// Saving and restoring the GL state the fast drawing changes (see the header).
#define GL_GLEXT_PROTOTYPES 1
#include "scene/fastdraw_glstate.h"

#include <GL/glext.h>

namespace {

void SetEnabled(GLenum cap, GLboolean on) {
  if (on)
    glEnable(cap);
  else
    glDisable(cap);
}

}  // namespace

SavedGLState::SavedGLState() {
  // Each binding is read with glGet alone, so the GL error state is left untouched; every later
  // read depends on the caller's context still being current.
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray_);
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer_);
  glGetIntegerv(GL_TEXTURE_BUFFER_BINDING, &textureBuffer_);
  glGetIntegerv(GL_CURRENT_PROGRAM, &program_);
  glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture_);
  // Reading a unit's bindings needs that unit active, so the loop switches units; only the colour
  // map's unit also has its 1D texture saved.
  for (int k = 0; k < kTextureUnits; ++k) {
    glActiveTexture(GL_TEXTURE0 + k);
    glGetIntegerv(GL_TEXTURE_BINDING_BUFFER, &bufferTextures_[k]);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &textures2d_[k]);
    if (k == kUnitMap) glGetIntegerv(GL_TEXTURE_BINDING_1D, &mapTexture_);
  }
  // The loop leaves the last unit active; the caller's choice is put back before reading the rest.
  glActiveTexture(static_cast<GLenum>(activeTexture_));
  blend_ = glIsEnabled(GL_BLEND);
  glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb_);
  glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb_);
  glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha_);
  glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha_);
  glGetIntegerv(GL_DEPTH_FUNC, &depthFunc_);
  glGetFloatv(GL_LINE_WIDTH, &lineWidth_);
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer_);
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer_);
  glGetIntegerv(GL_VIEWPORT, viewport_);
  depthTest_ = glIsEnabled(GL_DEPTH_TEST);
  scissorTest_ = glIsEnabled(GL_SCISSOR_TEST);
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask_);
  glGetBooleanv(GL_COLOR_WRITEMASK, colourMask_);
}

SavedGLState::~SavedGLState() {
  glUseProgram(static_cast<GLuint>(program_));
  // Each unit's binding is rebound with that unit active; after the loop ends on unit 0, the saved
  // active unit is made current again.
  for (int k = kTextureUnits - 1; k >= 0; --k) {
    glActiveTexture(GL_TEXTURE0 + k);
    glBindTexture(GL_TEXTURE_BUFFER, static_cast<GLuint>(bufferTextures_[k]));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(textures2d_[k]));
    if (k == kUnitMap) glBindTexture(GL_TEXTURE_1D, static_cast<GLuint>(mapTexture_));
  }
  glActiveTexture(static_cast<GLenum>(activeTexture_));
  // The buffer binding point of GL_TEXTURE_BUFFER is separate from the buffer textures bound per
  // unit above, so it is restored on its own.
  glBindBuffer(GL_TEXTURE_BUFFER, static_cast<GLuint>(textureBuffer_));
  // The element array binding belongs to the vertex array: the caller's
  // comes back with it.
  glBindVertexArray(static_cast<GLuint>(vertexArray_));
  // The array buffer binding is not stored in a vertex array, so binding the vertex array does not
  // bring it back.
  glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer_));
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFramebuffer_));
  glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer_));
  glViewport(viewport_[0], viewport_[1], viewport_[2], viewport_[3]);
  SetEnabled(GL_DEPTH_TEST, depthTest_);
  SetEnabled(GL_SCISSOR_TEST, scissorTest_);
  glDepthMask(depthMask_);
  glColorMask(colourMask_[0], colourMask_[1], colourMask_[2], colourMask_[3]);
  // The destructor ends with the same call a pass uses mid-draw, so both restore blending, depth
  // function and line width identically.
  RestoreSwitches();
}

// The saved values never change after construction, so this can be called any number of times.
void SavedGLState::RestoreSwitches() const {
  SetEnabled(GL_BLEND, blend_);
  glBlendFuncSeparate(static_cast<GLenum>(blendSrcRgb_), static_cast<GLenum>(blendDstRgb_),
                      static_cast<GLenum>(blendSrcAlpha_), static_cast<GLenum>(blendDstAlpha_));
  glDepthFunc(static_cast<GLenum>(depthFunc_));
  glLineWidth(lineWidth_);
}
