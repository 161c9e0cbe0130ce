// What is drawn over a frame once its scenes are drawn: node labels placed so
// that none covers another, the picked node's ring, and the legend of the
// colour by displacement. Flat, in the pixels of each view.
#include <GL/gl.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <unordered_map>

#include "scene/colour_maps.h"
#include "scene/marker.h"
#include "scene/render.h"
#include "scene/shape.h"
#include "scene/text.h"
#include "view/camera.h"
#include "view/views.h"

namespace {

// The labels placed by the most recent DrawShapeOverlays call, read through LastLabels. It is
// built on first use and cleared at the start of each call. Each entry holds the scene, the node
// index, the view index and the box in window pixels, with rows counted from the top.
std::vector<DrawnLabel>& Labels() {
  static std::vector<DrawnLabel> labels;
  return labels;
}

// Text that stands out from the background: black on light ones, white on dark.
void TextColours(float text[3], float halo[3]) {
  // Rec. 709 luminance of the background colour. A mid grey of 0.5 in each channel gives 0.5,
  // which is not above 0.5, so its text is white. The halo is the background colour itself.
  const float* bg = COULEUR[SafeColourIndex(_COULEUR_FOND)];
  const float luminance = 0.2126f * bg[0] + 0.7152f * bg[1] + 0.0722f * bg[2];
  for (int k = 0; k < 3; ++k) {
    text[k] = luminance > 0.5f ? 0.0f : 1.0f;
    halo[k] = bg[k];
  }
}

// Pixels of a view: x from its left, y from its bottom.
void PixelProjection(int width, int height) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // One unit per pixel, with the origin at the viewport's bottom-left corner; the z range only
  // needs to hold flat drawing at z 0.
  glOrtho(0.0, width, 0.0, height, -1.0, 1.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// Only these scenes get labels or a picked ring: not null, not s1, not hidden, and holding at
// least one node.
bool ModelScene(const def_scene* s) {
  return s != nullptr && s != s1 && s->Hidden() == 0 && s->nodes != nullptr && s->nbrNodes > 0;
}

// Boxes already placed in a view, found through a grid of cells.
class PlacedBoxes {
 public:
  // Visits each 32-pixel cell the half-open box covers and tests the boxes stored there. A box
  // from x 30 to 40 covers cells 0 and 1, because (40 - 1) / 32 is 1. The strict comparisons mean
  // boxes that only share an edge do not overlap. A box stored in several cells may be tested once
  // per shared cell.
  bool Overlaps(const int b[4]) const {
    for (int cy = b[1] / kCell; cy <= (b[3] - 1) / kCell; ++cy)
      for (int cx = b[0] / kCell; cx <= (b[2] - 1) / kCell; ++cx) {
        const auto it = cells_.find(Key(cx, cy));
        if (it == cells_.end()) continue;
        for (int k : it->second) {
          const int* o = boxes_[static_cast<size_t>(k)].data();
          if (b[0] < o[2] && o[0] < b[2] && b[1] < o[3] && o[1] < b[3]) return true;
        }
      }
    return false;
  }
  // Stores the box once and its index in every cell it covers. Boxes are never removed; one
  // PlacedBoxes lasts for a single view's placement.
  void Add(const int b[4]) {
    const int k = static_cast<int>(boxes_.size());
    boxes_.push_back({b[0], b[1], b[2], b[3]});
    for (int cy = b[1] / kCell; cy <= (b[3] - 1) / kCell; ++cy)
      for (int cx = b[0] / kCell; cx <= (b[2] - 1) / kCell; ++cx) cells_[Key(cx, cy)].push_back(k);
  }

 private:
  static constexpr int kCell = 32;
  // Packs x into the high 32 bits and y's bits into the low 32, so each cell pair gets its own
  // key.
  static long long Key(int x, int y) { return (static_cast<long long>(x) << 32) ^ static_cast<unsigned>(y); }
  std::vector<std::array<int, 4>> boxes_;
  std::unordered_map<long long, std::vector<int>> cells_;
};

// A named node seen in the current view; depth is the window z that ProjectToWindow gives, and
// smaller values are nearer.
struct Candidate {
  double depth;
  double x, y;  // window pixels, GL rows
  int scene;
  int node;
};

// At most this many of the front nodes in view are tried for a label.
constexpr size_t kMostTried = 20000;

// Collects the named nodes of every model scene that project inside the viewport and orders them
// front to back. It then places labels greedily, up to MAX_LABELS, so nearer nodes claim space
// first. A label is skipped when its box leaves the viewport or overlaps one already placed.
void PlaceLabels(const ViewTransform& v, int view, TextBatch& batch) {
  std::vector<Candidate> candidates;
  // Clamped to the range 0 to SCENE_SLOTS so SCENE is indexed only within its slots, even for a
  // negative or oversized n_scene.
  const int count = n_scene < 0 ? 0 : (n_scene > SCENE_SLOTS ? SCENE_SLOTS : n_scene);
  const int* vp = v.viewport;
  for (int j = 0; j < count; ++j) {
    const def_scene* s = SCENE[j];
    if (!ModelScene(s)) continue;
    for (int i = 0; i < s->nbrNodes; ++i) {
      if (s->nodes[i].name[0] == '\0') continue;
      double w[3];
      if (!ProjectToWindow(v, s->nodes[i].x, s->nodes[i].y, s->nodes[i].z, w)) continue;
      // The viewport test is half-open: x must lie in [vp[0], vp[0] + vp[2]), and likewise for y.
      if (w[0] < vp[0] || w[0] >= vp[0] + vp[2] || w[1] < vp[1] || w[1] >= vp[1] + vp[3]) continue;
      candidates.push_back({w[2], w[0], w[1], j, i});
    }
  }
  auto front = [](const Candidate& a, const Candidate& b) {
    // A total order: depth first, then scene, then node, so equal depths still place in a fixed
    // order.
    return a.depth < b.depth || (a.depth == b.depth && (a.scene < b.scene || (a.scene == b.scene && a.node < b.node)));
  };
  // With 50000 candidates, nth_element moves the 20000 front-most to the start, unordered, and
  // resize keeps only those. The sort below then orders just 20000 of them.
  if (candidates.size() > kMostTried) {
    std::nth_element(candidates.begin(), candidates.begin() + kMostTried, candidates.end(), front);
    candidates.resize(kMostTried);
  }
  std::sort(candidates.begin(), candidates.end(), front);

  float text[3], halo[3];
  TextColours(text, halo);
  const int ascent = TextAscent(), line = TextLineHeight();
  PlacedBoxes placed;
  int drawn = 0;
  for (const Candidate& c : candidates) {
    if (drawn >= MAX_LABELS) break;
    const def_node& n = SCENE[c.scene]->nodes[c.node];
    // The name array may be full with no terminator, so strnlen bounds the length by the array's
    // size.
    const std::string name(n.name, strnlen(n.name, sizeof n.name));
    const int width = TextWidth(name);
    // A width of 0 means no font is loaded, or the name's glyphs have no advance.
    if (width <= 0) continue;
    // Beside the node's sphere, on its right, else on its left.
    const double upp = UnitsPerPixel(v, c.depth);
    // The sphere's radius in pixels is NodeRadius over the units per pixel at the node's depth, or
    // 0 when nodes are hidden. A radius of 5.2 gives a gap of ceil(5.2) + 3 = 9 pixels. A radius
    // of 100 is capped at 40, giving 43.
    const double radius = SHOWNODES != 0 && upp > 0.0 ? std::fabs(NodeRadius) / upp : 0.0;
    const int gap = static_cast<int>(std::ceil(std::fmin(radius, 40.0))) + 3;
    // Centres the line-high box on the node's row. With a line of 14 and a node at y 100.7, the
    // box spans rows 93 to 107.
    const int y0 = static_cast<int>(std::floor(c.y)) - line / 2;
    // The extra pixel of width leaves room for the halo copy drawn one pixel to the right. If the
    // box passes the viewport's right edge, it is mirrored to the node's left.
    int box[4] = {static_cast<int>(std::floor(c.x)) + gap, y0, 0, y0 + line};
    box[2] = box[0] + width + 1;
    if (box[2] > vp[0] + vp[2]) {
      box[2] = static_cast<int>(std::floor(c.x)) - gap;
      box[0] = box[2] - width - 1;
    }
    // A box that still leaves the viewport, on the left or at the top or bottom, gets no label.
    if (box[0] < vp[0] || box[1] < vp[1] || box[2] > vp[0] + vp[2] || box[3] > vp[1] + vp[3]) continue;
    if (placed.Overlaps(box)) continue;
    placed.Add(box);
    ++drawn;
    // Coordinates are made relative to the viewport to suit PixelProjection. The baseline sits a
    // descent (line minus ascent) above the box's bottom.
    const double bx = box[0] - vp[0], baseline = box[1] - vp[1] + (line - ascent);
    // The halo goes first, one pixel right and one down, so the text is drawn over it.
    batch.Add(bx + 1, baseline - 1, name, halo);
    batch.Add(bx, baseline, name, text);
    // The stored box flips rows: _GLOB_H - box[3] is the box's top counted from the window's top.
    Labels().push_back({SCENE[c.scene], c.node, view, {box[0], _GLOB_H - box[3], box[2], _GLOB_H - box[1]}});
  }
}

// A 32-sided polygon standing in for a circle of radius r around (x, y).
void Circle(double x, double y, double r) {
  glBegin(GL_LINE_LOOP);
  for (int k = 0; k < 32; ++k) {
    const double a = 2.0 * 3.14159265358979323846 * k / 32;
    glVertex2d(x + r * std::cos(a), y + r * std::sin(a));
  }
  glEnd();
}

// DrawPicked indexes the nodes without checks, so the picked node must belong to a model scene,
// lie in range, and its scene must still be in one of the counted SCENE slots.
bool PickedShown() {
  if (PICKED_SCENE == nullptr || !ModelScene(PICKED_SCENE) || PICKED_NODE < 0 ||
      PICKED_NODE >= PICKED_SCENE->nbrNodes)
    return false;
  const int count = n_scene < 0 ? 0 : (n_scene > SCENE_SLOTS ? SCENE_SLOTS : n_scene);
  for (int j = 0; j < count; ++j)
    if (SCENE[j] == PICKED_SCENE) return true;
  return false;
}

void DrawPicked(const ViewTransform& v) {
  const def_node& n = PICKED_SCENE->nodes[PICKED_NODE];
  double w[3];
  if (!ProjectToWindow(v, n.x, n.y, n.z, w)) return;
  const double upp = UnitsPerPixel(v, w[2]);
  // The ring radius is capped at 200 pixels; it stays 0 when nodes are hidden, leaving only the
  // 6-pixel ring.
  const double radius = SHOWNODES != 0 && upp > 0.0 ? std::fmin(std::fabs(NodeRadius) / upp, 200.0) : 0.0;
  const double x = w[0] - v.viewport[0], y = w[1] - v.viewport[1];
  // A dark ring around a bright one shows on every background and model.
  glLineWidth(4.0f);
  glColor3f(0.0f, 0.0f, 0.0f);
  // The same circle is drawn twice: 4 pixels wide in black, then 2 pixels in yellow on top,
  // leaving a black pixel on each side.
  Circle(x, y, radius + 6.0);
  glLineWidth(2.0f);
  glColor3f(1.0f, 0.85f, 0.0f);
  Circle(x, y, radius + 6.0);
  // A dot in the ring's yellow marks the node's centre.
  glPointSize(5.0f);
  glBegin(GL_POINTS);
  glVertex2d(x, y);
  glEnd();
}

void DrawLegend(const Legend& l) {
  // The legend covers the whole window, not one view.
  glViewport(0, 0, _GLOB_W, _GLOB_H);
  PixelProjection(_GLOB_W, _GLOB_H);
  float text[3], halo[3];
  TextColours(text, halo);
  const int x0 = l.bar[0], w = l.bar[2], h = l.bar[3];
  // bar[1] is the bar's top row counted from the window's top. Here it is turned into bottom-up GL
  // rows.
  const int top = _GLOB_H - l.bar[1], bottom = top - h;  // GL rows
  const int line = TextLineHeight(), ascent = TextAscent();
  int widest = TextWidth(l.title);
  // The 6 extra pixels are the tick and its gap. The panel reaches widest + 8 pixels left of the
  // bar to cover the value texts and the title.
  for (const std::string& t : l.texts) widest = std::max(widest, TextWidth(t) + 6);
  // A panel of the background's colour behind it, three quarters opaque.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(halo[0], halo[1], halo[2], 0.75f);
  // The panel runs from half a line plus 4 below the bar, room for the lowest value centred on its
  // bottom, to a line plus 8 above it for the title.
  glRectd(x0 - widest - 8, bottom - line / 2 - 4, x0 + w + 4, top + line + 8);
  glDisable(GL_BLEND);
  // Phase uses a cyclic map, magnitude a sequential one, and every other quantity a diverging one.
  const ColourMapShape shape =
      l.quantity == COLOUR_PHASE ? MAP_CYCLIC : (l.quantity == COLOUR_MAGNITUDE ? MAP_SEQUENTIAL : MAP_DIVERGING);
  glShadeModel(GL_SMOOTH);
  // Sixty-four bands from bottom (map position 0) to top (position 1); smooth shading blends
  // colours between the rows.
  glBegin(GL_QUAD_STRIP);
  constexpr int kSteps = 64;
  for (int k = 0; k <= kSteps; ++k) {
    float rgb[3];
    MapColour(COLOUR_MAP, shape, static_cast<double>(k) / kSteps, rgb);
    glColor3fv(rgb);
    const double y = bottom + static_cast<double>(h) * k / kSteps;
    glVertex2d(x0, y);
    glVertex2d(x0 + w, y);
  }
  glEnd();
  glColor3fv(text);
  glLineWidth(1.0f);
  glBegin(GL_LINE_LOOP);
  glVertex2d(x0 - 0.5, bottom - 0.5);
  glVertex2d(x0 + w + 0.5, bottom - 0.5);
  glVertex2d(x0 + w + 0.5, top + 0.5);
  glVertex2d(x0 - 0.5, top + 0.5);
  glEnd();
  TextBatch batch;
  const int n = static_cast<int>(l.texts.size());
  glBegin(GL_LINES);
  for (int k = 0; k < n; ++k) {
    // Ticks are evenly spaced from bottom to top; with 5 texts and h of 200 they fall at 0, 50,
    // 100, 150 and 200. A single text sits at the bottom.
    const double y = bottom + (n > 1 ? static_cast<double>(h) * k / (n - 1) : 0.0);
    glVertex2d(x0 - 4, y);
    glVertex2d(x0, y);
    const int tw = TextWidth(l.texts[static_cast<size_t>(k)]);
    // The value is right-aligned 6 pixels left of the bar, 2 past the 4-pixel tick, and shifted
    // down by (ascent - descent) / 2 to centre it on the tick.
    batch.Add(x0 - 6 - tw, std::floor(y) - (ascent - TextDescent()) / 2, l.texts[static_cast<size_t>(k)], text);
  }
  glEnd();
  // The title is right-aligned with the bar; its baseline sits 4 plus a descent above the top, so
  // descenders clear the bar.
  batch.Add(x0 + w - TextWidth(l.title), top + 4 + TextDescent(), l.title, text);
  batch.Draw();
}

}  // namespace

// A reference to the shared list; its contents change with the next DrawShapeOverlays call.
const std::vector<DrawnLabel>& LastLabels() { return Labels(); }

// Returns early when there are no labels, no picked node and no legend. Otherwise it saves GL
// state and draws each view's labels and then its picked ring in that view's pixels. The legend is
// drawn once over the whole window, and the state is restored in reverse order.
void DrawShapeOverlays() {
  Labels().clear();
  const bool labels = SHOWLABELS != 0 && TextReady();
  const bool picked = PickedShown();
  Legend legend;
  // CurrentLegend fills the legend and is consulted only when colouring is on.
  const bool withLegend = COLOUR_BY != COLOUR_OFF && CurrentLegend(legend);
  if (!labels && !picked && !withLegend) return;
  ViewTransform views[4];
  const int count = FrameViews(views);
  if (count == 0) return;

  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLint matrixMode = GL_MODELVIEW;
  glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
  // Every attribute and both matrices are saved, because PixelProjection loads identity into both.
  // The line width, point size, blend and colour set below must not reach the caller.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glDisable(GL_LIGHTING);
  // Without the depth test, overlays draw over the scenes already in the frame.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  glDisable(GL_CULL_FACE);

  for (int k = 0; k < count; ++k) {
    const ViewTransform& v = views[k];
    glViewport(v.viewport[0], v.viewport[1], v.viewport[2], v.viewport[3]);
    PixelProjection(v.viewport[2], v.viewport[3]);
    if (labels) {
      // Batch positions are relative to the current viewport, so each view's batch is drawn before
      // the viewport changes.
      TextBatch batch;
      PlaceLabels(v, k, batch);
      batch.Draw();
    }
    if (picked) DrawPicked(v);
  }
  if (withLegend) DrawLegend(legend);

  // The matrices are popped in their own modes before the attributes; the saved matrix mode and
  // viewport are then set again.
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopAttrib();
  glMatrixMode(static_cast<GLenum>(matrixMode));
  glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}
