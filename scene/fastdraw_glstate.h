// The GL state the fast drawing changes, saved in one place and put back in
// one place: the caller's bindings (framebuffers and textures included),
// viewport, blending, depth and colour switches and line width are as it
// left them once the drawing is done.
#pragma once

#include <GL/gl.h>

#include "scene/fastdraw_shaders.h"

// Saves when made, restores when it goes out of scope. Reads the state with
// glGet only (never glGetError, which would take away an error the program
// has yet to see). The context must stay current for its whole life.
class SavedGLState {
 public:
  SavedGLState();
  ~SavedGLState();
  SavedGLState(const SavedGLState&) = delete;
  SavedGLState& operator=(const SavedGLState&) = delete;

  // Puts back the caller's blending, depth function and line width now (a
  // pass that changed them for itself leaves the next pass the caller's).
  void RestoreSwitches() const;

 private:
  GLint vertexArray_ = 0, arrayBuffer_ = 0, textureBuffer_ = 0, program_ = 0;
  GLint activeTexture_ = GL_TEXTURE0;
  GLint bufferTextures_[kTextureUnits] = {};  // each unit's buffer texture
  GLint textures2d_[kTextureUnits] = {};      // and 2D texture
  GLint mapTexture_ = 0;                       // the 1D texture of the colour map's unit
  GLint drawFramebuffer_ = 0, readFramebuffer_ = 0;
  GLint viewport_[4] = {0, 0, 0, 0};
  GLboolean depthTest_ = GL_TRUE, depthMask_ = GL_TRUE, scissorTest_ = GL_FALSE;
  GLboolean colourMask_[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
  GLboolean blend_ = GL_FALSE;
  GLint blendSrcRgb_ = GL_ONE, blendDstRgb_ = GL_ZERO, blendSrcAlpha_ = GL_ONE, blendDstAlpha_ = GL_ZERO;
  GLint depthFunc_ = GL_LESS;
  GLfloat lineWidth_ = 1.0f;
};
