// The open model: a model read from its files, installed in the scene list
// with the marker and the view fitted to it, its mode, and the texts the
// program shows about it. The main window and --export both open models
// through it.
#pragma once

#include <string>
#include <vector>

#include "readers/status.h"

class def_scene;
class def_modal;
class def_volvan;
class def_volvmo;
class def_uff;
class def_ufffun;

// The model the program shows: at most one is non-null, and it is then
// scene slot 1. Kept current by the OpenModel of the Shown role.
extern def_volvan* s2;
extern def_volvmo* s3;
extern def_uff* s4;
extern def_ufffun* s5;
// Geometry file of the shown model (empty without one); Save Config derives
// its name from it. nomfichiervol holds its first 199 characters,
// nomfichiervolFull all of it.
extern char nomfichiervol[200];
extern std::string nomfichiervolFull;

// What a model is opened from.
enum class ModelKind {
  Animation,  // a geometry file (.vol) and the recorded animation beside it (.van)
  ModeFile,   // a geometry file (.vol) and the mode file beside it (.vmo)
  Universal,  // a universal geometry file and a universal file holding the modes
  // A universal geometry file and a universal file of measured functions
  // (58, 58b) or FE results that are not modes (2414: static, transient,
  // frequency response): shapes at a frequency, sweeps, time records.
  Functions,
};

struct ModelFiles {
  ModelKind kind = ModelKind::Animation;
  std::string geometry;  // the .vol file, or the universal geometry file
  // Universal: the file holding the modes; functions: the file holding the
  // functions (either may be `geometry`; empty: none).
  std::string modal;
};

// Whose model it is.
enum class ModelRole {
  // The model the program shows: it lives in s2, s3 or s4 and scene slot 1,
  // its path in nomfichiervol; opening it fits the marker and the view.
  Shown,
  // A model kept beside the shown one: its scene and path are its own; it
  // is never installed (the scene list, the marker and the view are left
  // alone) and destroyed with its object.
  Compared,
};

struct OpenResult {
  enum Outcome {
    Opened,        // the new model replaced the open one (perhaps without its animation or mode)
    Refused,       // the reader's status leaves no model: the open one is kept as it was
    NotAllocated,  // the scene object itself could not be allocated: nothing changed
  };
  Outcome outcome = Refused;
  int status = 0;  // the reader's status (VolStatus or UffStatus); 0 when not allocated
  // What the window tells, one notice box each, in this order.
  std::vector<const char*> notices;
  // What keeps the model from opening whole, for a one-line report (null
  // when nothing does: a view file missing does not), and the file it lies
  // in (empty when in none, as for memory).
  const char* problem = nullptr;
  std::string problemFile;
};

struct ModeResult {
  int result = -1;  // LoadModeResult; -1 when no modal model is open
  std::vector<std::string> notices;  // what the window tells, one box each
  std::string problem;               // why the mode did not load, for a one-line report (empty once loaded)
  bool loaded() const { return result == MODE_LOADED; }
  // The number named no mode of the file: nothing was read, the mode shown stays.
  bool outOfRange = false;
};

class OpenModel {
 public:
  explicit OpenModel(ModelRole role = ModelRole::Shown);
  // A Compared model is closed with its object; the shown one stays with the
  // program (the Exit command destroys it, closing the window does not).
  ~OpenModel();
  OpenModel(const OpenModel&) = delete;
  OpenModel& operator=(const OpenModel&) = delete;

  // The notice that refuses the geometry file before anything else is
  // asked or read, or null: a universal geometry file (of modes or of
  // functions) that cannot be opened, or that holds no nodes (dataset 15
  // or 2411), as a text file given a universal name. Nodes without lines
  // (no dataset 82 or 2412) are a geometry: its nodes alone.
  static const char* GeometryRefusal(const ModelFiles& files);

