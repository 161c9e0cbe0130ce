// Fast drawing of model scenes: node data in buffer textures, edges in a
// buffer built once, sides in buffers written when positions change, one
// sphere and one cylinder mesh repeated per element and chosen by size on
// screen (points and lines when small), lighting done in the shaders the way
// the fixed pipeline does it, and mode shapes moved by the vertex shader.
#define GL_GLEXT_PROTOTYPES 1
#include "scene/fastdraw.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <string>
#include <vector>

#include "scene/edge_runs.h"
#include "scene/render.h"
#include "scene/scene.h"

int FASTDRAW = 1;
FastDrawStats FASTDRAW_STATS;

void ResetFastDrawStats() { FASTDRAW_STATS = FastDrawStats(); }

namespace {

// Sizes on screen (radius in pixels) below which a coarser shape is drawn.
// Points and lines as wide as the shape they stand for.
constexpr float kNodePointBelow = 1.5f;   // round point of the sphere's size
constexpr float kNodeCoarseBelow = 3.0f;  // 6 x 4 sphere
constexpr float kEdgeLineBelow = 3.0f;    // line of the cylinder's width
constexpr float kEdgeCoarseBelow = 4.5f;  // 4-sided cylinder

enum Program { kMeshProgram, kPointProgram, kLineProgram, kSideProgram, kPrograms };

struct ProgramInfo {
  GLuint id = 0;
  GLint ref = -1, dre = -1, dim = -1, modal = -1, modelView = -1, projection = -1,
        normalMatrix = -1, lightPos = -1, lightAmb = -1, lightDif = -1, lightSpe = -1,
        globalAmb = -1, shininess = -1, colours = -1, matAmb = -1, matDif = -1, matSpe = -1,
        radius = -1, pointSize = -1, cylinder = -1, mesh = -1, edgeData = -1, meshFirst = -1,
        meshCount = -1, fade = -1;
};

struct Mesh {
  GLint first = 0;
  GLsizei count = 0;
};

// Everything the fast drawing holds for the context last set up.
struct ContextState {
  unsigned epoch = 0;
  bool versionOk = false;  // the context's version allows the fast drawing
  bool built = false;      // shaders and meshes have been attempted
  bool available = false;  // ... and are ready
  ProgramInfo programs[kPrograms];
  GLuint vao = 0;
  GLuint meshBuffer = 0, meshTexture = 0;  // vertex and normal of every mesh corner
  GLuint unitBuffer = 0;                   // one vec4 that keeps an array enabled
  Mesh sphereFull, sphereCoarse, cylinderFull, cylinderCoarse;
  GLint maxTexels = 0;
};

ContextState gContext;

const char* const kCommon = R"(
uniform samplerBuffer uRef;
uniform samplerBuffer uDre;
uniform samplerBuffer uDim;
uniform vec2 uModal;
uniform mat4 uModelView;
uniform mat4 uProjection;
uniform mat3 uNormalMatrix;
uniform vec4 uLightPos;
uniform vec4 uLightAmb;
uniform vec4 uLightDif;
uniform vec4 uLightSpe;
uniform vec4 uGlobalAmb;
uniform float uShininess;
uniform vec3 uColours[16];
uniform vec4 uMatAmb;
uniform vec4 uMatDif;
uniform vec4 uMatSpe;
uniform float uRadius;
uniform float uPointSize;
uniform int uCylinder;
uniform vec4 uFade;  // rgb: the background; a: how much of a pixel a thin shape covers
flat out vec4 vColour;

vec3 NodePos(int i) {
  vec3 p = texelFetch(uRef, i).xyz;
  if (uModal != vec2(0.0))
    p += uModal.x * texelFetch(uDre, i).xyz + uModal.y * texelFetch(uDim, i).xyz;
  return p;
}

// One directional light, infinite viewer, as the fixed pipeline lights a vertex.
vec4 Lit(vec3 n, vec4 ma, vec4 md, vec4 ms) {
  vec3 l = normalize(uLightPos.xyz);
  float ndl = dot(n, l);
  vec4 c = ma * uGlobalAmb + ma * uLightAmb;
  if (ndl > 0.0) {
    c += ndl * md * uLightDif;
    vec3 h = normalize(l + vec3(0.0, 0.0, 1.0));
    c += pow(max(dot(n, h), 0.0), uShininess) * ms * uLightSpe;
  }
  return vec4(clamp(c.rgb, 0.0, 1.0), md.a);
}

vec4 EdgeColour(int colour, vec3 n) {
  vec3 c = uColours[colour];
  return Lit(n, vec4(0.6 * c, 1.0), vec4(0.4 * c, 1.0), vec4(0.0));
}

const vec4 kOutside = vec4(2.0, 2.0, 2.0, 1.0);
)";

// One mesh copied for every node or edge by the vertex number: element =
// vertex / mesh size. (A single large draw: llvmpipe runs the whole vertex
// pipeline once per instance of an instanced draw, which costs more than the
// vertices of a small mesh.)
const char* const kMeshMain = R"(
layout(location = 0) in vec4 aUnused;
uniform samplerBuffer uMesh;
uniform isamplerBuffer uEdges;
uniform int uMeshFirst;
uniform int uMeshCount;
void main() {
  int element = gl_VertexID / uMeshCount;
  int corner = uMeshFirst + gl_VertexID - element * uMeshCount;
  vec3 vertex = texelFetch(uMesh, 2 * corner).xyz;
  vec3 normal = texelFetch(uMesh, 2 * corner + 1).xyz;
  if (uCylinder == 0) {
    vec3 c = NodePos(element);
    gl_Position = uProjection * (uModelView * vec4(c + uRadius * vertex, 1.0));
    vColour = Lit(uNormalMatrix * normal, uMatAmb, uMatDif, uMatSpe);
    return;
  }
  int n1 = texelFetch(uEdges, 6 * element).x;
  int n2 = texelFetch(uEdges, 6 * element + 1).x;
  int colour = texelFetch(uEdges, 6 * element + 2).x;
  vec3 p1 = NodePos(n1);
  vec3 d = NodePos(n2) - p1;
  float len = length(d);
  if (!(len > 1e-6)) {
    gl_Position = kOutside;
    vColour = vec4(0.0);
    return;
  }
  // The local z axis turned onto the edge: about z x d by the angle between
  // them, or about x when the edge runs along z.
  float u = d.z / len;
  mat3 r;
  if (abs(u) > 0.99999) {
    float a = radians((1.0 - u) * 90.0);
    float c = cos(a), s = sin(a);
    r = mat3(1.0, 0.0, 0.0, 0.0, c, s, 0.0, -s, c);
  } else {
    vec3 k = normalize(vec3(-d.y, d.x, 0.0));
    float s = sqrt(max(1.0 - u * u, 0.0));
    r = u * mat3(1.0) + s * mat3(0.0, k.z, -k.y, -k.z, 0.0, k.x, k.y, -k.x, 0.0) +
        (1.0 - u) * outerProduct(k, k);
  }
  vec3 local = vec3(uRadius * vertex.xy, len * vertex.z);
  gl_Position = uProjection * (uModelView * vec4(p1 + r * local, 1.0));
  vColour = EdgeColour(colour, uNormalMatrix * (r * normal));
}
)";

