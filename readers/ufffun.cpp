// Scene of functions at the nodes of a universal geometry: opening, the
// shape at a line, the sweep, time records and static results as images
// (see ufffun.h).
#include "readers/ufffun.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "readers/status.h"
#include "readers/uff.h"
#include "readers/uff_progress.h"
#include "readers/uff_text.h"
#include "scene/anime.h"
#include "scene/deformation.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Images of one period of a shape, as for modes.
constexpr int kPeriod = 50;
// A sweep holds at most this many images.
constexpr long long kSweepLimit = 10000000;

// The largest |d| and |dx|, |dy|, |dz| of the real parts of a shape (3 a node).
void RealMaxima(const std::vector<std::complex<double>>& u, double out[4]) {
  for (std::size_t j = 0; j + 2 < u.size(); j += 3) {
    const double x = u[j].real(), y = u[j + 1].real(), z = u[j + 2].real();
    out[0] = std::max(out[0], std::sqrt(x * x + y * y + z * z));
    out[1] = std::max(out[1], std::fabs(x));
    out[2] = std::max(out[2], std::fabs(y));
    out[3] = std::max(out[3], std::fabs(z));
  }
}

int KindIndex(UffFunctionKind kind) {
  return kind == UffFunctionKind::Frequency ? 0 : kind == UffFunctionKind::Time ? 1 : 2;
}

// What a set's functions are, by its first function.
const UffFunction* FirstOf(const UffFunctionFile& file, const ResponseSet& set) {
  if (set.channels.empty()) return nullptr;
  const int i = set.channels[0].function;
  return i >= 0 && static_cast<std::size_t>(i) < file.functions.size() ? &file.functions[static_cast<std::size_t>(i)]
                                                                       : nullptr;
}

// The short name of a set's functions, singular and plural.
void NamesOf(const UffFunction* f, UffFunctionKind kind, const char*& one, const char*& many) {
  one = "Function", many = "functions";
  if (kind == UffFunctionKind::Time) {
    one = "Time";
    many = f != nullptr && f->dataset == 2414 ? "transient results" : "time records";
  } else if (kind == UffFunctionKind::Static) {
    one = "Static", many = "static results";
  } else if (f != nullptr && f->dataset == 2414) {
    one = "Response", many = "frequency responses";
  } else if (f != nullptr) {
    switch (f->type) {
      case UFF_FN_FRF: one = "FRF", many = "FRFs"; break;
      case UFF_FN_TRANSMISSIBILITY: one = "Transmissibility", many = "transmissibilities"; break;
      default: one = "Spectrum", many = "spectra"; break;
    }
  }
}

}  // namespace

def_ufffun::def_ufffun(const char* geometryPath, const char* functionPath, int& status) {
  try {
    status = UFF_NO_MEMORY;
    WordTable table;
    if (table.words != nullptr) status = ReadUffGeometry(*this, geometryPath, table.words, lastOfName, dispAxes);
    if (status == UFF_OK) {
      geometryInfo = ReadUffFileInfo(geometryPath);
      // A path that does not fit is not cut short (that could name another
      // file): it is treated as a file that cannot be read.
      if (functionPath != nullptr && strnlen(functionPath, PATH_MAX) < PATH_MAX) {
        fullName = functionPath;
        std::snprintf(fileName, sizeof fileName, "%s", functionPath);
      }
      const int read = fullName.empty() ? UFF_FUNCTIONS_UNREADABLE : ReadUffFunctions(fullName.c_str(), functions);
      if (read == UFF_FUNCTIONS_NO_MEMORY) {
        status = UFF_NO_MEMORY;
      } else if (read != UFF_FUNCTIONS_READ) {
        status = FUN_FILE_UNREADABLE;
      } else {
        bool shown = false;
        for (const UffFunction& f : functions.functions) shown = shown || f.Kind() != UffFunctionKind::Unused;
        UffProgress& out = UffOut();
        for (UffFunctionKind kind : {UffFunctionKind::Frequency, UffFunctionKind::Time, UffFunctionKind::Static}) {
          ResponseSet& set = SetOf(kind);
          BuildResponseSet(*this, lastOfName, dispAxes, functions, kind, set);
          if (set.Empty()) continue;
          out << SetText(kind).c_str() << '\n';
          if (set.offGeometry + set.notTranslation + set.otherFixed + set.repeated > 0)
            out << "Left out: " << set.offGeometry << " off the geometry, " << set.notTranslation
                << " rotations or scalars, " << set.otherFixed << " of another reference, " << set.repeated
                << " repeated\n";
        }
        if (!shown) {
          status = FUN_NOTHING_TO_SHOW;
        } else if (frequency_.Empty() && time_.Empty() && static_.Empty()) {
          status = FUN_NO_MATCH;
        } else {
          status = FUN_OK;
          if (!frequency_.Empty()) {
            sum_ = SumOfMagnitudes(frequency_, false);
            peaks_ = FindSpectrumPeaks(frequency_.lines, sum_);
            ShowLine(peaks_.empty() ? 0 : peaks_[0].line);
          } else if (!time_.Empty()) {
            ShowRecord();
          } else {
            ShowStatic(0);
          }
        }
      }
    }
  } catch (const std::bad_alloc&) {
    status = UFF_NO_MEMORY;
  }
  status_ = status;
  UffOut().Flush();
}

