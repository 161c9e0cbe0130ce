// OpenGL state, the colour table, display switches and the drawing of a frame.
#include "scene/render.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <cstdio>

#include "scene/fastdraw.h"
#include "scene/render_shape.h"
#include "scene/scene.h"
#include "scene/shape.h"
#include "scene/text.h"
#include "view/camera.h"

float COULEUR[16][3];
int _COULEUR_FOND = 0;
int SHOWNODES = 0;
int SHOWEDGES = 1;
int SHOWSIDES = 1;
double NodeRadius = 0.1;
double EdgeRadius = 0.05;
int _MULTI = 0;
unsigned long FRAMES_DRAWN = 0;
unsigned long GL_CONTEXT_SERIAL = 0;

namespace {

// Colour used for an element whose colour index is outside the table:
// "Light Gray" stays visible on every dark background and on most light ones.
constexpr int kFallbackColour = 7;

void SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4]) {
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
}

// Edges and sides take their colour from the table: 60% of it as ambient
// light and 40% as diffuse light.
void SetColourMaterial(int color, const float specular[4]) {
  const float* c = COULEUR[SafeColourIndex(color)];
  const float ambient[4] = {0.6f * c[0], 0.6f * c[1], 0.6f * c[2], 1.0f};
  const float diffuse[4] = {0.4f * c[0], 0.4f * c[1], 0.4f * c[2], 1.0f};
  SetMaterial(ambient, diffuse, specular);
}

bool ValidNode(const def_scene& s, int i) { return i >= 0 && i < s.nbrNodes; }

void LookAtCamera() {
  glLoadIdentity();
  gluLookAt(_EYE_X, _EYE_Y, _EYE_Z, _CENTER_X, _CENTER_Y, _CENTER_Z, _UP_X, _UP_Y, _UP_Z);
}

}  // namespace

void Init_Couleur() {
  static const float table[16][3] = {
      {0.0f, 0.0f, 0.0f},   {0.0f, 0.0f, 1.0f},    {0.0f, 1.0f, 0.0f},   {0.0f, 1.0f, 1.0f},
      {1.0f, 0.0f, 0.0f},   {1.0f, 0.0f, 1.0f},    {0.5f, 0.2f, 0.0f},   {0.8f, 0.8f, 0.8f},
      {0.25f, 0.25f, 0.25f}, {0.0f, 0.5f, 1.0f},   {0.0f, 1.0f, 0.5f},   {0.5f, 1.0f, 1.0f},
      {1.0f, 0.5f, 0.5f},   {1.0f, 0.5f, 1.0f},    {1.0f, 1.0f, 0.0f},   {1.0f, 1.0f, 1.0f}};
  for (int i = 0; i < 16; ++i)
    for (int c = 0; c < 3; ++c) COULEUR[i][c] = table[i][c];
}

int SafeColourIndex(int c) { return (c >= 0 && c < 16) ? c : kFallbackColour; }

void GLSetupRC() {
  ++GL_CONTEXT_SERIAL;
  Init_Couleur();
  rotation_phi_theta();
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_LIGHTING);

  // Given while the model-view matrix is still the identity, with w = 0: a
  // directional light fixed relative to the viewer.
  static const GLfloat ambient[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  static const GLfloat diffuse[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  static const GLfloat specular[4] = {1.0f, 1.0f, 1.0f, 0.6f};
  static const GLfloat position[4] = {0.0f, 150.0f, 150.0f, 0.0f};
  glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  glLightfv(GL_LIGHT0, GL_DIFFUSE, diffuse);
  glLightfv(GL_LIGHT0, GL_SPECULAR, specular);
  glLightfv(GL_LIGHT0, GL_POSITION, position);
  glEnable(GL_LIGHT0);

  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 50.0f);
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  _COULEUR_FOND = 0;
  glShadeModel(GL_FLAT);
  // Shaders, meshes and buffers of the fast drawing belong to this context,
  // and so does the glyph texture of the text.
  FastDrawSetup();
  TextContextReset();
}

void Change_Couleur_Fond(int index) {
  if (static_cast<unsigned>(index) < 16u) {
    glClearColor(COULEUR[index][0], COULEUR[index][1], COULEUR[index][2], 0.0f);
    _COULEUR_FOND = index;
  } else {
    std::fputs("couleur de fond illicite", stdout);
  }
}

