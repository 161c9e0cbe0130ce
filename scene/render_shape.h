// The immediate-mode drawing of what a shape adds to a scene: the undeformed
// shape's lines and the scene coloured by displacement (render.cpp calls them).
#pragma once

class def_scene;

// The undeformed lines are drawn with the depth range starting here, so
// that they stay behind the model wherever it covers its reference shape.
constexpr double UNDEFORMED_DEPTH_BIAS = 2e-4;
// The fast drawing draws a chain of undeformed lines as the fewest lines
// that pass within this share of the model's diagonal of its every node
// (0.1 pixel for a model 500 pixels across).
constexpr double UNDEFORMED_TOLERANCE = 2e-4;

// Draws the reference shape's edges and side outlines when SHOWUNDEFORMED is
// on and the scene has one.
void TraceUndeformed(def_scene& s);

// Draws the scene's nodes, edges and sides in the colours of its field;
// false (nothing drawn) when the scene has no field this frame.
bool TraceColoured(def_scene& s);

// Binds the map of the colour by displacement for `quantity` (a
// ColourQuantity) as the 1D texture of the active texture unit: 256 texels,
// value t read at (0.5 + 255 t) / 256. Made once a context and map.
void BindColourMap(int quantity);
