// Immediate-mode drawing of a scene coloured by displacement (nodes as lit
// spheres of their colour; edges and sides lit on the CPU the way the fixed
// pipeline lights them, shading smoothly from node to node) and of its
// undeformed shape as lines.
#include "scene/render_shape.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>

#include "scene/render.h"
#include "scene/scene.h"
#include "scene/shape.h"

namespace {

// The light and the view as the fixed pipeline applies them now.
struct Lighting {
  float normal[9];  // the inverse transpose of the model-view's 3 x 3 part, row-major
  float light[3];   // towards the light, eye space
  float half[3];    // half-way between the light and the viewer
  float globalAmbient[3], ambient[3], diffuse[3], specular[3];
  float shininess;

  Lighting() {
    float mv[16];
    glGetFloatv(GL_MODELVIEW_MATRIX, mv);
    const double a = mv[0], b = mv[4], c = mv[8], d = mv[1], e = mv[5], f = mv[9], g = mv[2], h = mv[6], i = mv[10];
    const double A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const double det = a * A + b * B + c * C;
    const double inv = det != 0.0 ? 1.0 / det : 0.0;
    const double cof[9] = {A, B, C, -(b * i - c * h), a * i - c * g, -(a * h - b * g),
                           b * f - c * e, -(a * f - c * d), a * e - b * d};
    for (int k = 0; k < 9; ++k) normal[k] = static_cast<float>(cof[k] * inv);
    float v[4];
    glGetLightfv(GL_LIGHT0, GL_POSITION, v);
    const float l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int k = 0; k < 3; ++k) light[k] = l > 0.0f ? v[k] / l : 0.0f;
    float hv[3] = {light[0], light[1], light[2] + 1.0f};
    const float hl = std::sqrt(hv[0] * hv[0] + hv[1] * hv[1] + hv[2] * hv[2]);
    for (int k = 0; k < 3; ++k) half[k] = hl > 0.0f ? hv[k] / hl : 0.0f;
    glGetLightfv(GL_LIGHT0, GL_AMBIENT, v);
    for (int k = 0; k < 3; ++k) ambient[k] = v[k];
    glGetLightfv(GL_LIGHT0, GL_DIFFUSE, v);
    for (int k = 0; k < 3; ++k) diffuse[k] = v[k];
    glGetLightfv(GL_LIGHT0, GL_SPECULAR, v);
    for (int k = 0; k < 3; ++k) specular[k] = v[k];
    glGetFloatv(GL_LIGHT_MODEL_AMBIENT, v);
    for (int k = 0; k < 3; ++k) globalAmbient[k] = v[k];
    glGetMaterialfv(GL_FRONT, GL_SHININESS, v);
    shininess = v[0];
  }

  // For a model-space normal and a material of ambient 0.6 c, diffuse 0.4 c
  // and the given specular: the lit colour is c * scale + add (clamped).
  void Terms(const float n[3], float specularMaterial, float scale[3], float add[3]) const {
    float e[3];
    for (int r = 0; r < 3; ++r) e[r] = normal[3 * r] * n[0] + normal[3 * r + 1] * n[1] + normal[3 * r + 2] * n[2];
    const float ndl = e[0] * light[0] + e[1] * light[1] + e[2] * light[2];
    float spec = 0.0f;
    if (ndl > 0.0f && specularMaterial > 0.0f) {
      const float ndh = e[0] * half[0] + e[1] * half[1] + e[2] * half[2];
      spec = ndh > 0.0f ? std::pow(ndh, shininess) * specularMaterial : 0.0f;
    }
    for (int k = 0; k < 3; ++k) {
      scale[k] = 0.6f * (globalAmbient[k] + ambient[k]) + (ndl > 0.0f ? 0.4f * ndl * diffuse[k] : 0.0f);
      add[k] = spec * specular[k];
    }
  }
};

void LitColour(const float* c, const float scale[3], const float add[3]) {
  float out[3];
  for (int k = 0; k < 3; ++k) {
    const float v = c[k] * scale[k] + add[k];
    out[k] = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
  }
  glColor3fv(out);
}

bool ValidNode(const def_scene& s, int i) { return i >= 0 && i < s.nbrNodes; }

void ColouredNodes(def_scene& s, const float* rgb) {
  glPushMatrix();
  static const float specular[4] = {0.4f, 0.4f, 0.4f, 0.0f};
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular);
  for (int i = 0; i < s.nbrNodes; ++i) {
    const float* c = rgb + 3L * i;
    const float ambient[4] = {0.6f * c[0], 0.6f * c[1], 0.6f * c[2], 1.0f};
    const float diffuse[4] = {0.4f * c[0], 0.4f * c[1], 0.4f * c[2], 1.0f};
    glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, diffuse);
    const float x = static_cast<float>(s.nodes[i].x);
    const float y = static_cast<float>(s.nodes[i].y);
    const float z = static_cast<float>(s.nodes[i].z);
    glTranslatef(x, y, z);
    gluSphere(s.quadric, NodeRadius, 10, 10);
    glTranslatef(-x, -y, -z);
  }
  glPopMatrix();
}

