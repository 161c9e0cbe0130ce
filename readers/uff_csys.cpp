// Coordinate systems of universal files: datasets 2420 (transformation
// matrices) and 18 (origin, point on +x, point in the +xz plane, in a
// reference system), cartesian, cylindrical and spherical.
#include "readers/uff_csys.h"

#include <cmath>
#include <cstring>

#include "readers/file_reader.h"
#include "readers/numbers.h"
#include "readers/status.h"
#include "readers/uff_progress.h"
#include "readers/uff_text.h"

namespace {

// Angles of cylindrical and spherical systems are read in degrees and multiplied by this before
// std::cos and std::sin.
constexpr double kDegree = 3.14159265358979323846 / 180.0;

// Records with any NaN or infinite value among their n numbers are rejected through this, so no
// non-finite value reaches a frame.
bool Finite(const double* v, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}

double Length(const double v[3]) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

// out must be a separate array from a and b: out[0] is written before a[0] and b[0] are read for
// the later components.
void Cross(const double a[3], const double b[3], double out[3]) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

// The negated test also catches a NaN length; on false, v is left unchanged and the caller drops
// the system.
bool Normalise(double v[3]) {
  const double l = Length(v);
  if (!(l > 0.0) || !std::isfinite(l)) return false;
  for (int i = 0; i < 3; ++i) v[i] /= l;
  return true;
}

// A position in a system's own coordinates as cartesian components along
// its axes.
void Cartesian(int type, const double local[3], double out[3]) {
  // Cylindrical example: r = 2, theta = 90, z = 1 gives about (0, 2, 1), since cos 90° is only
  // near 0 in floating point.
  if (type == 1) {  // r, theta, z
    out[0] = local[0] * std::cos(local[1] * kDegree);
    out[1] = local[0] * std::sin(local[1] * kDegree);
    out[2] = local[2];
  } else if (type == 2) {  // r, theta from +z, phi from +x about z
    const double t = local[1] * kDegree, p = local[2] * kDegree;
    out[0] = local[0] * std::sin(t) * std::cos(p);
    out[1] = local[0] * std::sin(t) * std::sin(p);
    out[2] = local[0] * std::cos(t);
  } else {
    for (int i = 0; i < 3; ++i) out[i] = local[i];
  }
}

// Dataset 18 as read, resolved once every reference system is known.
struct Definition18 {
  UffFrame frame;
  long reference = 0;
  // Origin, a point on +x and a point in the +xz plane, three values each, in the coordinates of
  // the reference system.
  double points[9] = {};
};

}  // namespace

// A linear search; Add keeps labels unique, so at most one frame can match.
const UffFrame* UffFrames::Find(long label) const {
  for (const UffFrame& f : frames_)
    if (f.label == label) return &f;
  return nullptr;
}

void UffFrames::ToGlobal(long label, const double local[3], double global[3]) const {
  const UffFrame* f = Find(label);
  // An unknown label, including a system never defined, leaves the position as given, that is,
  // global.
  if (f == nullptr) {
    for (int i = 0; i < 3; ++i) global[i] = local[i];
    return;
  }
  double c[3];
  Cartesian(f->type, local, c);
  UffRotate(f->axes, c, global);
  for (int i = 0; i < 3; ++i) global[i] += f->origin[i];
}

