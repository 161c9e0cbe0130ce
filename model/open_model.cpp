// The open model: see open_model.h.
#include "model/open_model.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <new>

#include "model/notices.h"
#include "readers/file_reader.h"
#include "readers/uff.h"
#include "readers/uff_text.h"
#include "readers/ufffun.h"
#include "readers/volume.h"
#include "scene/anime.h"
#include "scene/marker.h"
#include "scene/render.h"
#include "scene/scene.h"
#include "view/camera.h"
#include "view/config.h"
#include "view/navigation.h"

def_volvan* s2 = nullptr;
def_volvmo* s3 = nullptr;
def_uff* s4 = nullptr;
def_ufffun* s5 = nullptr;
char nomfichiervol[200] = "";
std::string nomfichiervolFull;

namespace {

// Destroys a scene through a pointer of its own class: the scene classes
// have no virtual destructor and are final.
template <class Scene>
void DestroyScene(Scene*& s) {
  delete s;
  s = nullptr;
}

// Takes a scene out of the scene list, wherever it stands.
void ForgetScene(const def_scene* s) {
  for (int i = 0; i < n_scene; ++i) {
    if (SCENE[i] != s) continue;
    for (int j = i; j + 1 < n_scene; ++j) SCENE[j] = SCENE[j + 1];
    Remove_Scene();
    return;
  }
}

// The reader of each kind, and the statuses that still leave a model.
template <class Scene>
Scene* ReadScene(const ModelFiles& files, int& status);
template <>
def_volvan* ReadScene<def_volvan>(const ModelFiles& files, int& status) {
  return new (std::nothrow) def_volvan(files.geometry.c_str(), status);
}
template <>
def_volvmo* ReadScene<def_volvmo>(const ModelFiles& files, int& status) {
  return new (std::nothrow) def_volvmo(files.geometry.c_str(), status);
}
template <>
def_uff* ReadScene<def_uff>(const ModelFiles& files, int& status) {
  return new (std::nothrow) def_uff(files.geometry.c_str(), files.modal.c_str(), status);
}
template <>
def_ufffun* ReadScene<def_ufffun>(const ModelFiles& files, int& status) {
  return new (std::nothrow) def_ufffun(files.geometry.c_str(), files.modal.c_str(), status);
}

// While a model is shown, another opens whole or not at all: a geometry
// whose animation or modes cannot be read leaves the shown model where it
// is. With none shown, such a geometry is shown at rest, the notice saying
// what is missing (a universal geometry whose modal file holds no mode is
// shown at rest in either case: see GeometryOnly). Functions alike: a
// function file that cannot be read, or whose functions name no node.
bool LeavesAModel(ModelKind kind, int status, bool anotherShown) {
  if (kind == ModelKind::Universal)
    return status == UFF_OK || (!anotherShown && status == UFF_MODAL_UNREADABLE);
  if (kind == ModelKind::Functions)
    return status == FUN_OK || (!anotherShown && (status == FUN_FILE_UNREADABLE || status == FUN_NO_MATCH));
  return status <= VOL_NO_CONFIG || (!anotherShown && status <= VOL_NO_CONFIG_NO_COMPANION);
}
// A universal geometry read whole, its modal file opened and holding no
// mode: the geometry at rest is what the user asked for (a mesh, a test
// geometry, the geometry file chosen again as the modal file). The same
// for a function file read whole that holds no function shown.
bool OpensGeometryOnly(const ModelFiles& files, int status) {
  if (files.kind == ModelKind::Functions) return status == FUN_NOTHING_TO_SHOW;
  return files.kind == ModelKind::Universal && status == UFF_MODAL_UNREADABLE &&
         IsReadableRegularFile(files.modal.c_str());
}
// A .vol reader applied the view file beside the model; universal models
// are always fitted.
bool ConfigApplied(ModelKind kind, int status) {
  return (kind == ModelKind::Animation || kind == ModelKind::ModeFile) &&
         (status == VOL_OK || status == VOL_NO_COMPANION);
}
// The reader loaded the first mode of a modal model.
bool FirstModeLoaded(ModelKind kind, int status) {
  if (kind == ModelKind::Universal) return status == UFF_OK;
  return kind == ModelKind::ModeFile && (status == VOL_OK || status == VOL_NO_CONFIG);
}
// Functions shown at their first peak: that "mode" is loaded.
bool FirstPeakShown(const def_ufffun& s) {
  return s.View() == FunctionView::Line && !s.Peaks().empty() && s.Line() == s.Peaks()[0].line;
}

// True when both paths name the same existing file.
bool SameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  struct stat sa, sb;
  if (stat(a.c_str(), &sa) != 0 || stat(b.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// What an opening may change of the shown model's view before it is known
// whether the model opens: a .vol reader applies the view file beside its
// geometry (view globals, projection, background) before it finds the
// animation or modes missing. Taken before, put back when the model does
// not open (and always for a compared model, which never touches the view).
struct ViewSettings {
  int ortho, nodes, edges, sides, skip, background;
  double nodeRadius, edgeRadius;
  float centre[3], eye[3], up[3], right[3];
  float theta, phi, gamma, dist, width;

  static ViewSettings Take() {
    ViewSettings v;
    v.ortho = _ORTHO, v.nodes = SHOWNODES, v.edges = SHOWEDGES, v.sides = SHOWSIDES;
    v.skip = _N_SKIP_IMAGE, v.background = _COULEUR_FOND;
    v.nodeRadius = NodeRadius, v.edgeRadius = EdgeRadius;
    v.centre[0] = _CENTER_X, v.centre[1] = _CENTER_Y, v.centre[2] = _CENTER_Z;
    v.eye[0] = _EYE_X, v.eye[1] = _EYE_Y, v.eye[2] = _EYE_Z;
    v.up[0] = _UP_X, v.up[1] = _UP_Y, v.up[2] = _UP_Z;
    v.right[0] = _RIGHT_X, v.right[1] = _RIGHT_Y, v.right[2] = _RIGHT_Z;
    v.theta = _THETA, v.phi = _PHI, v.gamma = _GAMMA, v.dist = _DIST, v.width = _LARGEUR;
    return v;
  }
  // Puts the settings back with the projection and the background they give,
  // and draws the scene list again (the view file drew it in its own view).
  void Restore() const {
    _ORTHO = ortho, SHOWNODES = nodes, SHOWEDGES = edges, SHOWSIDES = sides;
    _N_SKIP_IMAGE = skip;
    NodeRadius = nodeRadius, EdgeRadius = edgeRadius;
    _CENTER_X = centre[0], _CENTER_Y = centre[1], _CENTER_Z = centre[2];
    _EYE_X = eye[0], _EYE_Y = eye[1], _EYE_Z = eye[2];
    _UP_X = up[0], _UP_Y = up[1], _UP_Z = up[2];
    _RIGHT_X = right[0], _RIGHT_Y = right[1], _RIGHT_Z = right[2];
    _THETA = theta, _PHI = phi, _GAMMA = gamma, _DIST = dist, _LARGEUR = width;
    ortho_perspective();
    // An index outside the table never reached the clear colour.
    if (static_cast<unsigned>(background) < 16u) Change_Couleur_Fond(background);
    _COULEUR_FOND = background;
    GLRenderScene();
  }
};

// What a universal geometry file holds of the datasets a geometry needs:
// nodes (15, or 2411 of FE programs) and lines (82, or the elements of
// 2412). Undecided when the file cannot be read through or a dataset of
// them is left open: the reader then tells what it finds.
enum class UniversalGeometryScan { Undecided, Whole, NoNodes, NoLines };
UniversalGeometryScan ScanUniversalGeometry(const std::string& path) {
  using Scan = UniversalGeometryScan;
  InFile in(path);
  if (!in.is_open()) return Scan::Undecided;
  char** words = NewWordTable();
  if (words == nullptr) return Scan::Undecided;
  static const long kDatasets[] = {15, 2411, 82, 2412};
  bool nodes = false, lines = false, open = false;
  while (!(nodes && lines)) {
    const long found = FindNextUffOf(in, kDatasets, 4, words);
    if (found < 0) break;
    (found == 15 || found == 2411 ? nodes : lines) = true;
    // On to the dataset's closing delimiter: the next search starts between datasets.
    if (FindNextMinusOne(in, words) != 0) {
      open = true;
      break;
    }
  }
  const bool readError = in.read_error();
  DeleteWordTable(words);
  if (readError || (open && !(nodes && lines))) return Scan::Undecided;
  return !nodes ? Scan::NoNodes : !lines ? Scan::NoLines : Scan::Whole;
}

}  // namespace

std::string ViewFileOf(const ModelFiles& files) {
  const std::string& model = files.geometry;
  if (model.size() < 3) return std::string();
  std::string name = model;
  name.replace(name.size() - 3, 3, "cfg");
  // A model named *.cfg (or a modal file of that name) is never read or
  // overwritten as a view file.
  if (SameFile(name, model)) return std::string();
  if (!files.modal.empty() && SameFile(name, files.modal)) return std::string();
  return name;
}

int ImageInPeriod(int image, int count) {
  if (count < 1 || image <= count) return image;
  return (image - 1) % count + 1;
}

void MarkerToUnitSize() {
  if (!s1) return;
  float xmin, xmax, ymin, ymax, zmin, zmax;
  s1->GetDim(xmin, xmax, ymin, ymax, zmin, zmax);
  if (std::isfinite(xmax) && xmax > 0.0f) s1->Homothetie(1.0f / xmax);
}

OpenModel::OpenModel(ModelRole role) : role_(role) {
  if (role == ModelRole::Shown) {
    van_ = &s2, vmo_ = &s3, uff_ = &s4, fun_ = &s5, path_ = &nomfichiervolFull;
  } else {
    van_ = &ownVan_, vmo_ = &ownVmo_, uff_ = &ownUff_, fun_ = &ownFun_, path_ = &ownPath_;
  }
}

OpenModel::~OpenModel() {
  if (role_ == ModelRole::Compared) Close();
}

const char* OpenModel::GeometryRefusal(const ModelFiles& files) {
  if (files.kind != ModelKind::Universal && files.kind != ModelKind::Functions) return nullptr;
  if (!IsReadableRegularFile(files.geometry.c_str())) return OpeningProblem(files.kind, UFF_GEOMETRY_UNREADABLE);
  // Nodes without lines are a geometry (a measurement grid): only a file
  // without nodes is none.
  switch (ScanUniversalGeometry(files.geometry)) {
    case UniversalGeometryScan::NoNodes: return OpeningProblem(files.kind, UFF_BLOCK15_NOT_FOUND);
    case UniversalGeometryScan::NoLines:
    case UniversalGeometryScan::Whole:
    case UniversalGeometryScan::Undecided: break;
  }
  return nullptr;
}

ModelKind OpenModel::Kind() const {
  if (*vmo_) return ModelKind::ModeFile;
  if (*uff_) return ModelKind::Universal;
  if (*fun_) return ModelKind::Functions;
  return ModelKind::Animation;
}

bool OpenModel::IsRecording() const { return *van_ != nullptr || (*fun_ != nullptr && (*fun_)->IsRecording()); }

def_scene* OpenModel::Scene() const {
  if (*van_) return *van_;
  if (*vmo_) return *vmo_;
  if (*fun_) return *fun_;
  return *uff_;
}

def_modal* OpenModel::Modal() const {
  if (*vmo_) return *vmo_;
  if (*fun_) return *fun_;
  return *uff_;
}

bool OpenModel::GeometryOnly() const {
  if (*fun_ != nullptr) return (*fun_)->Status() == FUN_NOTHING_TO_SHOW;
  return *uff_ != nullptr && modalReadable_ && ModeCount() == 0;
}

std::string OpenModel::ModalFile() const {
  if (*fun_) return (*fun_)->fullName;
  return *uff_ ? (*uff_)->fullName : std::string();
}

OpenResult OpenModel::Open(const ModelFiles& files) {
  switch (files.kind) {
    case ModelKind::Animation: return OpenAs(files, van_);
    case ModelKind::ModeFile: return OpenAs(files, vmo_);
    case ModelKind::Functions: {
      OpenResult r = OpenAs(files, fun_);
      if (r.outcome == OpenResult::Opened) modeShown_ = FirstPeakShown(**fun_) ? 1 : 0;
      return r;
    }
    case ModelKind::Universal: break;
  }
  return OpenAs(files, uff_);
}

template <class SceneClass>
OpenResult OpenModel::OpenAs(const ModelFiles& files, SceneClass** slot) {
  OpenResult r;
  const ViewSettings view = ViewSettings::Take();
  int status = 0;
  SceneClass* s = ReadScene<SceneClass>(files, status);
  if (!s) {
    r.outcome = OpenResult::NotAllocated;
    r.notices.push_back(AllocationNotice(files.kind));
    r.problem = NoMemoryText();
    return r;
  }
  if (role_ == ModelRole::Compared) view.Restore();
  r.status = status;
  const bool geometryOnly = OpensGeometryOnly(files, status);
  // A compared model is of use only with its modes.
  const bool anotherShown = role_ == ModelRole::Compared || IsOpen();
  if (!LeavesAModel(files.kind, status, anotherShown) && !geometryOnly) {
    // Told by the one notice of what kept it from opening.
    r.problem = OpeningProblem(files.kind, status);
    r.notices.push_back(r.problem);
    r.problemFile = ProblemInModalFile(files.kind, status) ? files.modal : files.geometry;
    DestroyScene(s);
    if (role_ == ModelRole::Shown) view.Restore();
    return r;
  }
  if (!geometryOnly) {
    r.notices = OpeningNotices(files.kind, status);
    // Shown without its motion: what is missing is still the opening's problem.
    r.problem = OpeningProblem(files.kind, status);
    if (r.problem) r.problemFile = ProblemInModalFile(files.kind, status) ? files.modal : files.geometry;
  }

  // The open model goes only now that the new one is there to take its place.
  Close();
  *slot = s;
  *path_ = files.geometry;
  r.outcome = OpenResult::Opened;
  if (role_ == ModelRole::Shown) {
    std::snprintf(nomfichiervol, sizeof nomfichiervol, "%s", files.geometry.c_str());
    bool configApplied = ConfigApplied(files.kind, status);
    // A universal model's view, as Save Config wrote it beside the geometry.
    if (files.kind == ModelKind::Universal || files.kind == ModelKind::Functions) {
      const std::string cfg = ViewFileOf(files);
      const int read = cfg.empty() ? CONFIG_CANNOT_OPEN : Lecture_Config(cfg.c_str());
      configApplied = read == CONFIG_APPLIED;
      if (read == CONFIG_NOT_CONFORM) r.notices.push_back(ViewFileNotice());
    }
    Install(s, configApplied);
  }
  modeShown_ = FirstModeLoaded(files.kind, status) ? 1 : 0;
  modalReadable_ = files.kind == ModelKind::Universal && IsReadableRegularFile(files.modal.c_str());
  return r;
}

void OpenModel::Install(def_scene* s, bool configApplied) {
  Add_Scene(s);
  MarkerToUnitSize();

  float xmin, xmax, ymin, ymax, zmin, zmax;
  s->GetDim(xmin, xmax, ymin, ymax, zmin, zmax);
  const long double dx = (long double)xmax - xmin;
  const long double dy = (long double)ymax - ymin;
  const long double dz = (long double)zmax - zmin;
  const double d = (double)std::sqrt(dx * dx + dy * dy + dz * dz);

  if (s1) s1->Homothetie((float)(d * 0.2));
  if (!configApplied) {
    vue_centre();
    SetNodeRadius(d * 0.005);
    SetEdgeRadius(d * 0.003);
  }
}

void OpenModel::Close() {
  if (def_scene* s = Scene()) {
    if (role_ == ModelRole::Shown) ForgetScene(s);
  }
  DestroyScene(*van_);
  DestroyScene(*vmo_);
  DestroyScene(*uff_);
  DestroyScene(*fun_);
  path_->clear();
  if (role_ == ModelRole::Shown) nomfichiervol[0] = '\0';
  modeShown_ = 0;
  modalReadable_ = false;
  modeCount_ = -1;
}

ModeResult OpenModel::LoadMode(long n) {
  ModeResult r;
  def_modal* m = Modal();
  if (m && (n < 1 || n > ModeCount())) {
    // Nothing to read: the mode shown stays, and the range is told.
    r.result = MODE_NOT_FOUND;
    r.outOfRange = true;
    r.problem = ModeRangeText(ModeCount());
    r.notices.push_back(r.problem);
    return r;
  }
  if (m) r.result = m->LoadMode((int)n);  // from 1 to the mode count: an int
  for (const char* text : LoadModeNotices(r.result)) r.notices.push_back(text);
  if (const char* problem = LoadModeProblem(r.result)) r.problem = problem;
  modeShown_ = r.loaded() ? (int)n : 0;
  return r;
}

int OpenModel::ModeCount() const {
  if (modeCount_ < 0) {
    const def_modal* m = Modal();
    // Modes are numbered by rank in the file; one whose header cannot be
    // read is left out of the list but keeps its number.
    modeCount_ = 0;
    if (m)
      for (const ModeSummary& mode : m->ListModes()) modeCount_ = std::max(modeCount_, mode.number);
  }
  return modeCount_;
}

std::string OpenModel::ViewFile() const {
  if (!IsOpen()) return std::string();
  ModelFiles files;
  files.kind = Kind();
  files.geometry = Path();
  files.modal = ModalFile();
  return ViewFileOf(files);
}

std::string OpenModel::ModeText() const {
  const def_modal* m = Modal();
  if (m && GeometryOnly()) return "Modal - Geometry only, no mode";
  if (!m || modeShown_ == 0) return "Modal - No mode";
  char text[160];
  std::snprintf(text, sizeof text, "Modal - Freq(Hz)=%8.4f Damp(%%)=%8.4f", m->frequency,
                (double)(m->damping * 100.0f));
  return text;
}

std::string OpenModel::StatusText() const {
  if (const def_volvan* a = *van_) {
    char text[64];
    std::snprintf(text, sizeof text, "Anim - Number of images=%4d", a->GetNbrImages());
    return text;
  }
  if (const def_ufffun* f = *fun_) return f->StatusText();
  return ModeText();
}

std::string OpenModel::InfoText() const {
  char text[96] = "";
  if (const def_ufffun* f = *fun_) return f->InfoText();
  if (const def_volvan* a = *van_) {
    if (a->GetNbrImages() > 0)
      std::snprintf(text, sizeof text, "image %d / %d", a->GetCurImage(), a->GetNbrImages());
    else
      std::snprintf(text, sizeof text, "no images");
  } else if (GeometryOnly()) {
    std::snprintf(text, sizeof text, "geometry only");
  } else if (Modal()) {
    if (modeShown_ > 0)
      std::snprintf(text, sizeof text, "mode %d / %d", modeShown_, ModeCount());
    else
      std::snprintf(text, sizeof text, "no mode / %d", ModeCount());
  }
  return text;
}
