// GLSL sources of the fast drawing and the programs built from them. The
// vertex shaders light a vertex the way the fixed pipeline does (one
// directional light, infinite viewer) so that both drawings agree; nodes
// drawn in screen space take the same lighting, per pixel, from the sphere
// table.
#define GL_GLEXT_PROTOTYPES 1
#include "scene/fastdraw_shaders.h"

#include <GL/glext.h>

#include <cstdio>
#include <string>

namespace {

// The light, the materials and the colour table: what every stage that
// lights something reads.
const char* const kLighting = R"(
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
uniform vec4 uFade;  // rgb: the background; a: how much of a pixel a thin shape covers
// Coloured by displacement (uColoured 1): the map's colour at each node's
// place on it takes the place of the colour table's (uMap: the map's 256
// texels, their centres at the ends of 0..1).
uniform int uColoured;
uniform sampler1D uMap;

float MapCoordinate(float t) { return (0.5 + clamp(t, 0.0, 1.0) * 255.0) / 256.0; }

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
)";

// What the vertex stages share: the node arrays, moved by the mode's
// factors when a mode is drawn.
const char* const kVertexCommon = R"(
uniform samplerBuffer uRef;
uniform samplerBuffer uDre;
uniform samplerBuffer uDim;
uniform vec2 uModal;
uniform int uCylinder;
uniform samplerBuffer uValue;
flat out vec4 vColour;
// Coloured: vColour is the lit white of the material, which the map's colour
// at vValue tints in the fragment stage; vAdd the specular part, added after.
flat out vec3 vAdd;
out float vValue;

float NodeValue(int i) { return uColoured != 0 ? texelFetch(uValue, i).r : 0.0; }

vec3 NodePos(int i) {
  vec3 p = texelFetch(uRef, i).xyz;
  if (uModal != vec2(0.0))
    p += uModal.x * texelFetch(uDre, i).xyz + uModal.y * texelFetch(uDim, i).xyz;
  return p;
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
    if (uColoured != 0)
      vColour = Lit(n, vec4(0.6, 0.6, 0.6, 1.0), vec4(0.4, 0.4, 0.4, 1.0), vec4(0.0));
    else
      vColour = Lit(n, uMatAmb, uMatDif, uMatSpe);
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

// Nodes small on screen: one square a node, as large as the sphere, on which
// the fragment stage shows the picture of one sphere drawn for the view (the
// sphere table: see kTableMain).
const char* const kSphereMain = R"(
layout(location = 0) in vec4 aUnused;
uniform vec4 uViewport;
flat out vec2 vCentrePx;   // window coordinates of the centre
flat out vec2 vRadiusPx;   // the radius in pixels across and up
flat out float vEyeZ;      // the centre's depth in eye space
flat out float vCover;     // below 1: the share of its one pixel a sphere smaller than a pixel covers
flat out vec4 vMatAmb;
flat out vec4 vMatDif;

// A node's material: the same for every node, or coloured by displacement
// the map's colour at the node's place on it (60 % ambient, 40 % diffuse).
void NodeMaterial(int node, out vec4 ambient, out vec4 diffuse) {
  if (uColoured != 0) {
    vec3 c = textureLod(uMap, MapCoordinate(NodeValue(node)), 0.0).rgb;
    ambient = vec4(0.6 * c, 1.0);
    diffuse = vec4(0.4 * c, 1.0);
    return;
  }
  ambient = uMatAmb;
  diffuse = uMatDif;
}

const vec2 kCorners[6] = vec2[6](vec2(-1.0, -1.0), vec2(1.0, -1.0), vec2(1.0, 1.0),
                                 vec2(-1.0, -1.0), vec2(1.0, 1.0), vec2(-1.0, 1.0));
void main() {
  int node = gl_VertexID / 6;
  vec2 corner = kCorners[gl_VertexID - 6 * node];
  vec4 eye = uModelView * vec4(NodePos(node), 1.0);
  vec4 clip = uProjection * eye;
  float w = abs(clip.w) > 1e-30 ? clip.w : 1e-30;
  vec2 halfView = 0.5 * uViewport.zw;
  vRadiusPx = uRadius * vec2(abs(uProjection[0][0]), abs(uProjection[1][1])) * halfView / abs(w);
  vCentrePx = uViewport.xy + (clip.xy / w + 1.0) * halfView;
  vEyeZ = eye.z;
  float r = max(vRadiusPx.x, vRadiusPx.y);
  vCover = r < 0.5 ? 3.14159265 * r * r : 1.0;
  NodeMaterial(node, vMatAmb, vMatDif);
  vColour = vec4(0.0);
  // Every pixel whose centre the sphere covers; at least the pixel of its centre.
  vec2 reach = max(vRadiusPx, vec2(0.5)) + 0.01;
  gl_Position = clip + vec4(corner * reach / halfView * w, 0.0, 0.0);
}
)";

