// The deformation's scale: how far the drawing moves the nodes from their
// reference positions, for a displacement d in the file's units:
// drawn = ref + factor * d, factor = base * SCALE_MULTIPLIER, where the base is
//   SCALE_AUTO     a mode: its largest component at 5 % of the bounding box's
//                  diagonal (0.05 diag / ampMax); a recorded animation: 1,
//                  the positions as recorded (true scale);
//   SCALE_PERCENT  the largest displacement (over the mode's cycle or the
//                  whole animation) at SCALE_PERCENT_OF_SIZE % of the diagonal;
//   SCALE_SAME     a mode: the base kept by KeepScaleOf (the mode shown when
//                  the user chose it, or the first mode loaded after), so that
//                  modes compare in size; a recorded animation as SCALE_AUTO;
//   SCALE_TRUE     1: displacements in model units, as the file gives them.
// The defaults (SCALE_AUTO, multiplier 1) draw every scene as before. After a
// change the shell calls ApplyScale() on the model scene (which writes the
// image shown again) and redraws; a playing animation takes it at its next image.
#pragma once

#include <string>

class def_scene;

enum ScaleKind { SCALE_AUTO, SCALE_PERCENT, SCALE_SAME, SCALE_TRUE };

extern int SCALE_KIND;                // SCALE_AUTO
extern double SCALE_MULTIPLIER;       // 1
extern double SCALE_PERCENT_OF_SIZE;  // 5 (for SCALE_PERCENT)
extern double SCALE_SAME_BASE;        // 0: not kept yet (SCALE_SAME takes the next mode's)

// The multiplier's steps, 0.1 to 100 (1, 2, 5 a decade): the next one up
// (direction > 0) or down from the multiplier now; the multiplier itself at
// either end.
double NextScaleStep(double multiplier, int direction);
constexpr double SCALE_MIN_MULTIPLIER = 0.1;
constexpr double SCALE_MAX_MULTIPLIER = 100.0;

// The base for a scene (see above): modal, the bounding box's diagonal, a
// mode's ampMax (largest component), and the largest displacement (0 when
// not known). Keeps the base of a new mode under SCALE_SAME when none is
// kept (newMode).
double DeformationBase(bool modal, double diagonal, double ampMax, double largest, bool newMode);

// Under SCALE_SAME: keeps the base of the mode scene s shows now (its factor
// without the multiplier); nothing for a scene without a mode.
void KeepScaleOf(const def_scene& s);

// The scale in use for the status field, e.g.
// "Scale x2: largest displacement 10 % of size (factor 152.3)".
std::string ScaleText(const def_scene& s);

// The bounding box's diagonal, as the mode-shape animation takes it.
double SceneDiagonal(const def_scene& s);
