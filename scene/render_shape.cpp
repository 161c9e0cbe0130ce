// Immediate-mode drawing of a scene coloured by displacement (the standard
// spheres, cylinders and polygons, lit as always, the map read from a 1D
// texture at each node's value and between them) and of its undeformed shape
// as lines.
#include "scene/render_shape.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "scene/colour_maps.h"
#include "scene/render.h"
#include "scene/scene.h"
#include "scene/shape.h"

namespace {

bool ValidNode(const def_scene& s, int i) { return i >= 0 && i < s.nbrNodes; }

// Where value t (0 to 1) of the map falls in its texture: the centres of
// the first and last texels.
constexpr int kMapTexels = 256;
float MapCoordinate(float t) { return (0.5f + t * (kMapTexels - 1)) / kMapTexels; }

}  // namespace

void BindColourMap(int quantity) {
  static GLuint texture = 0;
  static unsigned long context = 0;
  static int madeFor = -1;
  const ColourMapShape shape =
      quantity == COLOUR_PHASE ? MAP_CYCLIC : (quantity == COLOUR_MAGNITUDE ? MAP_SEQUENTIAL : MAP_DIVERGING);
  const int key = COLOUR_MAP * 8 + shape;
  if (texture == 0 || context != GL_CONTEXT_SERIAL) {
    glGenTextures(1, &texture);
    context = GL_CONTEXT_SERIAL;
    madeFor = -1;
  }
  glBindTexture(GL_TEXTURE_1D, texture);
  if (madeFor == key) return;
  unsigned char texels[kMapTexels * 3];
  for (int i = 0; i < kMapTexels; ++i) {
    float rgb[3];
    MapColour(COLOUR_MAP, shape, static_cast<double>(i) / (kMapTexels - 1), rgb);
    for (int c = 0; c < 3; ++c) texels[3 * i + c] = static_cast<unsigned char>(std::lround(rgb[c] * 255.0f));
  }
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB8, kMapTexels, 0, GL_RGB, GL_UNSIGNED_BYTE, texels);
  madeFor = key;
}

namespace {

// The material of an element coloured by the map: the colour table's 60 %
// ambient and 40 % diffuse of white, which the map's texture then tints.
void WhiteMaterial(const float specular[4]) {
  static const float ambient[4] = {0.6f, 0.6f, 0.6f, 1.0f};
  static const float diffuse[4] = {0.4f, 0.4f, 0.4f, 1.0f};
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
}

void ColouredNodes(def_scene& s, const float* t) {
  static const float specular[4] = {0.4f, 0.4f, 0.4f, 0.0f};
  WhiteMaterial(specular);
  glPushMatrix();
  for (int i = 0; i < s.nbrNodes; ++i) {
    const float x = static_cast<float>(s.nodes[i].x);
    const float y = static_cast<float>(s.nodes[i].y);
    const float z = static_cast<float>(s.nodes[i].z);
    glTexCoord1f(MapCoordinate(t[i]));
    glTranslatef(x, y, z);
    gluSphere(s.quadric, NodeRadius, 10, 10);
    glTranslatef(-x, -y, -z);
  }
  glPopMatrix();
}

// Edges as the standard cylinders, the map read along each from one node's
// value to the other's (texture coordinates from the cylinder's own axis).
void ColouredEdges(def_scene& s, const float* t) {
  static const float specular[4] = {0.0f, 0.0f, 0.0f, 0.0f};
  WhiteMaterial(specular);
  glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_OBJECT_LINEAR);
  glEnable(GL_TEXTURE_GEN_S);
  for (int i = 0; i < s.nbrEdges; ++i) {
    const def_edge& e = s.edges[i];
    if (!ValidNode(s, e.node1) || !ValidNode(s, e.node2)) continue;
    const def_node& p1 = s.nodes[e.node1];
    const def_node& p2 = s.nodes[e.node2];
    const float dx = static_cast<float>(p2.x - p1.x);
    const float dy = static_cast<float>(p2.y - p1.y);
    const float dz = static_cast<float>(p2.z - p1.z);
    const float len = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (!(len > 1e-6f)) continue;
    const float s1 = MapCoordinate(t[e.node1]), s2 = MapCoordinate(t[e.node2]);
    const float plane[4] = {0.0f, 0.0f, (s2 - s1) / len, s1};
    glPushMatrix();
    glTranslatef(static_cast<float>(p1.x), static_cast<float>(p1.y), static_cast<float>(p1.z));
    const float u = dz / len;
    if (std::fabs(u) > 0.99999f) {
      glRotatef((1.0f - u) * 90.0f, 1.0f, 0.0f, 0.0f);
    } else {
      glRotatef(std::acos(u) * 57.29578f, -dy, dx, 0.0f);
    }
    glTexGenfv(GL_S, GL_OBJECT_PLANE, plane);
    gluCylinder(s.quadric, EdgeRadius, EdgeRadius, len, 8, 1);
    glPopMatrix();
  }
  glDisable(GL_TEXTURE_GEN_S);
}