def_ufffun::~def_ufffun() { delete[] dispAxes; }

const ResponseSet& def_ufffun::Set(UffFunctionKind kind) const {
  return kind == UffFunctionKind::Time ? time_ : kind == UffFunctionKind::Static ? static_ : frequency_;
}

ResponseSet& def_ufffun::SetOf(UffFunctionKind kind) {
  return kind == UffFunctionKind::Time ? time_ : kind == UffFunctionKind::Static ? static_ : frequency_;
}

std::string def_ufffun::SetText(UffFunctionKind kind) const {
  const ResponseSet& set = Set(kind);
  if (set.Empty()) return std::string();
  const char *one, *many;
  NamesOf(FirstOf(functions, set), kind, one, many);
  int measured = 0;
  for (char m : set.measured) measured += m != 0;
  char text[256];
  int n = std::snprintf(text, sizeof text, "%d %s at %d nodes", static_cast<int>(set.channels.size()), many, measured);
  const bool fixedEnd = !set.fixed.node.empty() && set.fixed.node != "0" && set.fixed.direction != 0;
  if (kind == UffFunctionKind::Frequency || fixedEnd) {
    n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), ", %s",
                       set.roving == Roving::References ? "roving hammer" : "roving responses");
    if (fixedEnd)
      n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), ", %s %s",
                         set.roving == Roving::References ? "response" : "reference", set.fixed.Text().c_str());
  }
  const double first = set.lines.front(), last = set.lines.back();
  if (kind == UffFunctionKind::Static)
    std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), ", %d load cases", set.LineCount());
  else
    std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), ", %d %s %g - %g %s", set.LineCount(),
                  kind == UffFunctionKind::Time ? "samples" : "lines", first, last,
                  kind == UffFunctionKind::Time ? "s" : "Hz");
  return text;
}

double def_ufffun::LineFrequency(int k) const {
  if (k < 0 || k >= frequency_.LineCount()) return 0.0;
  return frequency_.lines[static_cast<std::size_t>(k)];
}

const FillPlan* def_ufffun::PlanFor(const ResponseSet& set) {
  const int i = KindIndex(set.kind);
  if (!planned_[i]) {
    fillPlans_[i] = PlanFill(*this, refPos, set.measured);
    planned_[i] = true;
  }
  return &fillPlans_[i];
}

double def_ufffun::MakeShape(const ResponseSet& set, int line) {
  const bool displacement = asDisplacement_ && set.kind == UffFunctionKind::Frequency;
  ShapeAtLine(set, line, displacement, nbrNodes, shape_);
  if (fill_) ApplyFill(*PlanFor(set), shape_);
  double largest = 0.0;
  for (const std::complex<double>& v : shape_) largest = std::max({largest, std::fabs(v.real()), std::fabs(v.imag())});
  return std::isfinite(largest) ? largest : 0.0;
}

void def_ufffun::SetPositions() {
  const std::size_t values = 3 * static_cast<std::size_t>(nbrNodes);
  for (std::size_t j = 0; j < values; ++j) {
    realPos[j] = refPos[j] + shape_[j].real();
    imagPos[j] = refPos[j] + shape_[j].imag();
  }
}

void def_ufffun::SetMotionShape(const double largest[4]) {
  // A displacement that is not a mode: the drawing and the legend take it
  // from the positions, over the reference shape, by the factor.
  shape.refPos = refPos;
  shape.realPos = shape.imagPos = nullptr;
  shape.cosT = 1.0;
  shape.sinT = 0.0;
  for (int k = 0; k < 4; ++k) shape.maxDisplacement[k] = largest[k];
  shape.maxKnown = 1;
  ++shape.serial;
  modalMotion.valid = 0;
}

