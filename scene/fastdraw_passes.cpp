// The fast drawing's passes: nodes as spheres (meshes, or drawn in screen
// space when small), edges as
// cylinders or lines, sides as lit triangles; the uniforms they share and
// large draws cut into pieces.
#define GL_GLEXT_PROTOTYPES 1
#include "scene/fastdraw_passes.h"

#include <GL/glext.h>

#include <cmath>
#include <cstddef>

#include "scene/fastdraw.h"
#include "scene/fastdraw_context.h"
#include "scene/fastdraw_detail.h"
#include "scene/fastdraw_spheres.h"
#include "scene/render.h"
#include "scene/render_shape.h"
#include "scene/shape.h"

namespace {

void SetFade(const ProgramInfo& p, float coverage) {
  GLfloat bg[4];
  glGetFloatv(GL_COLOR_CLEAR_VALUE, bg);
  glUniform4f(p.fade, bg[0], bg[1], bg[2], coverage);
}

// Puts program `which` in use with the view, the light and material of the
// fixed pipeline, and the colour table.
const ProgramInfo& UseProgram(FastProgram which, const PassView& v) {
  const ProgramInfo& p = FastContext().programs[which];
  glUseProgram(p.id);
  glUniformMatrix4fv(p.modelView, 1, GL_FALSE, v.modelView);
  glUniformMatrix4fv(p.projection, 1, GL_FALSE, v.projection);
  glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, v.normalMatrix);
  glUniform4fv(p.viewport, 1, v.viewport);
  glUniform2f(p.modal, v.modal[0], v.modal[1]);
  GLfloat l[4];
  glGetLightfv(GL_LIGHT0, GL_POSITION, l);
  glUniform4fv(p.lightPos, 1, l);
  glGetLightfv(GL_LIGHT0, GL_AMBIENT, l);
  glUniform4fv(p.lightAmb, 1, l);
  glGetLightfv(GL_LIGHT0, GL_DIFFUSE, l);
  glUniform4fv(p.lightDif, 1, l);
  glGetLightfv(GL_LIGHT0, GL_SPECULAR, l);
  glUniform4fv(p.lightSpe, 1, l);
  glGetFloatv(GL_LIGHT_MODEL_AMBIENT, l);
  glUniform4fv(p.globalAmb, 1, l);
  glGetMaterialfv(GL_FRONT, GL_SHININESS, l);
  glUniform1f(p.shininess, l[0]);
  glUniform3fv(p.colours, 16, &COULEUR[0][0]);
  static const float ambient[4] = {0.2f, 0.2f, 0.6f, 1.0f};
  static const float diffuse[4] = {0.2f, 0.2f, 0.6f, 1.0f};
  static const float specular[4] = {0.4f, 0.4f, 0.4f, 0.0f};
  glUniform4fv(p.matAmb, 1, ambient);
  glUniform4fv(p.matDif, 1, diffuse);
  glUniform4fv(p.matSpe, 1, specular);
  glUniform1i(p.coloured, v.coloured);
  return p;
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
  glBindBuffer(GL_ARRAY_BUFFER, FastContext().unitBuffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
  glVertexAttribDivisor(0, 1);
  DrawInPieces(GL_TRIANGLES, 3, m.count * elements);
}

// The fast drawing's vertex array ends every pass with no array enabled.
void DisableAttributes() {
  for (GLuint k = 0; k < 3; ++k) {
    glDisableVertexAttribArray(k);
    glVertexAttribDivisor(k, 0);
  }
}

// Normals go through the inverse transpose of the model-view's 3 x 3 part.
void NormalMatrix(const float mv[16], float nm[9]) {
  const double a = mv[0], b = mv[4], c = mv[8], d = mv[1], e = mv[5], f = mv[9], g = mv[2], h = mv[6],
               i = mv[10];
  const double A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  const double det = a * A + b * B + c * C;
  const double inv = det != 0.0 ? 1.0 / det : 0.0;
  // Cofactor matrix / det is the inverse transpose; stored column-major.
  const double cof[3][3] = {{A, B, C},
                            {-(b * i - c * h), a * i - c * g, -(a * h - b * g)},
                            {b * f - c * e, -(a * f - c * d), a * e - b * d}};
  for (int r = 0; r < 3; ++r)
    for (int col = 0; col < 3; ++col) nm[col * 3 + r] = static_cast<float>(cof[r][col] * inv);
}

}  // namespace