bool UffFrames::AxesAt(long label, const double at[3], double axes[9]) const {
  static const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // Identity is written first, so a false return still leaves global axes for the node.
  std::memcpy(axes, identity, sizeof identity);
  const UffFrame* f = Find(label);
  if (f == nullptr) return false;
  if (f->type != 1 && f->type != 2) {
    std::memcpy(axes, f->axes, sizeof f->axes);
    return true;
  }
  // The position in the system's cartesian components.
  double d[3] = {at[0] - f->origin[0], at[1] - f->origin[1], at[2] - f->origin[2]};
  double p[3];
  // The projection of the offset on each row of axes, the rows being the system's axis directions
  // in global components.
  for (int i = 0; i < 3; ++i) p[i] = d[0] * f->axes[3 * i] + d[1] * f->axes[3 * i + 1] + d[2] * f->axes[3 * i + 2];
  // Local directions in the system's cartesian components; on the axis
  // (no defined radial direction) the cartesian axes stand in.
  double local[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  // rho is the distance from the system's z axis. Spherical example: p = (0, 3, 4) gives rho = 3,
  // r = 5, and radial direction (0, 0.6, 0.8).
  const double rho = std::sqrt(p[0] * p[0] + p[1] * p[1]);
  if (rho > 0.0) {
    const double c = p[0] / rho, s = p[1] / rho;
    if (f->type == 1) {
      const double l[9] = {c, s, 0, -s, c, 0, 0, 0, 1};
      std::memcpy(local, l, sizeof l);
    } else {
      const double r = Length(p);
      const double ct = p[2] / r, st = rho / r;
      const double l[9] = {st * c, st * s, ct, ct * c, ct * s, -st, -s, c, 0};
      std::memcpy(local, l, sizeof l);
    }
  }
  // Each local direction, one row of three, is turned from the system's components into global
  // ones.
  for (int i = 0; i < 3; ++i) UffRotate(f->axes, local + 3 * i, axes + 3 * i);
  return true;
}

// A label defined again replaces the earlier system, so the last definition in the file wins.
void UffFrames::Add(const UffFrame& f) {
  for (UffFrame& g : frames_) {
    if (g.label == f.label) {
      g = f;
      return;
    }
  }
  frames_.push_back(f);
}

int UffFrames::Read(std::istream& in, char** words) {
  static const long kNumbers[2] = {2420, 18};
  std::vector<Definition18> pending;
  int result = 0;
  int count = 0;
  // Datasets 2420 and 18 are taken in file order until none is left.
  for (;;) {
    const long number = FindNextUffOf(in, kNumbers, 2, words);
    if (number < 0) break;
    bool closed = false;
    if (number == 2420) {
      // Record 1 part label, record 2 part name; then per system: label,
      // type, colour; its name; the four rows of its matrix.
      if (GetWordsInLine(in, count, words) != 0 || IsMinusOne(count, words) ||
          GetWordsInLine(in, count, words) != 0 || IsMinusOne(count, words)) {
        // The two header lines, part label and part name, must be present and must not be the -1
        // delimiter.
        result = 1;
        break;
      }
      for (;;) {
        if (GetWordsInLine(in, count, words) != 0) {
          result = 1;
          break;
        }
        if (IsMinusOne(count, words)) {
          closed = true;
          break;
        }
        long label = 0, type = 0;
        if (count < 2 || !UffWordToLong(words[0], label) || !UffWordToLong(words[1], type)) {
          result = 1;
          break;
        }
        double m[12];
        // The name line is skipped. The 12 values are three axis rows followed by the origin,
        // copied below in that order.
        if (GetWordsInLine(in, count, words) != 0 || ReadUffValues(in, 12, m, words) != 0 || !Finite(m, 12)) {
          result = 1;
          break;
        }
        UffFrame f;
        f.label = label;
        // Any type other than 1 or 2 is treated as cartesian.
        f.type = (type == 1 || type == 2) ? static_cast<int>(type) : 0;
        std::memcpy(f.axes, m, sizeof f.axes);
        std::memcpy(f.origin, m + 9, sizeof f.origin);
        Add(f);
      }
    } else {
      for (;;) {
        if (GetWordsInLine(in, count, words) != 0) {
          result = 1;
          break;
        }
        if (IsMinusOne(count, words)) {
          closed = true;
          break;
        }
        long label = 0, type = 0, reference = 0;
        if (count < 3 || !UffWordToLong(words[0], label) || !UffWordToLong(words[1], type) ||
            !UffWordToLong(words[2], reference)) {
          result = 1;
          break;
        }
        Definition18 d;
        d.frame.label = label;
        d.frame.type = (type == 1 || type == 2) ? static_cast<int>(type) : 0;
        d.reference = reference;
        if (GetWordsInLine(in, count, words) != 0 || ReadUffValues(in, 9, d.points, words) != 0 ||
            !Finite(d.points, 9)) {
          result = 1;
          break;
        }
        pending.push_back(d);
      }
    }
    // A faulty or unterminated dataset ends the scan, and the datasets after it are not read.
    if (!closed) break;
  }

  // Dataset 18 systems are given in reference systems that may themselves be
  // defined later in the file: resolve them in as many rounds as it takes.
  // Systems whose references never resolve (a cycle) or whose points do not
  // span a plane are left out, so their nodes stay in global axes.
  bool progress = true;
  while (!pending.empty() && progress) {
    progress = false;
    for (std::size_t i = 0; i < pending.size();) {
      const Definition18& d = pending[i];
      bool waits = false;
      // A system waits while another pending definition carries its reference label, so parents
      // are placed before children.
      for (const Definition18& other : pending)
        if (&other != &d && other.frame.label == d.reference) waits = true;
      // A system naming itself as reference would wait forever, so it is resolved against whatever
      // frame already has that label, or against global axes.
      if (waits && d.reference != d.frame.label) {
        ++i;
        continue;
      }
      UffFrame f = d.frame;
      double o[3], px[3], pxz[3];
      // An unresolved reference, such as one inside a cycle, leaves the points in global
      // coordinates through ToGlobal's fallback.
      ToGlobal(d.reference, d.points, o);
      ToGlobal(d.reference, d.points + 3, px);
      ToGlobal(d.reference, d.points + 6, pxz);
      double x[3] = {px[0] - o[0], px[1] - o[1], px[2] - o[2]};
      double w[3] = {pxz[0] - o[0], pxz[1] - o[1], pxz[2] - o[2]};
      double z[3], y[3];
      // z is normal to the plane of the three points. Collinear or coincident points fail
      // Normalise, and the system is dropped, though still erased.
      Cross(x, w, z);
      if (Normalise(x) && Normalise(z)) {
        // x and z are unit and perpendicular, so y is unit as well and the axes are right-handed.
        Cross(z, x, y);
        for (int j = 0; j < 3; ++j) {
          f.axes[j] = x[j];
          f.axes[3 + j] = y[j];
          f.axes[6 + j] = z[j];
          f.origin[j] = o[j];
        }
        Add(f);
      }
      // i is not advanced, because the next definition moves into slot i.
      pending.erase(pending.begin() + static_cast<long>(i));
      progress = true;
    }
  }
  return result;
}

int ReadUffFrames(const char* path, char** words, UffFrames& frames) {
  InFile in(path);
  if (!in.is_open()) return UFF_GEOMETRY_UNREADABLE;
  // Read's status is not checked here: systems read before a faulty record are kept, and only a
  // file that cannot be opened fails.
  frames.Read(in, words);
  return UFF_OK;
}

int ApplyUffFrames(def_modal& s, const UffFrames& frames, const UffNodeSystems& systems, double*& dispAxes) {
  if (frames.Empty()) return UFF_OK;
  for (int i = 0; i < s.nbrNodes; ++i) {
    if (frames.Find(systems.def[i]) == nullptr) continue;
    double g[3];
    frames.ToGlobal(systems.def[i], s.refPos + 3 * i, g);
    for (int a = 0; a < 3; ++a) {
      // A coordinate rejected by FitsInFloat makes the geometry corrupted (7), with nodes before
      // it already converted.
      if (!FitsInFloat(g[a])) return UFF_BLOCK15_CORRUPTED;
      s.refPos[3 * i + a] = g[a];
    }
    s.nodes[i].x = g[0];
    s.nodes[i].y = g[1];
    s.nodes[i].z = g[2];
  }
  // The positions above must be global before AxesAt subtracts each system's origin from them.
  bool any = false;
  for (int i = 0; i < s.nbrNodes && !any; ++i) any = frames.Find(systems.disp[i]) != nullptr;
  if (any) {
    // The array is allocated only when some node's displacement system is defined. Every node then
    // gets a row of axes, identity where its system is unknown.
    dispAxes = new double[9 * static_cast<std::size_t>(s.nbrNodes)];
    for (int i = 0; i < s.nbrNodes; ++i) frames.AxesAt(systems.disp[i], s.refPos + 3 * i, dispAxes + 9 * i);
  }
  // The box is recomputed because node positions have moved to global coordinates.
  SetUffBoundingBox(s);
  UffOut() << "Number of coordinate systems:" << frames.Count() << '\n';
  return UFF_OK;
}

void UffToGlobalDisplacement(const double* dispAxes, int node, double v[3]) {
  // Null means displacements are already in global axes. The temporary g keeps UffRotate's input
  // and output apart.
  if (dispAxes == nullptr) return;
  double g[3];
  UffRotate(dispAxes + 9 * static_cast<std::size_t>(node), v, g);
  for (int a = 0; a < 3; ++a) v[a] = g[a];
}