const char* const kPointMain = R"(
layout(location = 0) in vec4 aRef;
void main() {
  // At the depth of the sphere's front (uRadius: its radius in eye units).
  vec4 eye = uModelView * vec4(NodePos(gl_VertexID), 1.0);
  gl_Position = uProjection * (eye + vec4(0.0, 0.0, uRadius, 0.0));
  gl_PointSize = uPointSize;
  vColour = Lit(vec3(0.0, 0.0, 1.0), uMatAmb, uMatDif, uMatSpe);
  vColour.rgb = mix(uFade.rgb, vColour.rgb, uFade.a);
}
)";

const char* const kLineMain = R"(
layout(location = 0) in ivec3 aLine;
void main() {
  vec3 p = NodePos(aLine.x);
  vec3 d = NodePos(aLine.y) - p;
  if (!(length(d) > 1e-6)) {
    gl_Position = kOutside;
    vColour = vec4(0.0);
    return;
  }
  // At the depth of the thin cylinder's front (uRadius: its radius in eye
  // units), so that it shows over a side through its axis as the cylinder does.
  gl_Position = uProjection * (uModelView * vec4(p, 1.0) + vec4(0.0, 0.0, uRadius, 0.0));
  // The side of the thin cylinder that faces the viewer.
  vec3 a = normalize(uNormalMatrix * d);
  vec3 m = vec3(0.0, 0.0, 1.0) - a * a.z;
  vec3 n = length(m) > 1e-6 ? normalize(m) : vec3(0.0, 0.0, 1.0);
  vColour = EdgeColour(aLine.z, n);
  // The share of its pixels the cylinder covers, blended over what is there.
  vColour.a = uFade.a;
}
)";

// Sides come with their positions and normals, written when the positions
// change: four node reads a vertex cost llvmpipe more than the writing.
const char* const kSideMain = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in int aColour;
void main() {
  gl_Position = uProjection * (uModelView * vec4(aPosition, 1.0));
  vec3 col = uColours[aColour];
  vColour = Lit(uNormalMatrix * aNormal, vec4(0.6 * col, 1.0), vec4(0.4 * col, 1.0),
                vec4(0.2, 0.2, 0.2, 1.0));
}
)";

const char* const kFragment = R"(
uniform float uPointSize;
flat in vec4 vColour;
out vec4 fragColour;
void main() {
#ifdef ROUND_POINTS
  if (uPointSize > 2.0) {
    vec2 c = gl_PointCoord * 2.0 - 1.0;
    if (dot(c, c) > 1.0) discard;
  }
#endif
  fragColour = vColour;
}
)";

GLuint Compile(GLenum type, const std::string& text) {
  GLuint sh = glCreateShader(type);
  const char* src = text.c_str();
  glShaderSource(sh, 1, &src, nullptr);
  glCompileShader(sh);
  GLint ok = 0;
  glGetShaderiv(sh, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = "";
    glGetShaderInfoLog(sh, sizeof log, nullptr, log);
    std::fprintf(stderr, "fast drawing: shader not compiled: %s\n", log);
    glDeleteShader(sh);
    return 0;
  }
  return sh;
}

bool BuildProgram(ProgramInfo& p, const char* main, bool roundPoints) {
  const std::string head = "#version 330\n";
  GLuint vs = Compile(GL_VERTEX_SHADER, head + kCommon + main);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, head + (roundPoints ? "#define ROUND_POINTS\n" : "") + kFragment);
  if (vs == 0 || fs == 0) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  p.id = glCreateProgram();
  glAttachShader(p.id, vs);
  glAttachShader(p.id, fs);
  glBindFragDataLocation(p.id, 0, "fragColour");
  glLinkProgram(p.id);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p.id, GL_LINK_STATUS, &ok);
  if (!ok) {
    glDeleteProgram(p.id);
    p.id = 0;
    return false;
  }
  auto at = [&](const char* name) { return glGetUniformLocation(p.id, name); };
  p.ref = at("uRef");
  p.dre = at("uDre");
  p.dim = at("uDim");
  p.modal = at("uModal");
  p.modelView = at("uModelView");
  p.projection = at("uProjection");
  p.normalMatrix = at("uNormalMatrix");
  p.lightPos = at("uLightPos");
  p.lightAmb = at("uLightAmb");
  p.lightDif = at("uLightDif");
  p.lightSpe = at("uLightSpe");
  p.globalAmb = at("uGlobalAmb");
  p.shininess = at("uShininess");
  p.colours = at("uColours");
  p.matAmb = at("uMatAmb");
  p.matDif = at("uMatDif");
  p.matSpe = at("uMatSpe");
  p.radius = at("uRadius");
  p.pointSize = at("uPointSize");
  p.cylinder = at("uCylinder");
  p.mesh = at("uMesh");
  p.edgeData = at("uEdges");
  p.meshFirst = at("uMeshFirst");
  p.meshCount = at("uMeshCount");
  p.fade = at("uFade");
  glUseProgram(p.id);
  glUniform1i(p.ref, 0);
  glUniform1i(p.dre, 1);
  glUniform1i(p.dim, 2);
  if (p.mesh >= 0) glUniform1i(p.mesh, 3);
  if (p.edgeData >= 0) glUniform1i(p.edgeData, 4);
  glUseProgram(0);
  return true;
}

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