PassView CurrentView(const def_scene& s, const float modal[2]) {
  PassView v;
  GLint vp[4];
  glGetFloatv(GL_MODELVIEW_MATRIX, v.modelView);
  glGetFloatv(GL_PROJECTION_MATRIX, v.projection);
  glGetIntegerv(GL_VIEWPORT, vp);
  NormalMatrix(v.modelView, v.normalMatrix);
  for (int k = 0; k < 4; ++k) v.viewport[k] = static_cast<float>(vp[k]);
  v.modal[0] = modal[0];
  v.modal[1] = modal[1];
  v.pixelsPerUnit = PixelsPerUnit(s, v.modelView, v.projection, vp);
  return v;
}

void BindNodeData(const SceneDrawCache& c, int coloured) {
  if (coloured) {
    glActiveTexture(GL_TEXTURE0 + kUnitValue);
    glBindTexture(GL_TEXTURE_BUFFER, c.values.texture);
    glTexBuffer(GL_TEXTURE_BUFFER, GL_R32F, c.values.buffer);
    glActiveTexture(GL_TEXTURE0 + kUnitMap);
    BindColourMap(c.values.quantity);
  }
  for (int k = 0; k < kNodeArrays; ++k) {
    glActiveTexture(GL_TEXTURE0 + kUnitRef + k);
    glBindTexture(GL_TEXTURE_BUFFER, c.nodes.textures[k]);
    glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, c.nodes.buffers[k]);
  }
  glActiveTexture(GL_TEXTURE0 + kUnitMesh);
  glBindTexture(GL_TEXTURE_BUFFER, FastContext().meshTexture);
  glTexBuffer(GL_TEXTURE_BUFFER, GL_RGBA32F, FastContext().meshBuffer);
}

void DrawUndeformed(const UndeformedCache& u) {
  float edge[3], outline[3];
  UndeformedColours(edge, outline);
  glUseProgram(0);
  glPushAttrib(GL_ENABLE_BIT | GL_CURRENT_BIT | GL_LINE_BIT | GL_VIEWPORT_BIT);
  glPushClientAttrib(GL_CLIENT_VERTEX_ARRAY_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_BLEND);
  glLineWidth(1.0f);
  glDepthRange(UNDEFORMED_DEPTH_BIAS, 1.0);
  GLint elements = 0;
  glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elements);
  glBindBuffer(GL_ARRAY_BUFFER, u.buffer);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, u.indexBuffer);
  glEnableClientState(GL_VERTEX_ARRAY);
  glVertexPointer(3, GL_FLOAT, 0, nullptr);
  const GLsizei piece = 2 * kPiecePrimitives;
  for (int part = 0; part < 2; ++part) {
    glColor3fv(part == 0 ? edge : outline);
    const GLsizei from = part == 0 ? 0 : u.edgeVertices, to = part == 0 ? u.edgeVertices : u.vertices;
    for (GLsizei first = from; first < to; first += piece) {
      const GLsizei count = to - first < piece ? to - first : piece;
      glDrawElements(GL_LINES, count, GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(static_cast<size_t>(first) * sizeof(GLuint)));
      if (count == piece) glFlush();
    }
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLuint>(elements));
  glPopClientAttrib();
  glPopAttrib();
}