  // Reads the model. When the reader's status leaves a model, the open one
  // is closed and the new one takes its place (installed, for the shown
  // model); otherwise everything stays as it was, the view included (a
  // geometry file's reader applies the view file beside it before its
  // companion is found missing). A companion that is missing or faulty
  // (.van, .vmo, a universal modal file that cannot be opened) leaves no
  // model; a universal modal file that opens but holds no mode gives the
  // geometry at rest ("geometry only"). Functions open whole too: a
  // function file that cannot be read, or whose functions name no node of
  // the geometry, leaves no model; one that holds no function shown gives
  // the geometry at rest. A shown universal model (of modes or functions)
  // takes the view file beside it (ViewFileOf) as a .vol model does.
  OpenResult Open(const ModelFiles& files);
  // Destroys the model and forgets its path and mode; the scene list no
  // longer holds it. Nothing else changes (marker, view).
  void Close();
  // Loads mode n of a modal model. A number that names no mode of the file
  // (below 1 or past its last mode) is refused before anything is read,
  // and the mode shown stays; the texts then give the range.
  ModeResult LoadMode(long n);

  bool IsOpen() const { return Scene() != nullptr; }
  ModelKind Kind() const;  // of the open model (Animation without one)
  bool IsAnimation() const { return *van_ != nullptr; }
  // Its images are played once from image 1 to the last (an animation, a
  // sweep or a time record of functions) rather than as the periods of a
  // shape (a mode, a shape at a frequency, a static result).
  bool IsRecording() const;
  def_scene* Scene() const;
  // Null unless a modal model is open; the functions' scene is one (its
  // "modes" are the peaks of its sum of magnitudes, or its static results).
  def_modal* Modal() const;
  def_ufffun* Functions() const { return *fun_; }  // null unless functions are open
  const std::string& Path() const { return *path_; }  // its geometry file; empty without a model
  // The universal file its modes (or its functions) were read from (a
  // universal model's or functions' only).
  std::string ModalFile() const;

  // Mode shown (0: none) and the modes its file holds (the number of its
  // last mode), counted on the first request after the opening (0 without
  // a modal model).
  int ModeShown() const { return modeShown_; }
  int ModeCount() const;
  // A modal model whose file holds a mode: there is a mode to choose.
  bool HasModes() const { return Modal() != nullptr && ModeCount() > 0; }
  // A universal model opened from a modal file that holds no mode, or
  // functions from a file that holds none shown.
  bool GeometryOnly() const;
  // Where Save Config writes the view and a universal opening reads it
  // (ViewFileOf the open model's files); empty without a model.
  std::string ViewFile() const;

  // The first status field right after the opening: the image count of an
  // animation, what functions show (their StatusText), else the mode text.
  std::string StatusText() const;
  // The mode's frequency and damping, or that no mode is shown (an
  // animation shows none).
  std::string ModeText() const;
  // What the second status field shows: image or mode shown and how many
  // there are; empty without a model.
  std::string InfoText() const;

 private:
  template <class SceneClass>
  OpenResult OpenAs(const ModelFiles& files, SceneClass** slot);
  // Adds the new scene to the scene list and fits the marker and the view to it.
  void Install(def_scene* s, bool configApplied);

  ModelRole role_;
  // Where the scene and the path live: the globals for the shown model, the
  // object's own members for a compared one.
  def_volvan** van_;
  def_volvmo** vmo_;
  def_uff** uff_;
  def_ufffun** fun_;
  std::string* path_;
  def_volvan* ownVan_ = nullptr;
  def_volvmo* ownVmo_ = nullptr;
  def_uff* ownUff_ = nullptr;
  def_ufffun* ownFun_ = nullptr;
  std::string ownPath_;
  int modeShown_ = 0;
  // The universal model's modal file could be opened (it may hold no mode).
  bool modalReadable_ = false;
  mutable int modeCount_ = -1;  // -1: not counted yet
};

// Brings the marker back to unit size (its xMax is its scale factor):
// before it is fitted to a model, and when the model is closed.
void MarkerToUnitSize();

// The view configuration file of a model: its geometry file's path with the
// last three characters replaced by "cfg" (x.vol, x.unv and x.uff give
// x.cfg). Empty when none can be formed: a path shorter than three
// characters, or a name that would be the geometry or the modal file itself.
std::string ViewFileOf(const ModelFiles& files);

// The image a scene shows within its period of `count` images: an
// animation's image as it is, a mode's growing counter brought back to 1 ...
// count (0 stays 0: nothing played since the mode was loaded).
int ImageInPeriod(int image, int count);