void ColouredSides(def_scene& s, const float* t) {
  static const float specular[4] = {0.2f, 0.2f, 0.2f, 1.0f};
  WhiteMaterial(specular);
  // Behind the edges lying in them, as the standard drawing puts sides.
  const SideDepthOffset offset;
  for (int i = 0; i < s.nbrSides; ++i) {
    const def_side& sd = s.sides[i];
    if (sd.nbrVertices < 3 || sd.vertices == nullptr) continue;
    bool valid = true;
    for (int k = 0; k < sd.nbrVertices && valid; ++k) valid = ValidNode(s, sd.vertices[k]);
    if (!valid) continue;
    float v[3][3];
    for (int k = 0; k < 3; ++k) {
      const def_node& p = s.nodes[sd.vertices[k]];
      v[k][0] = static_cast<float>(p.x);
      v[k][1] = static_cast<float>(p.y);
      v[k][2] = static_cast<float>(p.z);
    }
    float n[3];
    calcNormal(v, n);
    glBegin(GL_POLYGON);
    for (int k = 0; k < sd.nbrVertices; ++k) {
      const def_node& p = s.nodes[sd.vertices[k]];
      glNormal3fv(n);
      glTexCoord1f(MapCoordinate(t[sd.vertices[k]]));
      glVertex3f(static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z));
    }
    glEnd();
  }
}

}  // namespace

void TraceUndeformed(def_scene& s) {
  if (SHOWUNDEFORMED == 0) return;
  const UndeformedLines* lines = SceneUndeformed(s);
  if (lines == nullptr || lines->nodes.empty()) return;
  float edge[3], outline[3];
  UndeformedColours(edge, outline);
  const double* ref = s.shape.refPos;
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_VIEWPORT_BIT);
  glDisable(GL_LIGHTING);
  glLineWidth(1.0f);
  // A hair farther than they are: where the model stands on its reference
  // shape (a fixed support), the model is seen, not the lines.
  glDepthRange(UNDEFORMED_DEPTH_BIAS, 1.0);
  glBegin(GL_LINES);
  const size_t pairs = lines->nodes.size() / 2;
  for (size_t k = 0; k < pairs; ++k) {
    if (k == 0) glColor3fv(edge);
    if (k == static_cast<size_t>(lines->edgePairs)) glColor3fv(outline);
    for (int end = 0; end < 2; ++end) {
      const double* p = ref + 3L * lines->nodes[2 * k + end];
      glVertex3f(static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]));
    }
  }
  glEnd();
  glPopAttrib();
}

bool TraceColoured(def_scene& s) {
  const ShapeField* f = SceneField(s);
  if (f == nullptr) return false;
  const float* t = f->position.data();
  const bool nodes = SHOWNODES != 0 && s.quadric != nullptr;
  const bool edges = SHOWEDGES != 0 && s.nbrEdges > 0 && s.edges != nullptr && s.quadric != nullptr;
  const bool sides = SHOWSIDES != 0 && s.nbrSides > 0 && s.sides != nullptr;
  if (!nodes && !edges && !sides) return true;
  // The lit white of the material tints the map's colour; the specular part
  // is added after, as on the other elements.
  glPushAttrib(GL_ENABLE_BIT | GL_TEXTURE_BIT | GL_LIGHTING_BIT | GL_CURRENT_BIT);
  glLightModeli(GL_LIGHT_MODEL_COLOR_CONTROL, GL_SEPARATE_SPECULAR_COLOR);
  glEnable(GL_TEXTURE_1D);
  BindColourMap(f->quantity);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  if (nodes) ColouredNodes(s, t);
  if (edges) ColouredEdges(s, t);
  if (sides) ColouredSides(s, t);
  glPopAttrib();
  return true;
}
