// Fast drawing of model scenes: geometry kept in GL buffers, one sphere and
// one cylinder mesh repeated for every node and edge by the vertex shader
// (small nodes drawn as spheres in screen space instead), sizes on screen
// choosing the detail, and mode shapes moved by the vertex
// shader. Used when the context offers OpenGL 3.3; otherwise scenes keep the
// immediate-mode drawing.
#pragma once

class def_scene;
struct SceneDrawCache;

// 1 (start value): scenes are drawn the fast way whenever the current context
// can; 0: always the immediate-mode drawing.
extern int FASTDRAW;

// What the fast drawing has done, for tests and benchmarks. Counters grow
// from program start (or the last ResetFastDrawStats); levels describe the
// last scene drawn.
struct FastDrawStats {
  long scenesDrawn = 0;      // scene drawings done the fast way
  long bytesUploaded = 0;    // bytes sent into GL buffers
  long positionUploads = 0;  // uploads of every node position
  long modeUploads = 0;      // uploads of a mode's reference, real and imaginary parts
  long topologyUploads = 0;  // edge and side buffers built
  int nodeLevel = -1;        // nodes: 0 spheres drawn in screen space, 2 spheres as meshes
  int edgeLevel = -1;        // edges: 0 lines, 1 coarse cylinders, 2 full cylinders
  long edgeLines = -1;       // lines or cylinders drawn for the edges (a straight run of edges is one)
  int modalShader = 0;       // 1: the positions came from the mode in the shader
};
extern FastDrawStats FASTDRAW_STATS;
void ResetFastDrawStats();

// Whether an OpenGL version string (glGetString(GL_VERSION)) is of a desktop
// context of version 3.3 or later.
int GLVersionAllowsFastDraw(const char* version);

// Prepares the fast drawing for the current context (called by GLSetupRC):
// checks its version; shaders and meshes are built at the first fast
// drawing. Buffers kept for another context are forgotten.
void FastDrawSetup();
// 1 when FASTDRAW is on and the context last set up draws the fast way
// (builds the shaders if needed: the context must be current).
int FastDrawAvailable();

// Draws a visible scene the fast way with the current matrices and viewport;
// returns false, having drawn nothing, when the fast way is off or not
// available (the caller then draws the standard way).
bool FastTrace(def_scene& s);

// Releases what the scene keeps on the GL side (its context current or gone).
void ReleaseSceneDrawCache(SceneDrawCache* cache);
// Makes the next drawing read the scene's edges and sides again.
void ForgetSceneTopology(SceneDrawCache* cache);