double def_ufffun::MotionFactor(bool newShape) {
  // Scaled as a mode is (its largest component at 5 % of the diagonal by default).
  const double base = DeformationBase(true, SceneDiagonal(*this), ampMax, shape.maxDisplacement[0], newShape);
  const double k = base * SCALE_MULTIPLIER;
  shape.factor = std::isfinite(k) && k > 0.0 ? k : 0.0;
  return shape.factor;
}

void def_ufffun::Rest() {
  ShowReference();
  view_ = FunctionView::Rest;
  curImage = 0;
  modalMotion.valid = 0;
}

int def_ufffun::ShowLine(int k) {
  if (k < 0 || k >= frequency_.LineCount() || nodes == nullptr) {
    Rest();
    return MODE_NOT_FOUND;
  }
  view_ = FunctionView::Line;
  line_ = k;
  const double largest = MakeShape(frequency_, k);
  SetPositions();
  ampMax = largest > 0.0 ? largest : 1.0;
  frequency = static_cast<float>(LineFrequency(k));
  damping = 0.0f;
  for (const SpectrumPeak& p : peaks_)
    if (p.line == k) damping = static_cast<float>(p.damping);
  curImage = 0;
  nbrImages = kPeriod;
  ModalShape(*this, refPos, realPos, imagPos, ampMax, 0);
  return MODE_LOADED;
}

void def_ufffun::SetAsDisplacement(bool on) {
  if (on == asDisplacement_) return;
  asDisplacement_ = on;
  if (!frequency_.Empty()) {
    sum_ = SumOfMagnitudes(frequency_, on);
    peaks_ = FindSpectrumPeaks(frequency_.lines, sum_);
  }
  const int image = curImage;
  if (view_ == FunctionView::Line) {
    ShowLine(line_);
    LoadImage(image);
  } else if (view_ == FunctionView::Sweep) {
    StartSweep(sweepFrom_, sweepTo_, sweepPer_);
    LoadImage(image);
  }
  UffOut().Flush();
}

int def_ufffun::StartSweep(int fromLine, int toLine, int imagesPerLine) {
  const int count = frequency_.LineCount();
  if (count == 0 || imagesPerLine < 1 || nodes == nullptr) {
    Rest();
    return MODE_NOT_FOUND;
  }
  fromLine = std::clamp(fromLine, 0, count - 1);
  toLine = std::clamp(toLine, 0, count - 1);
  const long long lines = std::abs(static_cast<long long>(toLine) - fromLine) + 1;
  long long per = imagesPerLine;
  if (lines * per > kSweepLimit) per = std::max(1LL, kSweepLimit / lines);
  sweepFrom_ = fromLine;
  sweepTo_ = toLine;
  sweepPer_ = static_cast<int>(per);
  // One scale for the whole sweep: the largest component over its lines.
  double largest = 0.0;
  const int step = toLine >= fromLine ? 1 : -1;
  for (int k = fromLine;; k += step) {
    largest = std::max(largest, MakeShape(frequency_, k));
    if (k == toLine) break;
  }
  sweepScale_ = largest > 0.0 ? largest : 1.0;
  ampMax = sweepScale_;
  view_ = FunctionView::Sweep;
  nbrImages = static_cast<int>(lines * per);
  curImage = 0;
  sweepLine_ = -1;
  damping = 0.0f;
  ShowAt(0);
  return MODE_LOADED;
}

std::vector<int> def_ufffun::SweepLines() const {
  std::vector<int> lines;
  if (view_ != FunctionView::Sweep) return lines;
  const int step = sweepTo_ >= sweepFrom_ ? 1 : -1;
  for (int k = sweepFrom_;; k += step) {
    lines.push_back(k);
    if (k == sweepTo_) break;
  }
  return lines;
}

int def_ufffun::LineOfImage(int n) const {
  if (view_ != FunctionView::Sweep) return line_;
  const int count = std::abs(sweepTo_ - sweepFrom_) + 1;
  const int index = n <= 1 ? 0 : std::min((n - 1) / sweepPer_, count - 1);
  return sweepFrom_ + (sweepTo_ >= sweepFrom_ ? index : -index);
}

int def_ufffun::ShowRecord() {
  if (time_.Empty() || nodes == nullptr) {
    Rest();
    return MODE_NOT_FOUND;
  }
  ShowReference();
  double largest = 0.0, maxima[4] = {0.0, 0.0, 0.0, 0.0};
  for (int k = 0; k < time_.LineCount(); ++k) {
    largest = std::max(largest, MakeShape(time_, k));
    RealMaxima(shape_, maxima);
  }
  ampMax = largest > 0.0 ? largest : 1.0;
  SetMotionShape(maxima);
  MotionFactor(true);
  view_ = FunctionView::Record;
  frequency = damping = 0.0f;
  nbrImages = time_.LineCount();
  curImage = 0;
  return MODE_LOADED;
}

