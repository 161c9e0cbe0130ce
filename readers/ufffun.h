// Scene of functions at the nodes of a universal geometry: the deflection
// shape of measured frequency functions at a chosen line (animated like a
// complex mode), a sweep over lines, measured time records played on the
// structure, and FE results that are not modes (2414: static, transient,
// frequency response) read the same way.
//
// Opening (what "File / Open functions (universal)" does through OpenModel):
//
//   int status = 0;
//   def_ufffun* s = new def_ufffun(geometryPath, functionPath, status);
//
// The geometry is read as def_uff reads it (15 and 82, or 2411 and 2412,
// coordinate systems, nodes alone); the functions from the second file
// (which may be the first): datasets 58/58b and 2414 results (see
// uff_functions.h), matched to the nodes (see responses.h). The status is a
// FunctionStatus (status.h): 0 shown; 1 function file not read, 2 nothing in
// it to show, 9 no function at a node of the geometry (the scene then holds
// the geometry at rest; OpenModel opens 2 as "geometry only" and refuses 1
// and 9, as it does a modal file); 3 to 8 the geometry's, as for def_uff
// (the scene is then only fit to be destroyed). Progress lines: the
// geometry's as def_uff prints them, the functions' (uff_functions.h), then
// one line a set ("24 FRFs at 8 nodes, roving responses, reference 3+X, 201
// lines 0 - 200 Hz") and what was left out of it.
//
// What it shows (View()) starts as: the shape at the first peak when the
// file has frequency functions, else the time record, else the first
// static result. Each kind present has its set (Set(kind)).
//
// Frequency functions (Has(UffFunctionKind::Frequency)):
//   LineCount(), LineFrequency(k), LineOf(hz)   lines 0 .. LineCount() - 1
//   Sum()                 sum of magnitudes a line (SI units; shown as displacement when asked)
//   Peaks()               its peaks, in order of frequency (line, Hz, value, damping estimate)
//   ShowLine(k)           the shape at line k: 50 images a period, image 0 the real part
//   Line()                the line shown (the sweep's current one while sweeping)
//   ShapeValues()         the complex displacement a node at that line (3 a node, global, SI)
//   SetAsDisplacement(b)  accelerations ÷(−ω²), velocities ÷(iω) (CanShowAsDisplacement());
//                         the sum, the peaks and the shape are made again
//   StartSweep(a, b, p)   lines a to b (either way), p images a line at the phase
//                         step of a mode (50 images a period): (|b − a| + 1)·p
//                         images, played once like a recorded animation
//                         (IsRecording()); the amplitude is scaled once for the whole
//                         sweep, so the motion grows through resonances
//   SweepLines(), LineOfImage(n)   the sweep as a sequence of lines
//   LoadMode(n)/ListModes()        the peaks as modes: n from 1
// Time records (Has(UffFunctionKind::Time)): ShowRecord() plays image n =
// sample n (1 .. count; 0 the geometry at rest), the largest motion drawn
// as 5 % of the diagonal, played once and from image 1 again after the last
// (IsRecording()), the skip setting stepping as for .van animations;
// TimeOfImage(n) the time of image n in seconds, TimeStep().
// Static results (Has(UffFunctionKind::Static)): ShowStatic(k) goes from
// the geometry to the deflected shape and back over 50 images.
// SetFill(b): nodes without a measurement filled from their neighbours
// (responses.h); measured nodes unchanged.
#pragma once

#include <complex>
#include <string>
#include <vector>

#include "readers/modal.h"
#include "readers/responses.h"
#include "readers/uff_functions.h"
#include "readers/uff_info.h"

enum class FunctionView {
  Rest,    // nothing shown: the geometry at rest, no images
  Line,    // the shape at a line, a period of 50 images
  Sweep,   // the shape over a range of lines, played once
  Record,  // a time record or transient result, one image a sample, played once
  Static,  // a static result: geometry, deflected shape, geometry over 50 images
};

class def_ufffun final : public def_modal {
 public:
  // fullName: the function file's path.
  def_ufffun(const char* geometryPath, const char* functionPath, int& status);
  ~def_ufffun();