// Per scene: node data, edges and sides as the GL side holds them.
struct SceneDrawCache {
  unsigned epoch = 0;
  GLuint nodeBuffer[3] = {0, 0, 0};  // positions or the mode's reference; real - ref; imag - ref
  GLuint nodeTexture[3] = {0, 0, 0};
  int nodeCount = -1;
  enum Content { kNothing, kPositions, kMode } content = kNothing;
  std::vector<float> last;  // positions last uploaded, xyz per node (kPositions)
  unsigned modeSerial = 0;
  const double* modeArrays[3] = {nullptr, nullptr, nullptr};

  bool topologyValid = false;
  const def_edge* edgesFrom = nullptr;
  const def_side* sidesFrom = nullptr;
  int edgesCount = -1, sidesCount = -1, topologyNodes = -1;
  GLuint lineBuffer = 0;  // per edge two vertices (node, other end, colour)
  GLuint lineTexture = 0;  // the same ints, read by the cylinders
  GLsizei edgeCount = 0;
  // Straight runs of edges drawn as one line each, while the positions drawn
  // keep them straight (checked whenever new positions come).
  GLuint runBuffer = 0, runTexture = 0;  // as lineBuffer, a run per line
  GLsizei runLineCount = 0;              // 0: no run of two edges or more
  bool runsFound = false;                // looked for since the edges were read
  EdgeRuns runs;  // their nodes (the lines themselves are on the GL side)
  bool runsStraight = false;
  unsigned runsCheckedFor = 0;
  GLuint sideBuffer = 0, sideIndices = 0;  // per side vertex: position, normal, colour
  GLsizei sideIndexCount = 0;
  std::vector<GLint> sideNodes;   // node of every side vertex
  std::vector<GLint> sideStarts;  // first side vertex of every side drawn, and the end
  std::vector<GLint> sideColours;
  unsigned positionsGeneration = 1;  // changes whenever the drawn positions change
  unsigned sidesBuiltFor = 0;
  double lastCos = 2.0, lastSin = 2.0, lastFactor = 0.0;

  void Forget() {
    for (int k = 0; k < 3; ++k) nodeBuffer[k] = nodeTexture[k] = 0;
    nodeCount = -1;
    content = kNothing;
    last.clear();
    topologyValid = false;
    lineBuffer = sideBuffer = sideIndices = lineTexture = 0;
    runBuffer = runTexture = 0;
    runLineCount = 0;
    runsFound = false;
    runs = EdgeRuns();
    runsStraight = false;
    sidesBuiltFor = 0;
  }
  void Delete() {
    glDeleteTextures(3, nodeTexture);
    glDeleteBuffers(3, nodeBuffer);
    GLuint b[4] = {lineBuffer, sideBuffer, sideIndices, runBuffer};
    glDeleteBuffers(4, b);
    GLuint t[2] = {lineTexture, runTexture};
    glDeleteTextures(2, t);
    Forget();
  }
};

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
  gContext = ContextState();
  gContext.epoch = epoch;
  gContext.versionOk = GLVersionAllowsFastDraw(reinterpret_cast<const char*>(glGetString(GL_VERSION))) != 0;
}

namespace {

// Shaders and meshes are built at the first fast drawing in the context, so
// that a context that never draws a model never compiles them.
bool BuildContextObjects() {
  if (gContext.built) return gContext.available;
  gContext.built = true;
  if (!gContext.versionOk) return false;
  // No glGetError here: it would take away an error the program has yet to see.
  GLint oldArray = 0, oldProgram = 0;
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &oldArray);
  glGetIntegerv(GL_CURRENT_PROGRAM, &oldProgram);
  const char* mains[kPrograms] = {kMeshMain, kPointMain, kLineMain, kSideMain};
  for (int k = 0; k < kPrograms; ++k)
    if (!BuildProgram(gContext.programs[k], mains[k], k == kPointProgram)) return false;

  std::vector<MeshVertex> meshes;
  gContext.sphereFull = AddSphere(meshes, 10, 10);
  gContext.sphereCoarse = AddSphere(meshes, 6, 4);
  gContext.cylinderFull = AddCylinder(meshes, 8);
  gContext.cylinderCoarse = AddCylinder(meshes, 4);
  // Four floats a texel: vertex and normal padded.
  std::vector<float> texels;
  for (const MeshVertex& v : meshes) texels.insert(texels.end(), {v.v[0], v.v[1], v.v[2], 1.0f, v.n[0], v.n[1], v.n[2], 0.0f});
  glGenVertexArrays(1, &gContext.vao);
  glGenBuffers(1, &gContext.meshBuffer);
  glGenBuffers(1, &gContext.unitBuffer);
  glGenTextures(1, &gContext.meshTexture);
  GLint oldTexBuffer = 0;
  glGetIntegerv(GL_TEXTURE_BUFFER_BINDING, &oldTexBuffer);
  glBindBuffer(GL_TEXTURE_BUFFER, gContext.meshBuffer);
  glBufferData(GL_TEXTURE_BUFFER, static_cast<GLsizeiptr>(texels.size() * sizeof(float)), texels.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_TEXTURE_BUFFER, static_cast<GLuint>(oldTexBuffer));
  const float unit[4] = {0.0f, 0.0f, 0.0f, 1.0f};
  glBindBuffer(GL_ARRAY_BUFFER, gContext.unitBuffer);
  glBufferData(GL_ARRAY_BUFFER, sizeof unit, unit, GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(oldArray));
  glUseProgram(static_cast<GLuint>(oldProgram));
  glGetIntegerv(GL_MAX_TEXTURE_BUFFER_SIZE, &gContext.maxTexels);
  gContext.available = gContext.vao != 0 && gContext.meshBuffer != 0 && gContext.unitBuffer != 0 &&
                       gContext.meshTexture != 0 && gContext.maxTexels > 0;
  return gContext.available;
}

}  // namespace

