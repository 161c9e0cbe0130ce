// The open model: see open_model.h.
#include "model/open_model.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <new>

#include "model/notices.h"
#include "readers/file_reader.h"
#include "readers/uff.h"
#include "readers/ufffun.h"
#include "readers/volume.h"
#include "scene/marker.h"
#include "scene/render.h"
#include "scene/scene.h"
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

bool LeavesAModel(ModelKind kind, int status) {
  switch (kind) {
    case ModelKind::Universal: return status <= UFF_MODAL_UNREADABLE;
    // Functions not read, none to show or none at a node: the geometry at rest.
    case ModelKind::Functions: return status <= FUN_NOTHING_TO_SHOW || status == FUN_NO_MATCH;
    default: break;
  }
  return status <= VOL_NO_CONFIG_NO_COMPANION;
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

}  // namespace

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
  if ((files.kind == ModelKind::Universal || files.kind == ModelKind::Functions) &&
      !IsReadableRegularFile(files.geometry.c_str()))
    return OpeningProblem(files.kind, UFF_GEOMETRY_UNREADABLE);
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
  int status = 0;
  SceneClass* s = ReadScene<SceneClass>(files, status);
  if (!s) {
    r.outcome = OpenResult::NotAllocated;
    r.notices.push_back(AllocationNotice(files.kind));
    r.problem = NoMemoryText();
    return r;
  }
  r.status = status;
  r.notices = OpeningNotices(files.kind, status);
  r.problem = OpeningProblem(files.kind, status);
  if (r.problem) r.problemFile = ProblemInModalFile(files.kind, status) ? files.modal : files.geometry;
  if (!LeavesAModel(files.kind, status)) {
    DestroyScene(s);
    return r;
  }

  // The open model goes only now that the new one is there to take its place.
  Close();
  *slot = s;
  *path_ = files.geometry;
  r.outcome = OpenResult::Opened;
  if (role_ == ModelRole::Shown) {
    std::snprintf(nomfichiervol, sizeof nomfichiervol, "%s", files.geometry.c_str());
    Install(s, ConfigApplied(files.kind, status));
  }
  modeShown_ = FirstModeLoaded(files.kind, status) ? 1 : 0;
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
  modeCount_ = -1;
}

ModeResult OpenModel::LoadMode(long n) {
  ModeResult r;
  if (n < INT_MIN) n = INT_MIN;
  if (n > INT_MAX) n = INT_MAX;
  if (def_modal* m = Modal()) r.result = m->LoadMode((int)n);
  r.notices = LoadModeNotices(r.result);
  r.problem = LoadModeProblem(r.result);
  modeShown_ = r.loaded() ? (int)n : 0;
  return r;
}

int OpenModel::ModeCount() const {
  if (modeCount_ < 0) {
    const def_modal* m = Modal();
    modeCount_ = m ? (int)m->ListModes().size() : 0;
  }
  return modeCount_;
}

std::string OpenModel::ModeText() const {
  const def_modal* m = Modal();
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
  } else if (Modal()) {
    if (modeShown_ > 0)
      std::snprintf(text, sizeof text, "mode %d / %d", modeShown_, ModeCount());
    else
      std::snprintf(text, sizeof text, "no mode / %d", ModeCount());
  }
  return text;
}
