// Reading a shape: the undeformed shape under the moving model, the colour
// by displacement with its legend, node labels and the picked node, drawn
// into every frame (window, Save image, Save animation, --export).
//
// Everything here is off by default: with every setting off, a frame is
// drawn exactly as before, call for call.
//
// The settings (globals, read at every frame; the shell sets them and redraws):
//   SHOWUNDEFORMED  1: the reference shape in thin grey lines (edges) and
//                   faint outlines (sides), under the moving model.
//   COLOUR_BY       COLOUR_OFF, or what colours the nodes, edges and sides:
//                   COLOUR_MAGNITUDE |d|, COLOUR_X / _Y / _Z the signed
//                   component (diverging map), COLOUR_PHASE the phase of a
//                   complex mode (cyclic map, -180 to 180 degrees): at each
//                   node the phase of its largest complex component,
//                   atan2(imag - ref, real - ref), as the file gives it.
//   COLOUR_MAP      MAP_UNIFORM (viridis, cool to warm, a constant-lightness
//                   circle: scene/colour_maps.h) or MAP_RAINBOW.
//   COLOUR_RANGE    RANGE_CYCLE: the colours span the largest value over a
//                   mode's whole cycle (exact, from its real and imaginary
//                   parts) or over every image of a recorded animation (found
//                   while the reader counted its images), so that they hold
//                   still while it plays; RANGE_FRAME: over the frame shown.
//   SHOWLABELS      1: node names beside the nodes (scene/text.h), only those
//                   in view, front nodes first, none over another, at most
//                   MAX_LABELS a view (four times that in the four-view layout).
//   SetLengthUnit   the unit the legend names ("mm"), empty for none.
//   The deformation's scale: scene/deformation.h.
// Save image, Save animation and --export draw with the settings in force:
// they reach a picture when set before it is drawn.
//
// Colour and lighting: the map's colour c takes the place of the colour
// table's entry in each element's own material (0.6 c ambient, 0.4 c
// diffuse, the element's own specular added on top), lit by the same light;
// a side or a node facing the viewer shows c itself (to about 1 %). Along an
// edge and across a side the value is interpolated between its nodes and the
// map read at every pixel, so a colour between two nodes is the map's own.
//
// What a scene offers (def_shape, kept by its reader): the reference
// positions, a mode's real and imaginary parts and phase, the factor from
// displacement to drawing, the largest displacement. Below, what the drawing
// and the shell read from it:
//   NodeDisplacement    the displacement of a node now, in the file's units.
//   SceneField          the value and place on the map of every node in the
//                       frame drawn (FieldColour: a node's colour).
//   CurrentLegend       what the legend shows (values, title, unit, place).
//   ReportNode, NodeReportText   a node's name, position, displacement and,
//                       for a mode, amplitude and phase per direction.
//   SetPickedNode / ClearPickedNode   the node highlighted (view/pick.h
//                       finds the node under the pointer).
//   LastLabels          the labels the last frame drew, with their boxes.
//   CycleMaxima         a mode's largest |d| and components over its cycle.
#pragma once

#include <string>
#include <vector>

#include "scene/scene.h"

enum ColourQuantity { COLOUR_OFF, COLOUR_MAGNITUDE, COLOUR_X, COLOUR_Y, COLOUR_Z, COLOUR_PHASE };
enum ColourRangeKind { RANGE_CYCLE, RANGE_FRAME };

extern int SHOWUNDEFORMED;  // 0
extern int COLOUR_BY;       // COLOUR_OFF
extern int COLOUR_MAP;      // MAP_UNIFORM (scene/colour_maps.h)
extern int COLOUR_RANGE;    // RANGE_CYCLE
extern int SHOWLABELS;      // 0

// At most this many labels in each view of a frame.
constexpr int MAX_LABELS = 400;

// The length unit the legend shows after its title; null or "" for none.
void SetLengthUnit(const char* unit);
const std::string& GetLengthUnit();

// --- Displacements ---------------------------------------------------------

// The largest |d| and |dx|, |dy|, |dz| over every phase of a mode
// d(t) = R cos t + I sin t (R = real - ref, I = imag - ref, per node):
// |d|^2 = (A + B) / 2 + (A - B) / 2 cos 2t + C sin 2t with A = R.R, B = I.I,
// C = R.I, whose largest value is (A + B) / 2 + sqrt(((A - B) / 2)^2 + C^2);
// a component's largest is sqrt(R_a^2 + I_a^2).
void CycleMaxima(int nodes, const double* refPos, const double* realPos, const double* imagPos,
                 double out[4]);