// Edges as cylinders of 8 flat facets, each facet shading from the colour
// of one node to the other's.
void ColouredEdges(def_scene& s, const float* rgb, const Lighting& light) {
  constexpr int kSlices = 8;
  const double r = EdgeRadius;
  glBegin(GL_QUADS);
  for (int i = 0; i < s.nbrEdges; ++i) {
    const def_edge& e = s.edges[i];
    if (!ValidNode(s, e.node1) || !ValidNode(s, e.node2)) continue;
    const def_node& p1 = s.nodes[e.node1];
    const def_node& p2 = s.nodes[e.node2];
    const double d[3] = {p2.x - p1.x, p2.y - p1.y, p2.z - p1.z};
    const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (!(len > 1e-6)) continue;
    const double a[3] = {d[0] / len, d[1] / len, d[2] / len};
    // Two directions across the edge.
    const double o[3] = {std::fabs(a[2]) < 0.9 ? 0.0 : 1.0, 0.0, std::fabs(a[2]) < 0.9 ? 1.0 : 0.0};
    double u[3] = {a[1] * o[2] - a[2] * o[1], a[2] * o[0] - a[0] * o[2], a[0] * o[1] - a[1] * o[0]};
    const double ul = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    for (double& c : u) c /= ul;
    const double v[3] = {a[1] * u[2] - a[2] * u[1], a[2] * u[0] - a[0] * u[2], a[0] * u[1] - a[1] * u[0]};
    const float* c1 = rgb + 3L * e.node1;
    const float* c2 = rgb + 3L * e.node2;
    for (int k = 0; k < kSlices; ++k) {
      const double a0 = 2.0 * 3.14159265358979323846 * k / kSlices;
      const double a1 = 2.0 * 3.14159265358979323846 * (k + 1) / kSlices;
      const double am = 0.5 * (a0 + a1);
      const float n[3] = {static_cast<float>(std::cos(am) * u[0] + std::sin(am) * v[0]),
                          static_cast<float>(std::cos(am) * u[1] + std::sin(am) * v[1]),
                          static_cast<float>(std::cos(am) * u[2] + std::sin(am) * v[2])};
      float scale[3], add[3];
      light.Terms(n, 0.0f, scale, add);
      double rim0[3], rim1[3];
      for (int c = 0; c < 3; ++c) {
        rim0[c] = r * (std::cos(a0) * u[c] + std::sin(a0) * v[c]);
        rim1[c] = r * (std::cos(a1) * u[c] + std::sin(a1) * v[c]);
      }
      LitColour(c1, scale, add);
      glVertex3d(p1.x + rim0[0], p1.y + rim0[1], p1.z + rim0[2]);
      glVertex3d(p1.x + rim1[0], p1.y + rim1[1], p1.z + rim1[2]);
      LitColour(c2, scale, add);
      glVertex3d(p2.x + rim1[0], p2.y + rim1[1], p2.z + rim1[2]);
      glVertex3d(p2.x + rim0[0], p2.y + rim0[1], p2.z + rim0[2]);
    }
  }
  glEnd();
}

void ColouredSides(def_scene& s, const float* rgb, const Lighting& light) {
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
    float scale[3], add[3];
    light.Terms(n, 0.2f, scale, add);
    glBegin(GL_POLYGON);
    for (int k = 0; k < sd.nbrVertices; ++k) {
      const def_node& p = s.nodes[sd.vertices[k]];
      LitColour(rgb + 3L * sd.vertices[k], scale, add);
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
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT);
  glDisable(GL_LIGHTING);
  glLineWidth(1.0f);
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
  const float* rgb = f->rgb.data();
  if (SHOWNODES != 0 && s.quadric != nullptr) ColouredNodes(s, rgb);
  const bool edges = SHOWEDGES != 0 && s.nbrEdges > 0 && s.edges != nullptr;
  const bool sides = SHOWSIDES != 0 && s.nbrSides > 0 && s.sides != nullptr;
  if (edges || sides) {
    const Lighting light;
    glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LIGHTING_BIT);
    glDisable(GL_LIGHTING);
    glShadeModel(GL_SMOOTH);
    if (edges) ColouredEdges(s, rgb, light);
    if (sides) ColouredSides(s, rgb, light);
    glPopAttrib();
  }
  return true;
}