// The sphere table: the sphere mesh of radius 1 turned as the view turns
// it, drawn flat on the table's square, its facets keeping for each texel
// the share of diffuse and specular light they take (the material is the
// node's, applied when the table is read), the depth of the mesh towards
// the viewer in radii, and whether the mesh covers the texel at all.
const char* const kTableMain = R"(
layout(location = 0) in vec4 aUnused;
uniform samplerBuffer uMesh;
uniform int uMeshFirst;
uniform mat3 uTurn;  // the model-view's turn, without its scale
flat out vec2 vLight;
out float vDepth;
void main() {
  int corner = uMeshFirst + gl_VertexID;
  vec3 p = uTurn * texelFetch(uMesh, 2 * corner).xyz;
  vec3 n = uNormalMatrix * texelFetch(uMesh, 2 * corner + 1).xyz;
  gl_Position = vec4(p.xy, -p.z, 1.0);
  vDepth = p.z;
  // Lit() in parts: what the diffuse and the specular terms are multiplied by.
  vec3 l = normalize(uLightPos.xyz);
  float ndl = dot(n, l);
  vec3 h = normalize(l + vec3(0.0, 0.0, 1.0));
  vLight = ndl > 0.0 ? vec2(ndl, pow(max(dot(n, h), 0.0), uShininess)) : vec2(0.0);
  vColour = vec4(0.0);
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
layout(location = 2) in int aColourAndNode;  // the colour index in the low 4 bits, the node above
void main() {
  gl_Position = uProjection * (uModelView * vec4(aPosition, 1.0));
  vec3 col = uColoured != 0 ? vec3(1.0) : uColours[aColourAndNode & 15];
  vec3 n = uNormalMatrix * aNormal;
  vColour = Lit(n, vec4(0.6 * col, 1.0), vec4(0.4 * col, 1.0), uColoured != 0 ? vec4(0.0) : vec4(0.2, 0.2, 0.2, 1.0));
  vAdd = Specular(n, vec4(0.2, 0.2, 0.2, 1.0));
  vValue = NodeValue(aColourAndNode >> 4);
}
)";

const char* const kFragment = R"(
flat in vec4 vColour;
flat in vec3 vAdd;
in float vValue;
out vec4 fragColour;
void main() {
  if (uColoured == 0) {
    fragColour = vColour;
    return;
  }
  vec3 c = texture(uMap, MapCoordinate(vValue)).rgb * vColour.rgb + vAdd;
  fragColour = vec4(clamp(c, 0.0, 1.0), vColour.a);
}
)";

// A node's pixel from the sphere table: the texel under the pixel's centre
// lit with the node's material as Lit() lights it, at the depth of the mesh
// there. A sphere smaller than a pixel shows in the pixel of its centre
// only, faded towards the background by the share of the pixel it covers.
const char* const kSphereFragment = R"(
uniform sampler2D uSphereTable;
flat in vec2 vCentrePx;
flat in vec2 vRadiusPx;
flat in float vEyeZ;
flat in float vCover;
flat in vec4 vMatAmb;
flat in vec4 vMatDif;
out vec4 fragColour;
void main() {
  vec2 at = (gl_FragCoord.xy - vCentrePx) / vRadiusPx;
  if (vCover < 1.0) {
    if (vCover <= 0.0 || floor(gl_FragCoord.xy) != floor(vCentrePx)) discard;
    at = vec2(0.0);
  }
  // A pixel centre on the outline's very top, bottom or side (a view along an
  // axis puts it there) falls on the mesh's edge: left out, as the mesh
  // drawn at the pixel's size leaves it out.
  if (abs(at.x) > 0.999 || abs(at.y) > 0.999) discard;
  vec4 t = texture(uSphereTable, 0.5 * at + 0.5);
  if (t.a < 0.5) discard;
  vec3 c = vMatAmb.rgb * uGlobalAmb.rgb + vMatAmb.rgb * uLightAmb.rgb;
  c += t.r * vMatDif.rgb * uLightDif.rgb;
  c += t.g * uMatSpe.rgb * uLightSpe.rgb;
  c = clamp(c, 0.0, 1.0);
  if (vCover < 1.0) c = mix(uFade.rgb, c, vCover);
  fragColour = vec4(c, vMatDif.a);
  float z = vEyeZ + uRadius * t.b;
  vec4 h = uProjection * vec4(0.0, 0.0, z, 1.0);
  gl_FragDepth = 0.5 * (gl_DepthRange.diff * (h.z / h.w) + gl_DepthRange.near + gl_DepthRange.far);
}
)";

const char* const kTableFragment = R"(
flat in vec2 vLight;
in float vDepth;
out vec4 fragColour;
void main() { fragColour = vec4(vLight, vDepth, 1.0); }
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

const char* const kMains[kPrograms] = {kMeshMain, kSphereMain, kTableMain, kLineMain, kSideMain};

}  // namespace

bool BuildFastProgram(FastProgram which, ProgramInfo& p) {
  const std::string head = "#version 330\n";
  GLuint vs = Compile(GL_VERTEX_SHADER, head + kLighting + kVertexCommon + kMains[which]);
  const char* fragment = which == kSphereProgram ? kSphereFragment : which == kTableProgram ? kTableFragment : kFragment;
  GLuint fs = Compile(GL_FRAGMENT_SHADER, head + kLighting + fragment);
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
  p.viewport = at("uViewport");
  p.turn = at("uTurn");
  p.sphereTable = at("uSphereTable");
  p.cylinder = at("uCylinder");
  p.mesh = at("uMesh");
  p.edgeData = at("uEdges");
  p.meshFirst = at("uMeshFirst");
  p.meshCount = at("uMeshCount");
  p.fade = at("uFade");
  p.value = at("uValue");
  p.map = at("uMap");
  p.coloured = at("uColoured");
  glUseProgram(p.id);
  if (p.value >= 0) glUniform1i(p.value, kUnitValue);
  if (p.map >= 0) glUniform1i(p.map, kUnitMap);
  glUniform1i(p.ref, kUnitRef);
  glUniform1i(p.dre, kUnitDre);
  glUniform1i(p.dim, kUnitDim);
  if (p.mesh >= 0) glUniform1i(p.mesh, kUnitMesh);
  if (p.edgeData >= 0) glUniform1i(p.edgeData, kUnitEdges);
  if (p.sphereTable >= 0) glUniform1i(p.sphereTable, kUnitSphereTable);
  glUseProgram(0);
  return true;
}
