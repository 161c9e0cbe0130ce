// What the fast drawing keeps for the GL context last set up: whether its
// version allows the fast drawing, the programs, the sphere and cylinder
// meshes that every node and edge repeat, and the vertex array it draws with.
#pragma once

#include <GL/gl.h>

#include "scene/fastdraw_shaders.h"

// A range of corners of the mesh buffer: one mesh, as separate triangles.
struct Mesh {
  GLint first = 0;
  GLsizei count = 0;
};

struct FastDrawContext {
  unsigned epoch = 0;      // changes at every set-up: names of older contexts are stale
  bool versionOk = false;  // the context's version allows the fast drawing
  bool built = false;      // shaders and meshes have been attempted
  bool available = false;  // ... and are ready
  ProgramInfo programs[kPrograms];
  GLuint vao = 0;
  GLuint meshBuffer = 0, meshTexture = 0;  // vertex and normal of every mesh corner
  GLuint unitBuffer = 0;                   // one vec4 that keeps an array enabled
  Mesh sphereFull, cylinderFull, cylinderCoarse;
  GLint maxTexels = 0;  // the longest buffer texture: nodes beyond it are not drawn this way
};

// The context last set up (FastDrawSetup).
const FastDrawContext& FastContext();

// Builds the programs and meshes at the first call in the context (which
// must be current), so that a context that never draws a model never
// compiles them; true when the context draws the fast way.
bool FastContextReady();
