// The deformation's scale: its settings, the base of each kind, the steps of
// the multiplier and the text the status field shows.
#include "scene/deformation.h"

#include <cmath>
#include <cstdio>

#include "scene/scene.h"

// These settings are read by DeformationBase and ScaleText. KeepScaleOf and DeformationBase both
// write SCALE_SAME_BASE.
int SCALE_KIND = SCALE_AUTO;
double SCALE_MULTIPLIER = 1.0;
double SCALE_PERCENT_OF_SIZE = 5.0;
// Zero means no base has been kept yet. Usable rejects it, so under SCALE_SAME the next new mode's
// automatic base is taken.
double SCALE_SAME_BASE = 0.0;

namespace {

const double kSteps[] = {0.1, 0.2, 0.5, 1.0, 2.0, 5.0, 10.0, 20.0, 50.0, 100.0};
constexpr int kStepCount = sizeof kSteps / sizeof kSteps[0];

// Rejects zero, negatives, NaN and infinities, so no division below runs by zero or yields a
// non-finite scale.
bool Usable(double v) { return std::isfinite(v) && v > 0.0; }

}  // namespace

double NextScaleStep(double multiplier, int direction) {
  // A NaN or infinite multiplier restarts at 1.
  if (!std::isfinite(multiplier)) return 1.0;
  if (direction > 0) {
    for (int i = 0; i < kStepCount; ++i)
      if (kSteps[i] > multiplier * (1.0 + 1e-9)) return kSteps[i];
    // Past the last step, a multiplier below 100 is raised to 100; one above 100 is kept.
    return multiplier < SCALE_MAX_MULTIPLIER ? SCALE_MAX_MULTIPLIER : multiplier;
  }
  if (direction < 0) {
    for (int i = kStepCount - 1; i >= 0; --i)
      if (kSteps[i] < multiplier * (1.0 - 1e-9)) return kSteps[i];
    return multiplier > SCALE_MIN_MULTIPLIER ? SCALE_MIN_MULTIPLIER : multiplier;
  }
  return multiplier;
}

double SceneDiagonal(const def_scene& s) {
  // Differences in double precision: in single precision a box spanning the
  // whole float range would have an infinite diagonal.
  const double dx = static_cast<double>(s.xMax) - static_cast<double>(s.xMin);
  const double dy = static_cast<double>(s.yMax) - static_cast<double>(s.yMin);
  const double dz = static_cast<double>(s.zMax) - static_cast<double>(s.zMin);
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double DeformationBase(bool modal, double diagonal, double ampMax, double largest, bool newMode) {
  // For example, a diagonal of 10 and an ampMax of 0.01 give 0.05 * 10 / 0.01 = 50.
  const double automatic = modal ? 0.05 * diagonal / ampMax : 1.0;
  switch (SCALE_KIND) {
    case SCALE_PERCENT:
      if (Usable(largest) && Usable(diagonal)) return SCALE_PERCENT_OF_SIZE / 100.0 * diagonal / largest;
      return automatic;
    case SCALE_SAME:
      if (!modal) return automatic;
      // The automatic base is kept only for a new mode, and only while none is kept.
      if (!Usable(SCALE_SAME_BASE) && newMode && Usable(automatic)) SCALE_SAME_BASE = automatic;
      return Usable(SCALE_SAME_BASE) ? SCALE_SAME_BASE : automatic;
    case SCALE_TRUE: return 1.0;
    default: return automatic;
  }
}

void KeepScaleOf(const def_scene& s) {
  if (s.shape.realPos == nullptr || !Usable(s.shape.factor) || !Usable(SCALE_MULTIPLIER)) return;
  // The multiplier is divided out, so a later change of multiplier does not change the kept base.
  SCALE_SAME_BASE = s.shape.factor / SCALE_MULTIPLIER;
}

std::string ScaleText(const def_scene& s) {
  const char* kind = "auto";
  switch (SCALE_KIND) {
    case SCALE_PERCENT: kind = "percent of size"; break;
    case SCALE_SAME: kind = s.shape.realPos != nullptr ? "same for every mode" : "auto"; break;
    case SCALE_TRUE: kind = "true scale"; break;
    default: kind = s.shape.realPos != nullptr ? "auto" : "true scale"; break;
  }
  char text[200];
  const double k = s.shape.factor;
  const double largest = s.shape.maxKnown ? s.shape.maxDisplacement[0] : 0.0;
  const double d = SceneDiagonal(s);
  if (s.shape.refPos == nullptr) {
    std::snprintf(text, sizeof text, "Scale: no displacement");
  } else if (Usable(largest) && Usable(d) && std::isfinite(k)) {
    // For example, factor 2, largest 0.5 and diagonal 20 give 100 * 2 * 0.5 / 20 = 5 %.
    std::snprintf(text, sizeof text, "Scale x%g (%s): largest displacement %.3g %% of size, factor %.4g",
                  SCALE_MULTIPLIER, kind, 100.0 * k * largest / d, k);
  } else {
    std::snprintf(text, sizeof text, "Scale x%g (%s), factor %.4g", SCALE_MULTIPLIER, kind, k);
  }
  return text;
}
