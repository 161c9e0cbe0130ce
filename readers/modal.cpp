// Mode-shape animation shared by every modal scene (mode-file and universal-file
// scenes): the shape of one image, LoadImage and Next.
#include "readers/modal.h"

#include <cmath>

#include "scene/anime.h"
#include "scene/deformation.h"
#include "scene/shape.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

bool HasMode(const def_scene& s, const double* refPos, const double* realPos,
             const double* imagPos) {
  return s.nbrImages != 0 && s.nodes != nullptr && s.nbrNodes > 0 && refPos != nullptr &&
         realPos != nullptr && imagPos != nullptr;
}

// Writes the shape at phase theta and records it as the scene's modal
// motion and shape; newMode: the mode's data may differ from the last shape
// written.
void WriteShapeAt(def_scene& s, const double* refPos, const double* realPos,
                  const double* imagPos, double ampMax, double theta, bool newMode) {
  const double d = SceneDiagonal(s);
  const double c = std::cos(theta);
  const double sn = std::sin(theta);
  def_shape& sh = s.shape;
  const bool shapeChanged = newMode || sh.refPos != refPos || sh.realPos != realPos || sh.imagPos != imagPos ||
                            !sh.maxKnown;
  if (shapeChanged) {
    CycleMaxima(s.nbrNodes, refPos, realPos, imagPos, sh.maxDisplacement);
    sh.maxKnown = 1;
    sh.refPos = refPos;
    sh.realPos = realPos;
    sh.imagPos = imagPos;
    ++sh.serial;
  }
  const double multiplier = SCALE_MULTIPLIER;
  const double base = DeformationBase(true, d, ampMax, sh.maxDisplacement[0], newMode);
  double factor = 0.05 * d / ampMax * multiplier;
  if (SCALE_KIND == SCALE_AUTO || (SCALE_KIND == SCALE_SAME && base == 0.05 * d / ampMax)) {
    for (int i = 0; i < s.nbrNodes; ++i) {
      double* axes[3] = {&s.nodes[i].x, &s.nodes[i].y, &s.nodes[i].z};
      for (int a = 0; a < 3; ++a) {
        const long j = 3L * i + a;
        const double ref = refPos[j];
        const double t1 = ((realPos[j] - ref) * 0.05) * d;
        const double t2 = ((imagPos[j] - ref) * 0.05) * d;
        // The multiplier (1 by default) applied last leaves the default shape as it was.
        *axes[a] = (ref + c * t1 / ampMax * multiplier) + sn * t2 / ampMax * multiplier;
      }
    }
  } else {
    factor = base * multiplier;
    const double fc = factor * c, fs = factor * sn;
    for (int i = 0; i < s.nbrNodes; ++i) {
      double* axes[3] = {&s.nodes[i].x, &s.nodes[i].y, &s.nodes[i].z};
      for (int a = 0; a < 3; ++a) {
        const long j = 3L * i + a;
        const double ref = refPos[j];
        *axes[a] = ref + fc * (realPos[j] - ref) + fs * (imagPos[j] - ref);
      }
    }
  }
  sh.cosT = c;
  sh.sinT = sn;
  sh.factor = factor;
  def_modal_motion& m = s.modalMotion;
  if (newMode || m.refPos != refPos || m.realPos != realPos || m.imagPos != imagPos) ++m.modeSerial;
  m.refPos = refPos;
  m.realPos = realPos;
  m.imagPos = imagPos;
  m.factor = factor;
  m.cosT = c;
  m.sinT = sn;
  m.valid = std::isfinite(m.factor) ? 1 : 0;
}

// The shape of image k: the phase 2*pi*k/nbrImages.
void WriteShape(def_scene& s, const double* refPos, const double* realPos,
                const double* imagPos, double ampMax, int k, bool newMode) {
  if (!HasMode(s, refPos, realPos, imagPos)) return;
  WriteShapeAt(s, refPos, realPos, imagPos, ampMax, (2.0 * k) * kPi / s.nbrImages, newMode);
}

}  // namespace

void ModalShape(def_scene& s, const double* refPos, const double* realPos,
                const double* imagPos, double ampMax, int k) {
  // Called when a mode has been loaded: its data are new.
  WriteShape(s, refPos, realPos, imagPos, ampMax, k, true);
}

void ModalShapeAtPhase(def_scene& s, const double* refPos, const double* realPos,
                       const double* imagPos, double ampMax, double theta, bool newData) {
  if (s.nodes == nullptr || s.nbrNodes <= 0 || refPos == nullptr || realPos == nullptr || imagPos == nullptr) return;
  WriteShapeAt(s, refPos, realPos, imagPos, ampMax, theta, newData);
}