int FastDrawAvailable() { return gContext.versionOk && FASTDRAW != 0 && BuildContextObjects() ? 1 : 0; }

void ReleaseSceneDrawCache(SceneDrawCache* cache) {
  if (cache == nullptr) return;
  // Names of a context set up since then are not ours to delete.
  if (cache->epoch == gContext.epoch && gContext.available) cache->Delete();
  delete cache;
}

void ForgetSceneTopology(SceneDrawCache* cache) {
  if (cache != nullptr) cache->topologyValid = false;
}

namespace {

std::vector<float> gScratch;

void Upload(GLuint buffer, const std::vector<float>& data) {
  glBindBuffer(GL_TEXTURE_BUFFER, buffer);
  const GLsizeiptr bytes = static_cast<GLsizeiptr>(data.size() * sizeof(float));
  glBufferData(GL_TEXTURE_BUFFER, bytes, data.empty() ? nullptr : data.data(), GL_DYNAMIC_DRAW);
  FASTDRAW_STATS.bytesUploaded += bytes;
}

void EnsureNodeBuffers(SceneDrawCache& c, int nodes) {
  if (c.nodeBuffer[0] == 0) {
    glGenBuffers(3, c.nodeBuffer);
    glGenTextures(3, c.nodeTexture);
  }
  if (c.nodeCount != nodes) {
    c.nodeCount = nodes;
    c.content = SceneDrawCache::kNothing;
  }
}

// The positions now held by the nodes equal the recorded mode motion (checked
// on a few nodes: anything that wrote the positions another way shows there).
bool ModalMotionHolds(const def_scene& s) {
  const def_modal_motion& m = s.modalMotion;
  if (!m.valid || s.nbrImages == 0 || m.refPos == nullptr || m.realPos == nullptr ||
      m.imagPos == nullptr)
    return false;
  const int samples = s.nbrNodes < 9 ? s.nbrNodes : 9;
  for (int k = 0; k < samples; ++k) {
    const int i = samples == 1 ? 0 : static_cast<int>((static_cast<long long>(s.nbrNodes - 1) * k) / (samples - 1));
    const double* at[3] = {&s.nodes[i].x, &s.nodes[i].y, &s.nodes[i].z};
    for (int a = 0; a < 3; ++a) {
      const long j = 3L * i + a;
      const double ref = m.refPos[j];
      const double dr = m.realPos[j] - ref, di = m.imagPos[j] - ref;
      const double want = ref + m.factor * (m.cosT * dr + m.sinT * di);
      const double tol = 1e-9 * (std::fabs(ref) + std::fabs(m.factor) * (std::fabs(dr) + std::fabs(di)) + 1e-30);
      if (!(std::fabs(*at[a] - want) <= tol)) return false;
    }
  }
  return true;
}

// Brings the node buffers up to date; returns the shader's mode factors.
void UpdateNodes(def_scene& s, SceneDrawCache& c, float modal[2]) {
  const int n = s.nbrNodes;
  EnsureNodeBuffers(c, n);
  modal[0] = modal[1] = 0.0f;
  FASTDRAW_STATS.modalShader = 0;
  if (ModalMotionHolds(s)) {
    const def_modal_motion& m = s.modalMotion;
    if (c.content != SceneDrawCache::kMode || c.modeSerial != m.modeSerial ||
        c.modeArrays[0] != m.refPos || c.modeArrays[1] != m.realPos || c.modeArrays[2] != m.imagPos) {
      const double* arrays[3] = {m.refPos, m.realPos, m.imagPos};
      for (int k = 0; k < 3; ++k) {
        gScratch.assign(static_cast<size_t>(n) * 4, 0.0f);
        for (int i = 0; i < n; ++i)
          for (int a = 0; a < 3; ++a) {
            const long j = 3L * i + a;
            const double v = k == 0 ? m.refPos[j] : arrays[k][j] - m.refPos[j];
            gScratch[4 * static_cast<size_t>(i) + a] = static_cast<float>(v);
          }
        Upload(c.nodeBuffer[k], gScratch);
      }
      std::vector<float>().swap(gScratch);
      c.content = SceneDrawCache::kMode;
      c.modeSerial = m.modeSerial;
      for (int k = 0; k < 3; ++k) c.modeArrays[k] = arrays[k];
      c.last.clear();
      c.lastCos = 2.0;  // a new mode: the drawn positions change
      ++FASTDRAW_STATS.modeUploads;
    }
    if (c.lastCos != m.cosT || c.lastSin != m.sinT || c.lastFactor != m.factor) {
      ++c.positionsGeneration;
      c.lastCos = m.cosT;
      c.lastSin = m.sinT;
      c.lastFactor = m.factor;
    }
    modal[0] = static_cast<float>(m.factor * m.cosT);
    modal[1] = static_cast<float>(m.factor * m.sinT);
    FASTDRAW_STATS.modalShader = 1;
    return;
  }

  // Positions as stored: uploaded again only when one of them changed.
  bool same = c.content == SceneDrawCache::kPositions && c.last.size() == static_cast<size_t>(n) * 3;
  if (same) {
    const float* l = c.last.data();
    for (int i = 0; i < n && same; ++i) {
      const float p[3] = {static_cast<float>(s.nodes[i].x), static_cast<float>(s.nodes[i].y),
                          static_cast<float>(s.nodes[i].z)};
      same = std::memcmp(p, l + 3 * static_cast<size_t>(i), sizeof p) == 0;
    }
  }
  if (same) return;
  c.last.resize(static_cast<size_t>(n) * 3);
  gScratch.assign(static_cast<size_t>(n) * 4, 0.0f);
  for (int i = 0; i < n; ++i) {
    float* l = &c.last[3 * static_cast<size_t>(i)];
    l[0] = static_cast<float>(s.nodes[i].x);
    l[1] = static_cast<float>(s.nodes[i].y);
    l[2] = static_cast<float>(s.nodes[i].z);
    std::memcpy(&gScratch[4 * static_cast<size_t>(i)], l, 3 * sizeof(float));
  }
  Upload(c.nodeBuffer[0], gScratch);
  std::vector<float>().swap(gScratch);
  if (c.content != SceneDrawCache::kPositions) {
    // The other two stay empty-sized but valid for the buffer textures.
    gScratch.assign(4, 0.0f);
    Upload(c.nodeBuffer[1], gScratch);
    Upload(c.nodeBuffer[2], gScratch);
  }
  c.content = SceneDrawCache::kPositions;
  c.lastCos = c.lastSin = 2.0;
  ++c.positionsGeneration;
  ++FASTDRAW_STATS.positionUploads;
}

bool ValidNode(const def_scene& s, int i) { return i >= 0 && i < s.nbrNodes; }

// The edges naming nodes of the scene: node, other node, colour index.
std::vector<int> EdgeList(const def_scene& s) {
  std::vector<int> list;
  list.reserve(static_cast<size_t>(s.nbrEdges > 0 ? s.nbrEdges : 0) * 3);
  for (int i = 0; i < s.nbrEdges && s.edges != nullptr; ++i) {
    const def_edge& e = s.edges[i];
    if (!ValidNode(s, e.node1) || !ValidNode(s, e.node2)) continue;
    list.insert(list.end(), {e.node1, e.node2, SafeColourIndex(e.color)});
  }
  return list;
}

// Lines (node, other node, colour; 3 ints each) into a buffer of two
// vertices a line, (node, other node, colour) and (other node, node,
// colour); returns the number of lines.
GLsizei UploadLines(GLuint buffer, const std::vector<int>& lines) {
  std::vector<GLint> vertices;
  vertices.reserve(2 * lines.size());
  for (size_t k = 0; k + 2 < lines.size(); k += 3) {
    const GLint v[6] = {lines[k], lines[k + 1], lines[k + 2], lines[k + 1], lines[k], lines[k + 2]};
    vertices.insert(vertices.end(), v, v + 6);
  }
  glBindBuffer(GL_ARRAY_BUFFER, buffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GLint)),
               vertices.empty() ? nullptr : vertices.data(), GL_STATIC_DRAW);
  FASTDRAW_STATS.bytesUploaded += static_cast<long>(vertices.size() * sizeof(GLint));
  return static_cast<GLsizei>(vertices.size() / 6);
}