  // --- What the files hold
  UffFileInfo geometryInfo;  // 151 and 164 of the geometry file
  UffFunctionFile functions; // the functions read (their values are the sets' now), 151 and 164
  bool Has(UffFunctionKind kind) const { return !Set(kind).Empty(); }
  const ResponseSet& Set(UffFunctionKind kind) const;
  // A one-line account of a set: "24 FRFs at 8 nodes, roving responses,
  // reference 16+X, 201 lines 0 - 200 Hz" (empty for a kind not present).
  std::string SetText(UffFunctionKind kind) const;

  // The constructor's status.
  int Status() const { return status_; }

  // --- What is shown
  FunctionView View() const { return view_; }
  // Played once from image 1 to the last, like a recorded animation (a
  // sweep, a time record); otherwise periodic like a mode.
  bool IsRecording() const { return view_ == FunctionView::Sweep || view_ == FunctionView::Record; }

  // --- Frequency functions
  int LineCount() const { return frequency_.LineCount(); }
  double LineFrequency(int k) const;
  int LineOf(double hz) const { return frequency_.LineOf(hz); }
  const std::vector<double>& Sum() const { return sum_; }
  const std::vector<SpectrumPeak>& Peaks() const { return peaks_; }
  // Returns MODE_LOADED, or MODE_NOT_FOUND for a line out of range (the
  // geometry at rest).
  int ShowLine(int k);
  int Line() const { return line_; }
  const std::vector<std::complex<double>>& ShapeValues() const { return shape_; }
  bool CanShowAsDisplacement() const { return frequency_.HasRates(); }
  bool AsDisplacement() const { return asDisplacement_; }
  void SetAsDisplacement(bool on);
  int StartSweep(int fromLine, int toLine, int imagesPerLine);
  std::vector<int> SweepLines() const;
  int LineOfImage(int n) const;

  // --- Time records
  int ShowRecord();
  double TimeOfImage(int n) const;
  double TimeStep() const;

  // --- Static results
  int StaticCount() const { return static_.LineCount(); }
  int ShowStatic(int k);

  // --- Nodes without a measurement
  bool Fill() const { return fill_; }
  void SetFill(bool on);
  // Nodes moved by the fill in the set shown.
  int FilledNodes() const;

  // --- The scene's images (see View())
  void LoadImage(int k) override;
  void Next() override;
  // The image shown again with the deformation scale in force.
  void ApplyScale() override;
  // The peaks of the frequency functions as modes (else the static results).
  int LoadMode(int n) override;
  std::vector<ModeSummary> ListModes() const override;

  // The texts of the status bar: what is shown ("FRF - Freq(Hz)=  97.0000
  // Line=   97/201": lines counted from 0), and where it stands ("line 97 of
  // 201", "image 12 / 256 t=0.0117 s").
  std::string StatusText() const;
  std::string InfoText() const;

  // Kept as read (the geometry's own axes); see def_uff.
  std::vector<char> lastOfName;
  double* dispAxes = nullptr;

 private:
  ResponseSet& SetOf(UffFunctionKind kind);
  const FillPlan* PlanFor(const ResponseSet& set);
  // The shape of `set` at `line` into shape_ (filled when asked); its
  // largest component.
  double MakeShape(const ResponseSet& set, int line);
  // shape_ as the real and imaginary positions (ref + its parts).
  void SetPositions();
  // The scene's shape (scene/shape.h) for a time record or a static result,
  // with the largest displacements given; and the factor from displacement
  // to drawing by the deformation scale in force (scene/deformation.h).
  void SetMotionShape(const double largest[4]);
  double MotionFactor(bool newShape);
  void ShowAt(int k);  // image k of the view
  void Rest();

  ResponseSet frequency_, time_, static_;
  std::vector<double> sum_;
  std::vector<SpectrumPeak> peaks_;
  FillPlan fillPlans_[3];
  bool planned_[3] = {false, false, false};
  std::vector<std::complex<double>> shape_;
  FunctionView view_ = FunctionView::Rest;
  bool asDisplacement_ = false;
  bool fill_ = false;
  int line_ = -1;
  int sweepFrom_ = 0, sweepTo_ = 0, sweepPer_ = 1;
  int sweepLine_ = -1;  // the line whose shape the positions hold
  double sweepScale_ = 1.0;
  int staticCase_ = -1;
  int status_ = -1;
};