void DrawNodes(const PassView& v, int nodeCount, const SceneDrawCache& c) {
  const float r = static_cast<float>(NodeRadius) * v.pixelsPerUnit;
  NodeLevel level = NodeLevelFor(r);
  if (level == kNodeScreenSphere && !BindSphereTable(v)) level = kNodeFullSphere;
  const bool drawn = c.nodes.content != NodeCache::kNothing;
  const FastDrawContext& ctx = FastContext();
  if (level == kNodeScreenSphere) {
    const ProgramInfo& p = UseProgram(kSphereProgram, v);
    glUniform1f(p.radius, static_cast<float>(std::fabs(NodeRadius)) * ModelViewScale(v.modelView));
    SetFade(p, 1.0f);
    // Six corners a node: two triangles.
    glBindBuffer(GL_ARRAY_BUFFER, ctx.unitBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
    glVertexAttribDivisor(0, 1);
    DrawInPieces(GL_TRIANGLES, 3, drawn ? 6 * nodeCount : 0);
  } else {
    const ProgramInfo& p = UseProgram(kMeshProgram, v);
    glUniform1i(p.cylinder, 0);
    glUniform1f(p.radius, static_cast<float>(NodeRadius));
    MeshDraw(p, ctx.sphereFull, nodeCount);
  }
  DisableAttributes();
  FASTDRAW_STATS.nodeLevel = level;
}

void DrawEdges(const PassView& v, const EdgeLines& lines) {
  FASTDRAW_STATS.edgeLines = lines.count;
  const float r = std::fabs(static_cast<float>(EdgeRadius) * v.pixelsPerUnit);
  const EdgeLevel level = EdgeLevelFor(r);
  if (level == kEdgeLine) {
    const ProgramInfo& p = UseProgram(kLineProgram, v);
    glBindBuffer(GL_ARRAY_BUFFER, lines.buffer);
    glEnableVertexAttribArray(0);
    glVertexAttribIPointer(0, 3, GL_INT, 3 * sizeof(GLint), nullptr);
    // Whole pixels wide, at least as wide as the cylinder; the share of
    // them the cylinder would cover fades the line towards the background,
    // so every change of radius shows.
    const float width = 2.0f * r < 1.0f ? 1.0f : std::ceil(2.0f * r);
    SetFade(p, std::fmin(1.0f, 2.0f * r / width));
    glUniform1f(p.radius, static_cast<float>(std::fabs(EdgeRadius)) * ModelViewScale(v.modelView));
    glLineWidth(width);
    // Thin lines are blended by their coverage: where many overlap they
    // add up to the full colour, as the cylinders' pixels do.
    if (2.0f * r < width) {
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE);
      glDepthFunc(GL_LEQUAL);
    }
    DrawInPieces(GL_LINES, 2, 2 * lines.count);
  } else {
    const FastDrawContext& ctx = FastContext();
    const ProgramInfo& p = UseProgram(kMeshProgram, v);
    glUniform1i(p.cylinder, 1);
    glUniform1f(p.radius, static_cast<float>(EdgeRadius));
    glActiveTexture(GL_TEXTURE0 + kUnitEdges);
    glBindTexture(GL_TEXTURE_BUFFER, lines.texture);
    glTexBuffer(GL_TEXTURE_BUFFER, GL_R32I, lines.buffer);
    MeshDraw(p, level == kEdgeCoarseCylinder ? ctx.cylinderCoarse : ctx.cylinderFull, lines.count);
  }
  DisableAttributes();
  FASTDRAW_STATS.edgeLevel = level;
}

void DrawSides(const PassView& v, const SceneDrawCache& c) {
  UseProgram(kSideProgram, v);
  glBindBuffer(GL_ARRAY_BUFFER, c.sides.vertexBuffer);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(SideVertex), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(SideVertex),
                        reinterpret_cast<const void*>(offsetof(SideVertex, n)));
  glEnableVertexAttribArray(2);
  glVertexAttribIPointer(2, 1, GL_INT, sizeof(SideVertex),
                         reinterpret_cast<const void*>(offsetof(SideVertex, colourAndNode)));
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, c.sides.indexBuffer);
  const SideDepthOffset offset;
  DrawInPieces(GL_TRIANGLES, 3, c.sides.indexCount, true);
  DisableAttributes();
}