void UpdateTopology(const def_scene& s, SceneDrawCache& c) {
  if (c.topologyValid && c.edgesFrom == s.edges && c.edgesCount == s.nbrEdges &&
      c.sidesFrom == s.sides && c.sidesCount == s.nbrSides && c.topologyNodes == s.nbrNodes)
    return;
  if (c.lineBuffer == 0) {
    glGenBuffers(1, &c.lineBuffer);
    glGenTextures(1, &c.lineTexture);
    glGenBuffers(1, &c.sideBuffer);
    glGenBuffers(1, &c.sideIndices);
  }
  c.edgeCount = UploadLines(c.lineBuffer, EdgeList(s));
  // Straight runs are looked for when positions are drawn as stored.
  c.runsFound = false;
  c.runLineCount = 0;
  c.runs = EdgeRuns();

  // Sides: their vertices fanning out from the first; positions and normals
  // are written by UpdateSides.
  c.sideNodes.clear();
  c.sideStarts.clear();
  c.sideColours.clear();
  std::vector<GLuint> indices;
  for (int i = 0; i < s.nbrSides && s.sides != nullptr; ++i) {
    const def_side& sd = s.sides[i];
    if (sd.nbrVertices < 3 || sd.vertices == nullptr) continue;
    bool valid = true;
    for (int k = 0; k < sd.nbrVertices && valid; ++k) valid = ValidNode(s, sd.vertices[k]);
    if (!valid) continue;
    const GLuint base = static_cast<GLuint>(c.sideNodes.size());
    c.sideStarts.push_back(static_cast<GLint>(base));
    c.sideColours.push_back(SafeColourIndex(sd.color));
    for (int k = 0; k < sd.nbrVertices; ++k) c.sideNodes.push_back(sd.vertices[k]);
    for (int k = 1; k + 1 < sd.nbrVertices; ++k) {
      indices.push_back(base);
      indices.push_back(base + k);
      indices.push_back(base + k + 1);
    }
  }
  c.sideStarts.push_back(static_cast<GLint>(c.sideNodes.size()));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, c.sideIndices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLuint)),
               indices.empty() ? nullptr : indices.data(), GL_STATIC_DRAW);
  FASTDRAW_STATS.bytesUploaded += static_cast<long>(indices.size() * sizeof(GLuint));
  c.sideIndexCount = static_cast<GLsizei>(indices.size());
  c.sidesBuiltFor = 0;
  glBindBuffer(GL_ARRAY_BUFFER, 0);

  c.topologyValid = true;
  c.edgesFrom = s.edges;
  c.sidesFrom = s.sides;
  c.edgesCount = s.nbrEdges;
  c.sidesCount = s.nbrSides;
  c.topologyNodes = s.nbrNodes;
  ++FASTDRAW_STATS.topologyUploads;
  // The buffers are on the GL side now; a model just read has also left
  // freed reading memory behind: both go back to the system.
  std::vector<GLuint>().swap(indices);
  malloc_trim(0);
}

// Positions and normals of the side vertices, written again when the
// positions drawn have changed: seven values a vertex (position, normal,
// colour index as an int).
struct SideVertex {
  float p[3];
  float n[3];
  GLint colour;
};
std::vector<SideVertex> gSideScratch;

