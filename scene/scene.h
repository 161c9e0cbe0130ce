// Scene model: nodes, edges, sides, bounding box, image counters, and the
// list of scenes that GLRenderScene draws.
#pragma once

#include <GL/glu.h>

struct def_node {
  double x, y, z;
  char name[44];
};

struct def_edge {
  int node1;
  int node2;
  int color;
  char name[44];
};

struct def_side {
  int nbrVertices;
  int* vertices;
  int color;
  char name[44];
};

struct NodeNameIndex;  // name -> last index, built lazily by GetNumNodeOfName
struct SceneDrawCache;  // the scene's geometry kept on the GL side (scene/fastdraw_cache.h)
struct SceneShapeCache;  // colours and undeformed lines of the scene (scene/shape.h)

// What the mode-shape animation last wrote into the node positions, so that
// the drawing can move the mode itself instead of reading every position:
// position = ref + factor * ((real - ref) * cosT + (imag - ref) * sinT).
struct def_modal_motion {
  const double* refPos = nullptr;
  const double* realPos = nullptr;
  const double* imagPos = nullptr;
  double factor = 0.0;
  double cosT = 1.0;
  double sinT = 0.0;
  unsigned modeSerial = 0;  // changes whenever the mode's data may have changed
  int valid = 0;            // 0: the positions are not (or no longer) this motion
};

// The shape a scene moves about, as its reader keeps it up to date: what the
// undeformed shape, the colour by displacement, the deformation's scale and
// picking read (scene/shape.h). A scene without a reference shape (refPos
// null) has none of them.
struct def_shape {
  const double* refPos = nullptr;   // reference position of every node (x, y, z), owned by the scene
  const double* realPos = nullptr;  // a mode: the positions of its real and imaginary parts
  const double* imagPos = nullptr;
  double cosT = 1.0, sinT = 0.0;    // a mode: the phase shown
  // The node positions stand at refPos + factor * displacement, the
  // displacement in the file's units: for a mode (real - ref) cosT +
  // (imag - ref) sinT, for a recorded animation the image's position less
  // the reference.
  double factor = 1.0;
  // The largest |d| and |dx|, |dy|, |dz| over a mode's whole cycle or over
  // every image of a recorded animation, in the file's units; maxKnown 0
  // when not known.
  double maxDisplacement[4] = {0.0, 0.0, 0.0, 0.0};
  int maxKnown = 0;
  unsigned serial = 0;  // changes whenever the reference or the mode changes
};

// Base of every scene kind. The concrete classes derive directly from it and
// are destroyed through a pointer of their own class (no virtual destructor).
class def_scene {
 public:
  int nbrNodes;
  int nbrEdges;
  int nbrSides;
  int hidden;
  int nbrImages;
  int curImage;
  def_node* nodes;
  def_edge* edges;
  def_side* sides;
  float xMin, xMax, yMin, yMax, zMin, zMax;
  GLUquadricObj* quadric;
  // Kept up to date by the mode-shape animation; anything else that writes
  // the node positions of a modal scene sets `valid` to 0.
  def_modal_motion modalMotion;
  // Kept up to date by the scene's reader; refPos null for a scene without one.
  def_shape shape;

  def_scene();
  ~def_scene();
  def_scene(const def_scene&) = delete;
  def_scene& operator=(const def_scene&) = delete;

  virtual void Next() {}
  virtual void LoadImage(int) {}
  virtual void Trace();
  // Writes the positions of the image shown again with the deformation
  // scale now in force (scene/deformation.h), without moving to another
  // image. Scenes without a reference shape have nothing to do.
  virtual void ApplyScale() {}

  void GetDim(float& xmin, float& xmax, float& ymin, float& ymax, float& zmin, float& zmax) const;
  int Hidden() const { return hidden; }
  void Hide() { hidden = 1; }
  void Show() { hidden = 0; }
  void Homothetie(float k);
  int GetNbrImages() const { return nbrImages; }
  int GetCurImage() const { return curImage; }

  // Index of the last node whose name equals `name` exactly, or -1.
  // Node names must not change after the first call (readers fill every
  // name before resolving references); InvalidateNameIndex() forgets the index.
  int GetNumNodeOfName(const char* name);
  void InvalidateNameIndex();

  // The fast drawing keeps the edges and sides (with their colours) on the GL
  // side and reads them again only when their arrays or counts change; code
  // that edits edges or sides in place calls this. Positions need no call.
  void TopologyChanged();

 private:
  NodeNameIndex* nameIndex;

 public:
  SceneDrawCache* drawCache;  // owned; released with the scene
  SceneShapeCache* shapeCache = nullptr;  // owned; released with the scene
};

constexpr int SCENE_SLOTS = 10;
extern def_scene* SCENE[SCENE_SLOTS];
extern int n_scene;

// Appends a scene; returns 0, or -1 (and stores nothing) when all 10 slots are used.
int Add_Scene(def_scene* s);
// Forgets the last scene of the list (does not destroy it).
void Remove_Scene();