// The displacement of node i now, in the file's units; false when the
// scene has no reference shape or no such node.
bool NodeDisplacement(const def_scene& s, int i, double d[3]);

// --- Colour by displacement --------------------------------------------------

struct ShapeField {
  int quantity = COLOUR_OFF;  // what the values are
  double lo = 0.0, hi = 0.0;  // the range the map spans (lo = -hi for components, -180..180 for phase)
  std::vector<float> value;     // per node
  std::vector<float> position;  // per node: where its value stands on the map (0 to 1)
  unsigned long generation = 0;  // changes each time the field is computed again
};

// The field of the frame being drawn (computed once a frame), or null when
// COLOUR_BY is off, the scene has no reference shape, or the quantity does
// not apply (phase without a mode).
const ShapeField* SceneField(def_scene& s);

// Where the map places a value of the field (0 to 1).
double FieldPosition(const ShapeField& f, double value);
// The map's colour of node i of the field (RGB, 0 to 1).
void FieldColour(const ShapeField& f, int i, float rgb[3]);

struct Legend {
  int quantity = COLOUR_OFF;
  double lo = 0.0, hi = 0.0;
  std::string title;                // "|d| (mm)", "dx", "phase (deg)"
  std::vector<double> values;       // from the bottom of the bar to its top; the last is hi
  std::vector<std::string> texts;   // the values as written beside the bar
  int bar[4] = {0, 0, 0, 0};        // the colour bar: x, y from the top left, width, height (canvas pixels)
};

// The legend of the first shown scene with a field, for the canvas size now
// (_GLOB_W x _GLOB_H); false when none is shown.
bool CurrentLegend(Legend& out);

// --- Picked node ------------------------------------------------------------

extern def_scene* PICKED_SCENE;  // null: none
extern int PICKED_NODE;
void SetPickedNode(def_scene* s, int node);
void ClearPickedNode();
// Called by a scene's destructor: a picked node of it is forgotten.
void ForgetPickedScene(const def_scene* s);

struct NodeReport {
  char name[45] = "";
  double position[3] = {0, 0, 0};   // where it is drawn now
  double reference[3] = {0, 0, 0};  // its reference position (= position without one)
  bool hasDisplacement = false;
  double displacement[3] = {0, 0, 0};  // now, in the file's units
  bool modal = false;
  double amplitude[3] = {0, 0, 0};  // a mode: |real - ref + i (imag - ref)| per direction
  double phase[3] = {0, 0, 0};      // its phase, degrees (-180 to 180)
};

bool ReportNode(const def_scene& s, int node, NodeReport& out);
// One line for the status field: "Node N12 (1, 2, 3) d=(...)", with the
// amplitudes and phases of a mode.
std::string NodeReportText(const NodeReport& r);

// --- Labels ------------------------------------------------------------------

struct DrawnLabel {
  const def_scene* scene;
  int node;
  int view;          // 0 .. 3, in the order the frame draws its views
  int box[4];        // x0, y0, x1, y1 in canvas pixels from the top left (x1, y1 excluded)
};
const std::vector<DrawnLabel>& LastLabels();

// --- For the drawing ---------------------------------------------------------

// Edges and side outlines of the reference shape, each pair of nodes once:
// edge segments first (drawn grey), then outline segments no edge covers
// (drawn fainter).
struct UndeformedLines {
  std::vector<int> nodes;  // pairs of node numbers
  int edgePairs = 0;       // the first edgePairs pairs are edges
  unsigned long generation = 0;  // changes each time the lines are found again
};
// Null when the scene has no reference shape.
const UndeformedLines* SceneUndeformed(def_scene& s);
// The grey of undeformed edges and the fainter one of outlines, for the
// background now.
void UndeformedColours(float edge[3], float outline[3]);

// Draws the labels, the picked node's ring and the legend over the frame
// (GLRenderScene, after the scenes); no GL call when none is on.
void DrawShapeOverlays();

void ReleaseSceneShapeCache(SceneShapeCache* c);