void SetShowNodesOn() { SHOWNODES = 1; }
void SetShowNodesOff() { SHOWNODES = 0; }
int GetShowNodes() { return SHOWNODES; }
void SetShowEdgesOn() { SHOWEDGES = 1; }
void SetShowEdgesOff() { SHOWEDGES = 0; }
int GetShowEdges() { return SHOWEDGES; }
void SetShowSidesOn() { SHOWSIDES = 1; }
void SetShowSidesOff() { SHOWSIDES = 0; }
int GetShowSides() { return SHOWSIDES; }
void SetNodeRadius(double r) { NodeRadius = r; }
void MultNodeRadius(double k) { NodeRadius *= k; }
void SetEdgeRadius(double r) { EdgeRadius = r; }
void MultEdgeRadius(double k) { EdgeRadius *= k; }

void SetMultiView() { _MULTI = 1; }
void SetOneView() { _MULTI = 0; }

GLUquadricObj* NewSceneQuadric() {
  GLUquadricObj* q = gluNewQuadric();
  if (q != nullptr) {
    gluQuadricNormals(q, GLU_FLAT);
    gluQuadricTexture(q, GL_FALSE);
    gluQuadricOrientation(q, GLU_OUTSIDE);
    gluQuadricDrawStyle(q, GLU_FILL);
  }
  return q;
}

void GLRenderScene() {
  ++FRAMES_DRAWN;
  // The depth range follows the eye and the scenes: rebuilt for every frame.
  ortho_perspective();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  LookAtCamera();

  const int count = (n_scene < 0) ? 0 : (n_scene > SCENE_SLOTS ? SCENE_SLOTS : n_scene);
  for (int j = 0; j < count; ++j) {
    def_scene* s = SCENE[j];
    if (s == nullptr) continue;
    if (_MULTI == 0) {
      glViewport(0, 0, _GLOB_W, _GLOB_H);
      s->Trace();
    } else {
      const int w2 = _GLOB_W / 2;
      const int h2 = _GLOB_H / 2;
      const double cx = _CENTER_X, cy = _CENTER_Y, cz = _CENTER_Z;
      const double d = _DIST;

      glViewport(0, 0, w2, h2);
      LookAtCamera();
      s->Trace();

      glViewport(0, h2, w2, h2);
      glLoadIdentity();
      gluLookAt(cx + d, cy, cz, cx, cy, cz, 0.0, 0.0, 1.0);
      s->Trace();

      glViewport(w2, h2, w2, h2);
      glLoadIdentity();
      gluLookAt(cx, cy + d, cz, cx, cy, cz, 0.0, 0.0, 1.0);
      s->Trace();

      glViewport(w2, 0, w2, h2);
      glLoadIdentity();
      gluLookAt(cx, cy, cz + d, cx, cy, cz, 0.0, 1.0, 0.0);
      s->Trace();

      LookAtCamera();
    }
  }
  // Labels, the picked node and the legend, when any is on.
  DrawShapeOverlays();
  glFlush();
}