void ModalLoadImage(def_scene& s, const double* refPos, const double* realPos,
                    const double* imagPos, double ampMax, int k) {
  if (!HasMode(s, refPos, realPos, imagPos)) return;
  s.curImage = k % s.nbrImages;
  WriteShape(s, refPos, realPos, imagPos, ampMax, s.curImage, false);
}

void ModalNext(def_scene& s, const double* refPos, const double* realPos,
               const double* imagPos, double ampMax) {
  if (!HasMode(s, refPos, realPos, imagPos)) return;
  // The phase counter grows while the animation loops; past its limit it is
  // brought back by whole periods (the same shape), by the animation's rule.
  s.curImage = FoldImageCounter(static_cast<long long>(s.curImage) + 1, s.nbrImages);
  WriteShape(s, refPos, realPos, imagPos, ampMax, s.curImage, false);
}

bool ModeShapesFinite(const def_scene& s, const double* refPos, const double* realPos,
                      const double* imagPos, double ampMax) {
  if (s.nodes == nullptr || refPos == nullptr || realPos == nullptr || imagPos == nullptr) return true;
  // The diagonal as the shape takes it: differences in double precision.
  const double dx = static_cast<double>(s.xMax) - static_cast<double>(s.xMin);
  const double dy = static_cast<double>(s.yMax) - static_cast<double>(s.yMin);
  const double dz = static_cast<double>(s.zMax) - static_cast<double>(s.zMin);
  const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
  if (!std::isfinite(d) || !std::isfinite(ampMax) || !(ampMax > 0.0)) return false;
  for (long j = 0; j < 3L * s.nbrNodes; ++j) {
    const double ref = refPos[j];
    const double t1 = ((realPos[j] - ref) * 0.05) * d;
    const double t2 = ((imagPos[j] - ref) * 0.05) * d;
    // |cos| and |sin| are at most 1 and every step rounds monotonically, so
    // this sum bounds the coordinate of every image.
    const double bound = std::fabs(ref) + std::fabs(t1) / ampMax + std::fabs(t2) / ampMax;
    if (!std::isfinite(t1) || !std::isfinite(t2) || !std::isfinite(bound)) return false;
  }
  return true;
}

def_modal::def_modal() : fileName{} {}

def_modal::~def_modal() {
  delete[] refPos;
  delete[] realPos;
  delete[] imagPos;
}

void def_modal::LoadImage(int k) { ModalLoadImage(*this, refPos, realPos, imagPos, ampMax, k); }

void def_modal::Next() { ModalNext(*this, refPos, realPos, imagPos, ampMax); }

void def_modal::ApplyScale() {
  if (!HasMode(*this, refPos, realPos, imagPos)) return;
  // The same image again: the counter stays where playing left it.
  WriteShape(*this, refPos, realPos, imagPos, ampMax, curImage, false);
}

double ModalPhaseCollinearity(int nodes, const double* refPos, const double* realPos, const double* imagPos) {
  if (nodes <= 0 || refPos == nullptr || realPos == nullptr || imagPos == nullptr) return 1.0;
  double sxx = 0.0, syy = 0.0, sxy = 0.0;
  for (long j = 0; j < 3L * nodes; ++j) {
    const double r = realPos[j] - refPos[j], i = imagPos[j] - refPos[j];
    sxx += r * r;
    syy += i * i;
    sxy += r * i;
  }
  const double sum = sxx + syy;
  if (!(sum > 0.0) || !std::isfinite(sum)) return 1.0;
  const double mpc = ((sxx - syy) * (sxx - syy) + 4.0 * sxy * sxy) / (sum * sum);
  return mpc < 0.0 ? 0.0 : (mpc > 1.0 ? 1.0 : mpc);
}

double ModalPhaseCollinearity(const def_modal& m) {
  if (m.nbrImages == 0) return 1.0;
  return ModalPhaseCollinearity(m.nbrNodes, m.refPos, m.realPos, m.imagPos);
}

void def_modal::ShowReference() {
  if (nodes != nullptr && refPos != nullptr && realPos != nullptr && imagPos != nullptr) {
    const long values = 3L * nbrNodes;
    for (long j = 0; j < values; ++j) realPos[j] = imagPos[j] = refPos[j];
    for (int i = 0; i < nbrNodes; ++i) {
      nodes[i].x = refPos[3L * i];
      nodes[i].y = refPos[3L * i + 1];
      nodes[i].z = refPos[3L * i + 2];
    }
  }
  nbrImages = 0;
  // No mode to colour or scale by: the reference shape as it stands.
  shape.maxKnown = 0;
  shape.factor = 1.0;
  ++shape.serial;
}

void def_modal::ClearMode() {
  modeValue1 = modeValue2 = frequency = damping = 0.0f;
  ShowReference();
}