double def_ufffun::TimeOfImage(int n) const {
  if (time_.lines.empty()) return 0.0;
  const int k = std::clamp(n - 1, 0, time_.LineCount() - 1);
  return time_.lines[static_cast<std::size_t>(k)];
}

double def_ufffun::TimeStep() const { return time_.LineCount() >= 2 ? time_.lines[1] - time_.lines[0] : 0.0; }

int def_ufffun::ShowStatic(int k) {
  if (k < 0 || k >= static_.LineCount() || nodes == nullptr) {
    Rest();
    return MODE_NOT_FOUND;
  }
  view_ = FunctionView::Static;
  staticCase_ = k;
  const double largest = MakeShape(static_, k);
  for (std::complex<double>& v : shape_) v = v.real();
  SetPositions();
  ampMax = largest > 0.0 ? largest : 1.0;
  double maxima[4] = {0.0, 0.0, 0.0, 0.0};
  RealMaxima(shape_, maxima);
  SetMotionShape(maxima);
  MotionFactor(true);
  frequency = damping = 0.0f;
  nbrImages = kPeriod;
  curImage = 0;
  ShowAt(0);
  return MODE_LOADED;
}

void def_ufffun::SetFill(bool on) {
  if (on == fill_) return;
  fill_ = on;
  const int image = curImage;
  switch (view_) {
    case FunctionView::Line: ShowLine(line_); break;
    case FunctionView::Sweep: StartSweep(sweepFrom_, sweepTo_, sweepPer_); break;
    case FunctionView::Record: ShowRecord(); break;
    case FunctionView::Static: ShowStatic(staticCase_); break;
    case FunctionView::Rest: return;
  }
  LoadImage(image);
  UffOut().Flush();
}

int def_ufffun::FilledNodes() const {
  const ResponseSet* set = view_ == FunctionView::Record ? &time_ : view_ == FunctionView::Static ? &static_ : &frequency_;
  const int i = KindIndex(set->kind);
  if (!fill_ || !planned_[i]) return 0;
  return fillPlans_[i].Filled();
}

void def_ufffun::ShowAt(int k) {
  switch (view_) {
    case FunctionView::Rest:
    case FunctionView::Line:
      return;
    case FunctionView::Static: {
      // From the geometry (image 0) to the deflected shape (half a period)
      // and back.
      const double w = (1.0 - std::cos((2.0 * k) * kPi / kPeriod)) / 2.0;
      const double factor = MotionFactor(false) * w;
      for (int i = 0; i < nbrNodes; ++i) {
        double* axes[3] = {&nodes[i].x, &nodes[i].y, &nodes[i].z};
        for (int a = 0; a < 3; ++a) {
          const std::size_t j = 3 * static_cast<std::size_t>(i) + a;
          *axes[a] = refPos[j] + (realPos[j] - refPos[j]) * factor;
        }
      }
      modalMotion.valid = 0;
      return;
    }
    case FunctionView::Sweep: {
      const int line = LineOfImage(k);
      const bool newLine = line != sweepLine_;
      if (newLine) {
        MakeShape(frequency_, line);
        SetPositions();
        sweepLine_ = line;
        frequency = static_cast<float>(LineFrequency(line));
      }
      line_ = line;
      ModalShapeAtPhase(*this, refPos, realPos, imagPos, ampMax, (2.0 * (k % kPeriod)) * kPi / kPeriod, newLine);
      return;
    }
    case FunctionView::Record: {
      if (k < 1) {
        for (int i = 0; i < nbrNodes; ++i) {
          nodes[i].x = refPos[3 * i];
          nodes[i].y = refPos[3 * i + 1];
          nodes[i].z = refPos[3 * i + 2];
        }
      } else {
        MakeShape(time_, k - 1);
        const double factor = MotionFactor(false);
        for (int i = 0; i < nbrNodes; ++i) {
          const std::size_t j = 3 * static_cast<std::size_t>(i);
          nodes[i].x = refPos[j] + factor * shape_[j].real();
          nodes[i].y = refPos[j + 1] + factor * shape_[j + 1].real();
          nodes[i].z = refPos[j + 2] + factor * shape_[j + 2].real();
        }
      }
      modalMotion.valid = 0;
      return;
    }
  }
}

