// OpenGL state, colour table, display switches and the drawing of a frame.
#pragma once

#include <GL/glu.h>

extern float COULEUR[16][3];
extern int _COULEUR_FOND;
extern int SHOWNODES, SHOWEDGES, SHOWSIDES;
extern double NodeRadius, EdgeRadius;
extern int _MULTI;
// Frames drawn so far (every GLRenderScene): the canvas presents a frame only
// when this has moved since the last one it presented.
extern unsigned long FRAMES_DRAWN;
// Contexts set up so far (every GLSetupRC): what is kept on the GL side for
// one context is made again when this has moved.
extern unsigned long GL_CONTEXT_SERIAL;

void Init_Couleur();
void GLSetupRC();
void Change_Couleur_Fond(int index);

void SetShowNodesOn();
void SetShowNodesOff();
int GetShowNodes();
void SetShowEdgesOn();
void SetShowEdgesOff();
int GetShowEdges();
void SetShowSidesOn();
void SetShowSidesOff();
int GetShowSides();
void SetNodeRadius(double r);
void MultNodeRadius(double k);
void SetEdgeRadius(double r);
void MultEdgeRadius(double k);

void SetMultiView();
void SetOneView();
void GLRenderScene();

void calcNormal(float v[3][3], float out[3]);
void ReduceToUnit(float v[3]);

// Sides are drawn a little behind their depth while one of these lives, so
// that the edges along them and the nodes at their corners, which lie in the
// same surface, are drawn whole over them instead of speckled. The caller's
// polygon offset comes back when it goes.
class SideDepthOffset {
 public:
  SideDepthOffset();
  ~SideDepthOffset();
  SideDepthOffset(const SideDepthOffset&) = delete;
  SideDepthOffset& operator=(const SideDepthOffset&) = delete;

 private:
  GLboolean wasOn_ = GL_FALSE;
  GLfloat factor_ = 0.0f, units_ = 0.0f;
};

// Colour index actually used for an element colour read from a file:
// indices outside 0..15 are drawn in 7, "Light Gray".
int SafeColourIndex(int c);

// A GLU quadric set up the way scenes draw their spheres and cylinders:
// flat normals, no texture coordinates, outward orientation, filled.
// The scene that stores it in `quadric` releases it. Needs no GL context.
GLUquadricObj* NewSceneQuadric();
