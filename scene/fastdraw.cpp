// Fast drawing of model scenes: node data in buffer textures, edges in a
// buffer built once, sides in buffers written when positions change, one
// sphere and one cylinder mesh repeated per element and chosen by size on
// screen (spheres drawn in screen space and lines when small), lighting done
// in the shaders the way the fixed pipeline does it, and mode shapes moved by
// the vertex shader.
// This file draws one scene: its cache brought up to date, then one pass per
// kind of element, with the caller's GL state saved around it all.
#define GL_GLEXT_PROTOTYPES 1
#include "scene/fastdraw.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include "scene/fastdraw_cache.h"
#include "scene/fastdraw_context.h"
#include "scene/fastdraw_glstate.h"
#include "scene/fastdraw_passes.h"
#include "scene/render.h"
#include "scene/scene.h"
#include "scene/shape.h"

int FASTDRAW = 1;
FastDrawStats FASTDRAW_STATS;

void ResetFastDrawStats() { FASTDRAW_STATS = FastDrawStats(); }

bool FastTrace(def_scene& s) {
  if (FASTDRAW == 0 || !FastContextReady()) return false;
  if (s.nbrNodes > 0 && s.nodes == nullptr) return false;
  if (s.nbrNodes > FastContext().maxTexels || s.nbrNodes > kSideVertexNodes) return false;
  const bool nodes = SHOWNODES != 0 && s.nbrNodes > 0;
  const bool edges = SHOWEDGES != 0 && s.nbrEdges > 0 && s.nbrNodes > 0;
  const bool sides = SHOWSIDES != 0 && s.nbrSides > 0 && s.nbrNodes > 0;
  const bool undeformed = SHOWUNDEFORMED != 0 && s.shape.refPos != nullptr && s.nbrNodes > 0;
  ++FASTDRAW_STATS.scenesDrawn;
  if (!nodes && !edges && !sides && !undeformed) {
    glFlush();
    return true;
  }

  SceneDrawCache& c = DrawCacheOf(s);
  {
    // Whatever the caller had bound and switched stays as it was.
    const SavedGLState saved;
    glBindVertexArray(FastContext().vao);
    float modal[2];
    UpdateNodes(s, c, modal);
    UpdateTopology(s, c);
    const bool drawEdges = edges && c.edges.edgeCount > 0;
    const bool drawSides = sides && c.sides.indexCount > 0;
    const EdgeLines lines = drawEdges ? UpdateEdgeLines(s, c) : EdgeLines();
    if (drawSides) UpdateSides(s, c);
    const int coloured = COLOUR_BY != COLOUR_OFF && (nodes || drawEdges || drawSides) && UpdateValues(s, c) ? 1 : 0;
    BindNodeData(c, coloured);

    // Each pass starts from the caller's blending and depth function.
    PassView view = CurrentView(s, modal);
    view.coloured = coloured;
    if (nodes) {
      DrawNodes(view, s.nbrNodes, c);
      saved.RestoreSwitches();
    }
    if (drawEdges) {
      DrawEdges(view, lines);
      saved.RestoreSwitches();
    }
    if (drawSides) DrawSides(view, c);
    // The reference shape last, from its own buffer and a hair behind:
    // hidden wherever the model covers it, thin blended lines included.
    if (undeformed) {
      saved.RestoreSwitches();
      // Its buffers are made with the fast drawing's vertex array bound, and
      // drawn with none of the programs' arrays.
      const UndeformedCache* u = UpdateUndeformed(s, c);
      glBindVertexArray(0);
      if (u != nullptr) DrawUndeformed(*u);
    }
  }
  glFlush();
  return true;
}