void UpdateSides(const def_scene& s, SceneDrawCache& c) {
  if (c.sidesBuiltFor == c.positionsGeneration || c.sideIndexCount == 0) return;
  gSideScratch.resize(c.sideNodes.size());
  const size_t sides = c.sideColours.size();
  for (size_t f = 0; f < sides; ++f) {
    const GLint first = c.sideStarts[f], end = c.sideStarts[f + 1];
    float v[3][3];
    for (int k = 0; k < 3; ++k) {
      const def_node& p = s.nodes[c.sideNodes[first + k]];
      v[k][0] = static_cast<float>(p.x);
      v[k][1] = static_cast<float>(p.y);
      v[k][2] = static_cast<float>(p.z);
    }
    float n[3];
    calcNormal(v, n);
    for (GLint k = first; k < end; ++k) {
      const def_node& p = s.nodes[c.sideNodes[k]];
      SideVertex& out = gSideScratch[k];
      out.p[0] = static_cast<float>(p.x);
      out.p[1] = static_cast<float>(p.y);
      out.p[2] = static_cast<float>(p.z);
      std::memcpy(out.n, n, sizeof n);
      out.colour = c.sideColours[f];
    }
  }
  glBindBuffer(GL_ARRAY_BUFFER, c.sideBuffer);
  const GLsizeiptr bytes = static_cast<GLsizeiptr>(gSideScratch.size() * sizeof(SideVertex));
  glBufferData(GL_ARRAY_BUFFER, bytes, gSideScratch.data(), GL_DYNAMIC_DRAW);
  FASTDRAW_STATS.bytesUploaded += bytes;
  c.sidesBuiltFor = c.positionsGeneration;
}

// Eye units per model unit (the model-view's scale).
float ModelViewScale(const float mv[16]) { return std::sqrt(mv[0] * mv[0] + mv[1] * mv[1] + mv[2] * mv[2]); }

// Pixels per model unit at the nearest point of the scene, for the current
// matrices and viewport; infinite when the scene reaches the eye.
float PixelsPerUnit(const def_scene& s, const float mv[16], const float pr[16], const GLint vp[4]) {
  const float sx = std::fabs(pr[0]) * 0.5f * static_cast<float>(vp[2]);
  const float sy = std::fabs(pr[5]) * 0.5f * static_cast<float>(vp[3]);
  const float scale = (sx > sy ? sx : sy) * ModelViewScale(mv);
  if (pr[11] == 0.0f) return scale;  // orthographic: the same everywhere
  // Perspective: the nearest corner of the box, widened by a tenth of its
  // diagonal for the motion of the nodes.
  const float dx = s.xMax - s.xMin, dy = s.yMax - s.yMin, dz = s.zMax - s.zMin;
  const float m = 0.1f * std::sqrt(dx * dx + dy * dy + dz * dz);
  float nearest = 1e30f;
  for (int k = 0; k < 8; ++k) {
    const float x = (k & 1) ? s.xMax + m : s.xMin - m;
    const float y = (k & 2) ? s.yMax + m : s.yMin - m;
    const float z = (k & 4) ? s.zMax + m : s.zMin - m;
    const float depth = -(mv[2] * x + mv[6] * y + mv[10] * z + mv[14]);
    if (depth < nearest) nearest = depth;
  }
  if (!(nearest > 0.0f)) return 1e30f;
  return scale / nearest;
}

void SetFade(const ProgramInfo& p, float coverage) {
  GLfloat bg[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, bg);
  glUniform4f(p.fade, bg[0], bg[1], bg[2], coverage);
}

void SetCommonUniforms(const ProgramInfo& p, const float mv[16], const float pr[16], const float nm[9],
                       const float modal[2]) {
  glUseProgram(p.id);
  glUniformMatrix4fv(p.modelView, 1, GL_FALSE, mv);
  glUniformMatrix4fv(p.projection, 1, GL_FALSE, pr);
  glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, nm);
  glUniform2f(p.modal, modal[0], modal[1]);
  GLfloat v[4];
  glGetLightfv(GL_LIGHT0, GL_POSITION, v);
  glUniform4fv(p.lightPos, 1, v);
  glGetLightfv(GL_LIGHT0, GL_AMBIENT, v);
  glUniform4fv(p.lightAmb, 1, v);
  glGetLightfv(GL_LIGHT0, GL_DIFFUSE, v);
  glUniform4fv(p.lightDif, 1, v);
  glGetLightfv(GL_LIGHT0, GL_SPECULAR, v);
  glUniform4fv(p.lightSpe, 1, v);
  glGetFloatv(GL_LIGHT_MODEL_AMBIENT, v);
  glUniform4fv(p.globalAmb, 1, v);
  glGetMaterialfv(GL_FRONT, GL_SHININESS, v);
  glUniform1f(p.shininess, v[0]);
  glUniform3fv(p.colours, 16, &COULEUR[0][0]);
  static const float ambient[4] = {0.2f, 0.2f, 0.6f, 1.0f};
  static const float diffuse[4] = {0.2f, 0.2f, 0.6f, 1.0f};
  static const float specular[4] = {0.4f, 0.4f, 0.4f, 0.0f};
  glUniform4fv(p.matAmb, 1, ambient);
  glUniform4fv(p.matDif, 1, diffuse);
  glUniform4fv(p.matSpe, 1, specular);
}

// Large draws go in pieces with a flush after each: llvmpipe keeps the memory
// of the largest batch of primitives it was given to draw at once (tens of
// megabytes for a few hundred thousand lines) and handles smaller batches
// faster as well. Pieces hold whole primitives; gl_VertexID counts from the
// start of the whole draw, as the mesh program needs.
constexpr GLsizei kPiecePrimitives = 8192;

void DrawInPieces(GLenum mode, GLsizei perPrimitive, GLsizei vertices, bool indexed = false) {
  const GLsizei piece = kPiecePrimitives * perPrimitive;
  for (GLsizei first = 0; first < vertices; first += piece) {
    const GLsizei count = vertices - first < piece ? vertices - first : piece;
    if (indexed)
      glDrawElements(mode, count, GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(static_cast<size_t>(first) * sizeof(GLuint)));
    else
      glDrawArrays(mode, first, count);
    if (count == piece) glFlush();
  }
}