void def_ufffun::ApplyScale() {
  switch (view_) {
    case FunctionView::Rest: return;
    case FunctionView::Line: def_modal::ApplyScale(); return;
    default: ShowAt(curImage); return;
  }
}

void def_ufffun::LoadImage(int k) {
  if (nbrImages == 0) return;
  switch (view_) {
    case FunctionView::Rest: return;
    case FunctionView::Line: def_modal::LoadImage(k); return;
    case FunctionView::Static:
      curImage = k % nbrImages;
      ShowAt(curImage);
      return;
    case FunctionView::Sweep:
    case FunctionView::Record:
      curImage = std::clamp(k, 1, nbrImages);
      ShowAt(curImage);
      return;
  }
}

void def_ufffun::Next() {
  if (nbrImages == 0) return;
  switch (view_) {
    case FunctionView::Rest: return;
    case FunctionView::Line: def_modal::Next(); return;
    case FunctionView::Static:
      curImage = FoldImageCounter(static_cast<long long>(curImage) + 1, nbrImages);
      ShowAt(curImage);
      return;
    case FunctionView::Sweep:
    case FunctionView::Record:
      curImage = curImage < nbrImages ? curImage + 1 : 1;
      ShowAt(curImage);
      return;
  }
}

int def_ufffun::LoadMode(int n) {
  int result = MODE_NOT_FOUND;
  if (!frequency_.Empty()) {
    if (n >= 1 && static_cast<std::size_t>(n) <= peaks_.size()) result = ShowLine(peaks_[static_cast<std::size_t>(n - 1)].line);
  } else if (!static_.Empty()) {
    if (n >= 1 && n <= static_.LineCount()) result = ShowStatic(n - 1);
  }
  if (result != MODE_LOADED) Rest();
  UffOut().Flush();
  return result;
}

std::vector<ModeSummary> def_ufffun::ListModes() const {
  std::vector<ModeSummary> modes;
  if (!frequency_.Empty()) {
    for (std::size_t i = 0; i < peaks_.size(); ++i) {
      ModeSummary m;
      m.number = static_cast<int>(i) + 1;
      m.frequency = static_cast<float>(peaks_[i].frequency);
      m.damping = static_cast<float>(peaks_[i].damping);
      m.complex = true;
      modes.push_back(m);
    }
  } else {
    for (int i = 0; i < static_.LineCount(); ++i) {
      ModeSummary m;
      m.number = i + 1;
      modes.push_back(m);
    }
  }
  return modes;
}

std::string def_ufffun::StatusText() const {
  char text[160];
  const char *one, *many;
  switch (view_) {
    case FunctionView::Line:
    case FunctionView::Sweep:
      NamesOf(FirstOf(functions, frequency_), UffFunctionKind::Frequency, one, many);
      std::snprintf(text, sizeof text, "%s - Freq(Hz)=%9.4f Line=%5d/%d", view_ == FunctionView::Sweep ? "Sweep" : one,
                    LineFrequency(line_), line_, LineCount());
      return text;
    case FunctionView::Record:
      std::snprintf(text, sizeof text, "Time - Number of images=%4d", nbrImages);
      return text;
    case FunctionView::Static:
      std::snprintf(text, sizeof text, "Static - Load case %d/%d", staticCase_ + 1, static_.LineCount());
      return text;
    case FunctionView::Rest: break;
  }
  if (status_ == FUN_NOTHING_TO_SHOW) return "Functions - Geometry only, no function";
  if (status_ == FUN_FILE_UNREADABLE || status_ == FUN_NO_MATCH) return "Functions - No function";
  return "Functions - None shown";
}

std::string def_ufffun::InfoText() const {
  char text[160];
  switch (view_) {
    case FunctionView::Line:
      std::snprintf(text, sizeof text, "line %d of %d", line_, LineCount());
      return text;
    case FunctionView::Sweep:
      std::snprintf(text, sizeof text, "line %d of %d, image %d / %d", line_, LineCount(), curImage, nbrImages);
      return text;
    case FunctionView::Record:
      std::snprintf(text, sizeof text, "image %d / %d t=%.6g s", curImage, nbrImages,
                    curImage >= 1 ? TimeOfImage(curImage) : 0.0);
      return text;
    case FunctionView::Static:
      std::snprintf(text, sizeof text, "load case %d / %d", staticCase_ + 1, static_.LineCount());
      return text;
    case FunctionView::Rest: break;
  }
  if (status_ == FUN_NOTHING_TO_SHOW) return "geometry only";
  return "no function shown";
}
