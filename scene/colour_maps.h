// Colour maps of the colour by displacement: a perceptually uniform
// sequential map (viridis), a diverging map for signed values (cool to warm,
// through a light grey at zero), a cyclic map for phases (a circle of
// constant lightness), and the classic rainbow as the user's other choice.
#pragma once

// What the values mean: a size from 0 (sequential), a signed value with 0 in
// the middle (diverging), or an angle whose ends meet (cyclic).
enum ColourMapShape { MAP_SEQUENTIAL, MAP_DIVERGING, MAP_CYCLIC };

// The maps a user chooses from (COLOUR_MAP, scene/shape.h).
enum ColourMapKind {
  MAP_UNIFORM,  // viridis, cool to warm, or the constant-lightness circle, by shape
  MAP_RAINBOW,  // blue, cyan, green, yellow, red; for phases the full hue circle
};

// The colour at t (0 to 1, clamped; NaN is taken as 0) of map `kind` for
// values of the given shape, as RGB from 0 to 1.
void MapColour(int kind, ColourMapShape shape, double t, float rgb[3]);
