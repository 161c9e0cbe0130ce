// GLSL sources of the fast drawing and the programs built from them. The
// vertex shaders light a vertex the way the fixed pipeline does (one
// directional light, infinite viewer) so that both drawings agree.
#define GL_GLEXT_PROTOTYPES 1
#include "scene/fastdraw_shaders.h"

#include <GL/glext.h>

#include <cstdio>
#include <string>

namespace {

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
// Coloured by displacement (uColoured 1): vColour is the lit white of the
// material, which the map's colour at vValue tints; vAdd the specular part.
uniform samplerBuffer uValue;
uniform int uColoured;
flat out vec4 vColour;
flat out vec3 vAdd;
out float vValue;

float NodeValue(int i) { return uColoured != 0 ? texelFetch(uValue, i).r : 0.0; }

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
  vec3 c = uColoured != 0 ? vec3(1.0) : uColours[colour];
  return Lit(n, vec4(0.6 * c, 1.0), vec4(0.4 * c, 1.0), vec4(0.0));
}

// The specular part alone, added after the map's colour.
vec3 Specular(vec3 n, vec4 ms) {
  vec3 l = normalize(uLightPos.xyz);
  if (uColoured == 0 || dot(n, l) <= 0.0) return vec3(0.0);
  vec3 h = normalize(l + vec3(0.0, 0.0, 1.0));
  return (pow(max(dot(n, h), 0.0), uShininess) * ms * uLightSpe).rgb;
}

// A node's own material, or the white one the map tints.
vec4 NodeColour(vec3 n) {
  if (uColoured == 0) return Lit(n, uMatAmb, uMatDif, uMatSpe);
  return Lit(n, vec4(0.6, 0.6, 0.6, 1.0), vec4(0.4, 0.4, 0.4, 1.0), vec4(0.0));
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
    vec3 n = uNormalMatrix * normal;
    vColour = NodeColour(n);
    vAdd = Specular(n, uMatSpe);
    vValue = NodeValue(element);
    return;
  }
  int n1 = texelFetch(uEdges, 6 * element).x;
  int n2 = texelFetch(uEdges, 6 * element + 1).x;
  int colour = texelFetch(uEdges, 6 * element + 2).x;
  vec3 p1 = NodePos(n1);
  vec3 d = NodePos(n2) - p1;
  float len = length(d);
  vAdd = vec3(0.0);
  vValue = mix(NodeValue(n1), NodeValue(n2), vertex.z);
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
  vColour = NodeColour(vec3(0.0, 0.0, 1.0));
  vAdd = Specular(vec3(0.0, 0.0, 1.0), uMatSpe);
  vValue = NodeValue(gl_VertexID);
  // Coloured, the fragment fades the map's colour instead.
  if (uColoured == 0) vColour.rgb = mix(uFade.rgb, vColour.rgb, uFade.a);
}
)";

const char* const kLineMain = R"(
layout(location = 0) in ivec3 aLine;
void main() {
  vec3 p = NodePos(aLine.x);
  vec3 d = NodePos(aLine.y) - p;
  vAdd = vec3(0.0);
  vValue = NodeValue(aLine.x);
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
layout(location = 2) in int aColourAndNode;
void main() {
  gl_Position = uProjection * (uModelView * vec4(aPosition, 1.0));
  int aNode = aColourAndNode >> 4;
  vec3 col = uColoured != 0 ? vec3(1.0) : uColours[aColourAndNode & 15];
  vec3 n = uNormalMatrix * aNormal;
  vColour = Lit(n, vec4(0.6 * col, 1.0), vec4(0.4 * col, 1.0), vec4(uColoured != 0 ? 0.0 : 0.2));
  vAdd = Specular(n, vec4(0.2, 0.2, 0.2, 1.0));
  vValue = NodeValue(aNode);
}
)";

const char* const kFragment = R"(
uniform float uPointSize;
uniform int uColoured;
uniform sampler1D uMap;
uniform vec4 uFade;
uniform int uFadeColour;
flat in vec4 vColour;
flat in vec3 vAdd;
in float vValue;
out vec4 fragColour;
void main() {
#ifdef ROUND_POINTS
  if (uPointSize > 2.0) {
    vec2 c = gl_PointCoord * 2.0 - 1.0;
    if (dot(c, c) > 1.0) discard;
  }
#endif
  if (uColoured == 0) {
    fragColour = vColour;
    return;
  }
  // The map's 256 texels, their centres at the ends of 0..1.
  vec3 c = clamp(texture(uMap, (0.5 + clamp(vValue, 0.0, 1.0) * 255.0) / 256.0).rgb * vColour.rgb + vAdd, 0.0, 1.0);
  if (uFadeColour != 0) c = mix(uFade.rgb, c, uFade.a);
  fragColour = vec4(c, vColour.a);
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

const char* const kMains[kPrograms] = {kMeshMain, kPointMain, kLineMain, kSideMain};

}  // namespace

bool BuildFastProgram(FastProgram which, ProgramInfo& p) {
  const std::string head = "#version 330\n";
  const bool roundPoints = which == kPointProgram;
  GLuint vs = Compile(GL_VERTEX_SHADER, head + kCommon + kMains[which]);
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
  p.value = at("uValue");
  p.map = at("uMap");
  p.coloured = at("uColoured");
  p.fadeColour = at("uFadeColour");
  glUseProgram(p.id);
  if (p.value >= 0) glUniform1i(p.value, kUnitValue);
  if (p.map >= 0) glUniform1i(p.map, kUnitMap);
  glUniform1i(p.ref, kUnitRef);
  glUniform1i(p.dre, kUnitDre);
  glUniform1i(p.dim, kUnitDim);
  if (p.mesh >= 0) glUniform1i(p.mesh, kUnitMesh);
  if (p.edgeData >= 0) glUniform1i(p.edgeData, kUnitEdges);
  glUseProgram(0);
  return true;
}