// The mesh program reads everything from buffer textures; one enabled array
// (a single vec4 for every vertex) makes the draw valid in every profile.
void MeshDraw(const ProgramInfo& p, const Mesh& m, GLsizei elements) {
  glUniform1i(p.meshFirst, m.first);
  glUniform1i(p.meshCount, m.count);
  glBindBuffer(GL_ARRAY_BUFFER, gContext.unitBuffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
  glVertexAttribDivisor(0, 1);
  DrawInPieces(GL_TRIANGLES, 3, m.count * elements);
}

void DisableAttributes() {
  for (GLuint k = 0; k < 3; ++k) {
    glDisableVertexAttribArray(k);
    glVertexAttribDivisor(k, 0);
  }
}

}  // namespace

bool FastTrace(def_scene& s) {
  if (FASTDRAW == 0 || !gContext.versionOk || !BuildContextObjects()) return false;
  if (s.nbrNodes > 0 && s.nodes == nullptr) return false;
  if (s.nbrNodes > gContext.maxTexels) return false;
  const bool nodes = SHOWNODES != 0 && s.nbrNodes > 0;
  const bool edges = SHOWEDGES != 0 && s.nbrEdges > 0 && s.nbrNodes > 0;
  const bool sides = SHOWSIDES != 0 && s.nbrSides > 0 && s.nbrNodes > 0;
  ++FASTDRAW_STATS.scenesDrawn;
  if (!nodes && !edges && !sides) {
    glFlush();
    return true;
  }

  if (s.drawCache == nullptr) s.drawCache = new SceneDrawCache;
  SceneDrawCache& c = *s.drawCache;
  if (c.epoch != gContext.epoch) {
    c.Forget();
    c.epoch = gContext.epoch;
  }

  // Whatever the caller had bound stays as it was.
  GLint oldArray = 0, oldElement = 0, oldTexBuffer = 0, oldActive = 0, oldVao = 0;
  glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &oldArray);
  glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &oldVao);
  glGetIntegerv(GL_ACTIVE_TEXTURE, &oldActive);
  glBindVertexArray(gContext.vao);
  glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &oldElement);
  glGetIntegerv(GL_TEXTURE_BUFFER_BINDING, &oldTexBuffer);

  float modal[2];
  UpdateNodes(s, c, modal);
  UpdateTopology(s, c);
  for (int k = 0; k < 3; ++k) {
    glActiveTexture(GL_TEXTURE0 + k);
    glBindTexture(GL_TEXTURE_BUFFER, c.nodeTexture[k]);
    glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, c.nodeBuffer[k]);
  }
  glActiveTexture(GL_TEXTURE3);
  glBindTexture(GL_TEXTURE_BUFFER, gContext.meshTexture);
  glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, gContext.meshBuffer);

  float mv[16], pr[16];
  GLint vp[4];
  glGetFloatv(GL_MODELVIEW_MATRIX, mv);
  glGetFloatv(GL_PROJECTION_MATRIX, pr);
  glGetIntegerv(GL_VIEWPORT, vp);
  // Normals go through the inverse transpose of the model-view's 3 x 3 part.
  float nm[9];
  {
    const double a = mv[0], b = mv[4], cc = mv[8], d = mv[1], e = mv[5], f = mv[9], g = mv[2], h = mv[6],
                 i = mv[10];
    const double A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    const double det = a * A + b * B + cc * C;
    const double inv = det != 0.0 ? 1.0 / det : 0.0;
    // Cofactor matrix / det is the inverse transpose; stored column-major.
    const double cof[3][3] = {{A, B, C},
                              {-(b * i - cc * h), a * i - cc * g, -(a * h - b * g)},
                              {b * f - cc * e, -(a * f - cc * d), a * e - b * d}};
    for (int r = 0; r < 3; ++r)
      for (int col = 0; col < 3; ++col) nm[col * 3 + r] = static_cast<float>(cof[r][col] * inv);
  }
  const float ppu = PixelsPerUnit(s, mv, pr, vp);

  if (nodes) {
    const float r = static_cast<float>(NodeRadius) * ppu;
    const float rabs = std::fabs(r);
    if (rabs < kNodePointBelow) {
      const ProgramInfo& p = gContext.programs[kPointProgram];
      SetCommonUniforms(p, mv, pr, nm, modal);
      glUniform1f(p.pointSize, 2.0f * rabs < 1.0f ? 1.0f : 2.0f * rabs);
      glUniform1f(p.radius, static_cast<float>(std::fabs(NodeRadius)) * ModelViewScale(mv));
      // A sphere smaller than the pixel it falls in shows as a share of it.
      SetFade(p, std::fmin(1.0f, 3.14159265f * rabs * rabs));
      glEnable(GL_PROGRAM_POINT_SIZE);
      glEnable(GL_POINT_SPRITE);  // gl_PointCoord in a compatibility context
      glBindBuffer(GL_ARRAY_BUFFER, c.nodeBuffer[0]);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
      DrawInPieces(GL_POINTS, 1, c.content == SceneDrawCache::kNothing ? 0 : s.nbrNodes);
      glDisable(GL_POINT_SPRITE);
      glDisable(GL_PROGRAM_POINT_SIZE);
      FASTDRAW_STATS.nodeLevel = 0;
    } else {
      const bool coarse = rabs < kNodeCoarseBelow;
      const Mesh& m = coarse ? gContext.sphereCoarse : gContext.sphereFull;
      const ProgramInfo& p = gContext.programs[kMeshProgram];
      SetCommonUniforms(p, mv, pr, nm, modal);
      glUniform1i(p.cylinder, 0);
      glUniform1f(p.radius, static_cast<float>(NodeRadius));
      MeshDraw(p, m, s.nbrNodes);
      FASTDRAW_STATS.nodeLevel = coarse ? 1 : 2;
    }
    DisableAttributes();
  }

  if (edges && c.edgeCount > 0) {
    // Straight runs as single lines while the positions drawn keep them
    // straight (a mode moved by the shader bends them: edge by edge then).
    if (c.content == SceneDrawCache::kPositions && !c.runsFound) {
      FindEdgeRuns(EdgeList(s), s.nodes, s.nbrNodes, c.runs);
      if (c.runs.edgesInRuns > 0) {
        if (c.runBuffer == 0) {
          glGenBuffers(1, &c.runBuffer);
          glGenTextures(1, &c.runTexture);
        }
        c.runLineCount = UploadLines(c.runBuffer, c.runs.lines);
      }
      std::vector<int>().swap(c.runs.lines);
      c.runs.runNodes.shrink_to_fit();
      c.runs.runStarts.shrink_to_fit();
      // Found at the positions drawn now.
      c.runsFound = true;
      c.runsStraight = true;
      c.runsCheckedFor = c.positionsGeneration;
    } else if (c.runLineCount > 0 && c.content == SceneDrawCache::kPositions &&
               c.runsCheckedFor != c.positionsGeneration) {
      c.runsStraight = EdgeRunsStraight(c.runs, s.nodes);
      c.runsCheckedFor = c.positionsGeneration;
    }
    const bool asRuns = c.runLineCount > 0 && c.content == SceneDrawCache::kPositions && c.runsStraight;
    const GLuint lineBuffer = asRuns ? c.runBuffer : c.lineBuffer;
    const GLuint lineTexture = asRuns ? c.runTexture : c.lineTexture;
    const GLsizei lineCount = asRuns ? c.runLineCount : c.edgeCount;
    FASTDRAW_STATS.edgeLines = lineCount;
    const float r = std::fabs(static_cast<float>(EdgeRadius) * ppu);
    if (r < kEdgeLineBelow) {
      const ProgramInfo& p = gContext.programs[kLineProgram];
      SetCommonUniforms(p, mv, pr, nm, modal);
      glBindBuffer(GL_ARRAY_BUFFER, lineBuffer);
      glEnableVertexAttribArray(0);
      glVertexAttribIPointer(0, 3, GL_INT, 3 * sizeof(GLint), nullptr);
      // Whole pixels wide, at least as wide as the cylinder; the share of
      // them the cylinder would cover fades the line towards the background,
      // so every change of radius shows.
      const float width = 2.0f * r < 1.0f ? 1.0f : std::ceil(2.0f * r);
      SetFade(p, std::fmin(1.0f, 2.0f * r / width));
      glUniform1f(p.radius, static_cast<float>(std::fabs(EdgeRadius)) * ModelViewScale(mv));
      glLineWidth(width);
      // Thin lines are blended by their coverage: where many overlap they
      // add up to the full colour, as the cylinders' pixels do.
      const bool blend = 2.0f * r < width;
      GLint oldDepthFunc = GL_LESS, oldSrcRgb = GL_ONE, oldDstRgb = GL_ZERO, oldSrcA = GL_ONE, oldDstA = GL_ZERO;
      const GLboolean oldBlend = glIsEnabled(GL_BLEND);
      if (blend) {
        glGetIntegerv(GL_DEPTH_FUNC, &oldDepthFunc);
        glGetIntegerv(GL_BLEND_SRC_RGB, &oldSrcRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &oldDstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &oldSrcA);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &oldDstA);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
        glDepthFunc(GL_LEQUAL);
      }
      DrawInPieces(GL_LINES, 2, 2 * lineCount);
      if (blend) {
        glDepthFunc(static_cast<GLenum>(oldDepthFunc));
        glBlendFuncSeparate(static_cast<GLenum>(oldSrcRgb), static_cast<GLenum>(oldDstRgb),
                            static_cast<GLenum>(oldSrcA), static_cast<GLenum>(oldDstA));
        if (!oldBlend) glDisable(GL_BLEND);
      }
      glLineWidth(1.0f);
      FASTDRAW_STATS.edgeLevel = 0;
    } else {
      const bool coarse = r < kEdgeCoarseBelow;
      const Mesh& m = coarse ? gContext.cylinderCoarse : gContext.cylinderFull;
      const ProgramInfo& p = gContext.programs[kMeshProgram];
      SetCommonUniforms(p, mv, pr, nm, modal);
      glUniform1i(p.cylinder, 1);
      glUniform1f(p.radius, static_cast<float>(EdgeRadius));
      glActiveTexture(GL_TEXTURE4);
      glBindTexture(GL_TEXTURE_BUFFER, lineTexture);
      glTexBuffer(GL_TEXTURE_BUFFER, GL_R32I, lineBuffer);
      MeshDraw(p, m, lineCount);
      FASTDRAW_STATS.edgeLevel = coarse ? 1 : 2;
    }
    DisableAttributes();
  }

  if (sides && c.sideIndexCount > 0) {
    const ProgramInfo& p = gContext.programs[kSideProgram];
    SetCommonUniforms(p, mv, pr, nm, modal);
    UpdateSides(s, c);
    glBindBuffer(GL_ARRAY_BUFFER, c.sideBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SideVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(SideVertex),
                          reinterpret_cast<const void*>(offsetof(SideVertex, n)));
    glEnableVertexAttribArray(2);
    glVertexAttribIPointer(2, 1, GL_INT, sizeof(SideVertex), reinterpret_cast<const void*>(offsetof(SideVertex, colour)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, c.sideIndices);
    DrawInPieces(GL_TRIANGLES, 3, c.sideIndexCount, true);
    DisableAttributes();
  }

  glUseProgram(0);
  for (int k = 4; k >= 0; --k) {
    glActiveTexture(GL_TEXTURE0 + k);
    glBindTexture(GL_TEXTURE_BUFFER, 0);
  }
  glActiveTexture(static_cast<GLenum>(oldActive));
  glBindBuffer(GL_TEXTURE_BUFFER, static_cast<GLuint>(oldTexBuffer));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(oldElement));
  glBindVertexArray(static_cast<GLuint>(oldVao));
  glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(oldArray));
  glFlush();
  return true;
}