void def_scene::Trace() {
  if (hidden != 0) return;
  // Where the context allows, the same picture from buffers kept on the GL side.
  if (FastTrace(*this)) return;

  if ((SHOWNODES != 0 || SHOWEDGES != 0) && quadric == nullptr && (nbrNodes > 0 || nbrEdges > 0)) {
    // A scene built without its quadric still draws: it gets the standard one here.
    quadric = NewSceneQuadric();
  }

  // The reference shape under the model, and the model in the colours of
  // its displacement, when asked for.
  TraceUndeformed(*this);
  if (COLOUR_BY != COLOUR_OFF && TraceColoured(*this)) {
    glFlush();
    return;
  }

  if (SHOWNODES != 0 && quadric != nullptr) {
    glPushMatrix();
    static const float ambient[4] = {0.2f, 0.2f, 0.6f, 1.0f};
    static const float diffuse[4] = {0.2f, 0.2f, 0.6f, 1.0f};
    static const float specular[4] = {0.4f, 0.4f, 0.4f, 0.0f};
    SetMaterial(ambient, diffuse, specular);
    for (int i = 0; i < nbrNodes; ++i) {
      const float x = static_cast<float>(nodes[i].x);
      const float y = static_cast<float>(nodes[i].y);
      const float z = static_cast<float>(nodes[i].z);
      glTranslatef(x, y, z);
      gluSphere(quadric, NodeRadius, 10, 10);
      glTranslatef(-x, -y, -z);
    }
    glPopMatrix();
  }

  if (SHOWEDGES != 0 && quadric != nullptr) {
    for (int i = 0; i < nbrEdges; ++i) {
      const def_edge& e = edges[i];
      static const float specular[4] = {0.0f, 0.0f, 0.0f, 0.0f};
      SetColourMaterial(e.color, specular);
      if (!ValidNode(*this, e.node1) || !ValidNode(*this, e.node2)) continue;

      const def_node& p1 = nodes[e.node1];
      const def_node& p2 = nodes[e.node2];
      const float dx = static_cast<float>(p2.x - p1.x);
      const float dy = static_cast<float>(p2.y - p1.y);
      const float dz = static_cast<float>(p2.z - p1.z);
      const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
      if (!(len > 1e-6f)) continue;

      glPushMatrix();
      glTranslatef(static_cast<float>(p1.x), static_cast<float>(p1.y), static_cast<float>(p1.z));
      const float u = dz / len;
      if (std::fabs(u) > 0.99999f) {
        // Along the z axis the cross product z x d vanishes: turn about x instead.
        glRotatef((1.0f - u) * 90.0f, 1.0f, 0.0f, 0.0f);
      } else {
        glRotatef(std::acos(u) * 57.29578f, -dy, dx, 0.0f);
      }
      gluCylinder(quadric, EdgeRadius, EdgeRadius, len, 8, 1);
      glPopMatrix();
    }
  }

  if (SHOWSIDES != 0) {
    const SideDepthOffset offset;
    for (int i = 0; i < nbrSides; ++i) {
      const def_side& sd = sides[i];
      static const float specular[4] = {0.2f, 0.2f, 0.2f, 1.0f};
      SetColourMaterial(sd.color, specular);

      // A polygon of one or two vertices covers no pixel and has no normal:
      // it is not drawn. A side naming a node the scene lacks is not drawn either.
      if (sd.nbrVertices < 3 || sd.vertices == nullptr) continue;
      bool valid = true;
      for (int k = 0; k < sd.nbrVertices && valid; ++k) valid = ValidNode(*this, sd.vertices[k]);
      if (!valid) continue;

      float v[3][3];
      for (int k = 0; k < 3; ++k) {
        const def_node& p = nodes[sd.vertices[k]];
        v[k][0] = static_cast<float>(p.x);
        v[k][1] = static_cast<float>(p.y);
        v[k][2] = static_cast<float>(p.z);
      }
      float n[3];
      calcNormal(v, n);

      glBegin(GL_POLYGON);
      for (int k = 0; k < sd.nbrVertices; ++k) {
        const def_node& p = nodes[sd.vertices[k]];
        glNormal3fv(n);
        glVertex3f(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
      }
      glEnd();
    }
  }

  glFlush();
}

SideDepthOffset::SideDepthOffset() {
  wasOn_ = glIsEnabled(GL_POLYGON_OFFSET_FILL);
  glGetFloatv(GL_POLYGON_OFFSET_FACTOR, &factor_);
  glGetFloatv(GL_POLYGON_OFFSET_UNITS, &units_);
  // One pixel's change of depth across the side, and the least step of the
  // depth buffer: enough for a line or cylinder lying in the side, too little
  // to bring anything out from behind it.
  glPolygonOffset(1.0f, 1.0f);
  glEnable(GL_POLYGON_OFFSET_FILL);
}

SideDepthOffset::~SideDepthOffset() {
  glPolygonOffset(factor_, units_);
  if (!wasOn_) glDisable(GL_POLYGON_OFFSET_FILL);
}

void ReduceToUnit(float v[3]) {
  float length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
  if (length == 0.0f) length = 1.0f;
  v[0] /= length;
  v[1] /= length;
  v[2] /= length;
}

void calcNormal(float v[3][3], float out[3]) {
  const float a[3] = {v[0][0] - v[1][0], v[0][1] - v[1][1], v[0][2] - v[1][2]};
  const float b[3] = {v[1][0] - v[2][0], v[1][1] - v[2][1], v[1][2] - v[2][2]};
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
  ReduceToUnit(out);
}
