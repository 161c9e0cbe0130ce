// The fast drawing's objects per GL context: the version check, the meshes
// of a sphere and a cylinder (as flat-normal quadrics give them), built with
// the programs at the first fast drawing, and forgotten at the next set-up.
#define GL_GLEXT_PROTOTYPES 1
#include "scene/fastdraw_context.h"

#include <GL/glext.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "scene/fastdraw.h"
#include "scene/fastdraw_glstate.h"

namespace {

FastDrawContext gContext;

// Meshes as separate triangles, each carrying the normal of its facet taken
// at the facet's middle angles, as flat-normal quadrics give it.
struct MeshVertex {
  float v[3];
  float n[3];
};

void Push(std::vector<MeshVertex>& out, const float v[3], const float n[3]) {
  MeshVertex m;
  std::memcpy(m.v, v, sizeof m.v);
  std::memcpy(m.n, n, sizeof m.n);
  out.push_back(m);
}

// Unit sphere about the origin: slices around z (angle from +y towards +x),
// stacks from +z to -z.
Mesh AddSphere(std::vector<MeshVertex>& out, int slices, int stacks) {
  Mesh m;
  m.first = static_cast<GLint>(out.size());
  const double pi = 3.14159265358979323846;
  auto at = [](double phi, double theta, float p[3]) {
    p[0] = static_cast<float>(std::sin(phi) * std::sin(theta));
    p[1] = static_cast<float>(std::sin(phi) * std::cos(theta));
    p[2] = static_cast<float>(std::cos(phi));
  };
  for (int i = 0; i < stacks; ++i) {
    const double p0 = pi * i / stacks, p1 = pi * (i + 1) / stacks;
    for (int j = 0; j < slices; ++j) {
      const double t0 = 2 * pi * j / slices, t1 = 2 * pi * (j + 1) / slices;
      float a[3], b[3], c[3], d[3], n[3];
      at(p0, t0, a);
      at(p1, t0, b);
      at(p1, t1, c);
      at(p0, t1, d);
      at(0.5 * (p0 + p1), 0.5 * (t0 + t1), n);
      if (i != stacks - 1) {
        Push(out, a, n);
        Push(out, b, n);
        Push(out, c, n);
      }
      if (i != 0) {
        Push(out, a, n);
        Push(out, c, n);
        Push(out, d, n);
      }
    }
  }
  m.count = static_cast<GLsizei>(out.size()) - m.first;
  return m;
}

// Open cylinder of radius 1 along z from 0 to 1.
Mesh AddCylinder(std::vector<MeshVertex>& out, int slices) {
  Mesh m;
  m.first = static_cast<GLint>(out.size());
  const double pi = 3.14159265358979323846;
  for (int j = 0; j < slices; ++j) {
    const double t0 = 2 * pi * j / slices, t1 = 2 * pi * (j + 1) / slices, tm = 0.5 * (t0 + t1);
    const float a[3] = {static_cast<float>(std::sin(t0)), static_cast<float>(std::cos(t0)), 0.0f};
    const float b[3] = {static_cast<float>(std::sin(t1)), static_cast<float>(std::cos(t1)), 0.0f};
    const float c[3] = {b[0], b[1], 1.0f};
    const float d[3] = {a[0], a[1], 1.0f};
    const float n[3] = {static_cast<float>(std::sin(tm)), static_cast<float>(std::cos(tm)), 0.0f};
    Push(out, a, n);
    Push(out, b, n);
    Push(out, c, n);
    Push(out, a, n);
    Push(out, c, n);
    Push(out, d, n);
  }
  m.count = static_cast<GLsizei>(out.size()) - m.first;
  return m;
}

}  // namespace

const FastDrawContext& FastContext() { return gContext; }

int GLVersionAllowsFastDraw(const char* version) {
  if (version == nullptr) return 0;
  if (std::strncmp(version, "OpenGL ES", 9) == 0) return 0;
  int major = 0, minor = 0;
  if (std::sscanf(version, "%d.%d", &major, &minor) != 2) return 0;
  return (major > 3 || (major == 3 && minor >= 3)) ? 1 : 0;
}

void FastDrawSetup() {
  // Names made in another context mean nothing here: forget them all.
  const unsigned epoch = gContext.epoch + 1;
  gContext = FastDrawContext();
  gContext.epoch = epoch;
  gContext.versionOk = GLVersionAllowsFastDraw(reinterpret_cast<const char*>(glGetString(GL_VERSION))) != 0;
}

bool FastContextReady() {
  if (gContext.built) return gContext.available;
  gContext.built = true;
  if (!gContext.versionOk) return false;
  const SavedGLState saved;
  for (int k = 0; k < kPrograms; ++k)
    if (!BuildFastProgram(static_cast<FastProgram>(k), gContext.programs[k])) return false;

  std::vector<MeshVertex> meshes;
  gContext.sphereFull = AddSphere(meshes, kSphereSlices, kSphereStacks);
  gContext.cylinderFull = AddCylinder(meshes, 8);
  gContext.cylinderCoarse = AddCylinder(meshes, 4);
  // Four floats a texel: vertex and normal padded.
  std::vector<float> texels;
  for (const MeshVertex& v : meshes) texels.insert(texels.end(), {v.v[0], v.v[1], v.v[2], 1.0f, v.n[0], v.n[1], v.n[2], 0.0f});
  glGenVertexArrays(1, &gContext.vao);
  glGenBuffers(1, &gContext.meshBuffer);
  glGenBuffers(1, &gContext.unitBuffer);
  glGenTextures(1, &gContext.meshTexture);
  glBindBuffer(GL_TEXTURE_BUFFER, gContext.meshBuffer);
  glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(texels.size() * sizeof(float)), texels.data(),
               GL_STATIC_DRAW);
  const float unit[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  glBindBuffer(GL_ARRAY_BUFFER, gContext.unitBuffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof unit, unit, GL_STATIC_DRAW);
  glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &gContext.maxTexels);
  gContext.available = gContext.vao != 0 && gContext.meshBuffer != 0 && gContext.unitBuffer != 0 &&
                       gContext.meshTexture != 0 && gContext.maxTexels > 0;
  return gContext.available;
}

int FastDrawAvailable() { return gContext.versionOk && FASTDRAW != 0 && FastContextReady() ? 1 : 0; }
