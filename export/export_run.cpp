// The program's --export: see export_run.h.
#include "export/export_run.h"

#include <cmath>
#include <memory>
#include <new>
#include <string>

#include "export/frames.h"
#include "export/gif_file.h"
#include "export/offscreen_gl.h"
#include "export/png_file.h"
#include "readers/uff.h"
#include "readers/volume.h"
#include "scene/anime.h"
#include "scene/marker.h"
#include "scene/render.h"
#include "scene/scene.h"
#include "view/camera.h"
#include "view/config.h"
#include "view/navigation.h"

namespace {

bool EndsWithGif(const std::string& p) {
  if (p.size() < 4) return false;
  std::string e = p.substr(p.size() - 4);
  for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return e == ".gif";
}

// The messages the File menu's notices give for each opening status.
const char* VolStatusText(int status, bool modes) {
  switch (status) {
    case VOL_NO_COMPANION:
    case VOL_NO_CONFIG_NO_COMPANION: return modes ? "Mode (vmo) file not found or corrupted" : "Animation (van) file not found or corrupted";
    case VOL_GEOMETRY_MALFORMED:
    case VOL_GEOMETRY_UNREADABLE: return "Image (vol) file not found or corrupted";
    case VOL_NO_MEMORY: return "Memory allocation problems";
    default: return nullptr;
  }
}

const char* UffStatusText(int status) {
  static const char* const texts[] = {nullptr,
                                      "Cannot open modal file",
                                      "Error in modal file",
                                      "Uff block 82 corrupted",
                                      "Uff block 82 not found",
                                      "Memory allocation problems",
                                      "Cannot open geometry file",
                                      "Uff block 15 corrupted",
                                      "Uff block 15 not found",
                                      "Inconsistency between real and complex mode flags"};
  return status >= UFF_MODAL_UNREADABLE && status <= UFF_MODE_INCONSISTENT ? texts[status]
                                                                           : "Cannot open geometry file";
}

const char* LoadModeText(int r) {
  switch (r) {
    case MODE_NOT_FOUND: return "Invalid mode number";
    case MODE_UNREADABLE: return "Problem in vmo file";
    case MODE_INCONSISTENT: return "Inconsistency between real and complex mode flags";
    default: return "Cannot load the mode";
  }
}

// The scenes of one export, destroyed through their own classes.
struct Scenes {
  def_volvan* van = nullptr;
  def_volvmo* vmo = nullptr;
  def_uff* uff = nullptr;
  def_scene* model() const {
    if (van) return van;
    if (vmo) return vmo;
    return uff;
  }
  ~Scenes() {
    while (n_scene > 0) Remove_Scene();
    delete van;
    delete vmo;
    delete uff;
    delete s1;
    s1 = nullptr;
  }
};

// As the opening workflows install a scene: the marker at a fifth of the
// model's diagonal and, without a view file, the view centred on the model
// with nodes and edges sized from it.
void Install(def_scene* s, bool configApplied) {
  Add_Scene(s);
  float xmin, xmax, ymin, ymax, zmin, zmax;
  s1->GetDim(xmin, xmax, ymin, ymax, zmin, zmax);
  if (std::isfinite(xmax) && xmax > 0.0f) s1->Homothetie(1.0f / xmax);
  s->GetDim(xmin, xmax, ymin, ymax, zmin, zmax);
  const long double dx = (long double)xmax - xmin;
  const long double dy = (long double)ymax - ymin;
  const long double dz = (long double)zmax - zmin;
  const double d = (double)std::sqrt(dx * dx + dy * dy + dz * dz);
  s1->Homothetie((float)(d * 0.2));
  if (!configApplied) {
    vue_centre();
    SetNodeRadius(d * 0.005);
    SetEdgeRadius(d * 0.003);
  }
}

void ApplyView(const std::string& v) {
  if (v == "x+") vue_selon_x_plus();
  else if (v == "x-") vue_selon_x_moins();
  else if (v == "y+") vue_selon_y_plus();
  else if (v == "y-") vue_selon_y_moins();
  else if (v == "z+") vue_selon_z_plus();
  else if (v == "z-") vue_selon_z_moins();
  else if (v == "start") vue_depart();
  else if (v == "four") SetMultiView();
}

class Failure {
 public:
  Failure(const char* program, FILE* err) : program_(program), err_(err) {}
  int operator()(const std::string& what) const {
    std::fprintf(err_, "%s: %s\n", program_, what.c_str());
    std::fflush(err_);
    return PROGRAM_FAILED;
  }

 private:
  const char* program_;
  FILE* err_;
};

}  // namespace

int RunExport(const CommandLine& cl, const char* program, FILE* err) {
  const Failure fail(program ? program : "oscivista", err);
  if (cl.model.empty()) return fail("no model to export");
  const int width = cl.width > 0 ? cl.width : kDefaultExportWidth;
  const int height = cl.height > 0 ? cl.height : kDefaultExportHeight;
  const bool gif = EndsWithGif(cl.exportPath);

  OffscreenGL gl(width, height);
  if (!gl.ok()) return fail("cannot draw offscreen: " + gl.error());
  GLSetupRC();
  Scenes scenes;
  s1 = new (std::nothrow) def_repere();
  if (s1 == nullptr) return fail("Memory allocation problems");
  Add_Scene(s1);
  GLResize(width, height);

  if (!cl.config.empty() && Lecture_Config(cl.config.c_str()) != CONFIG_APPLIED)
    return fail(cl.config + ": cannot read this view configuration file");

  int status = 0;
  bool modal = true;
  bool configApplied = false;
  const char* path = cl.model.c_str();
  if (ModelTypeOf(cl.model) == VolModel && cl.kind != CommandLine::ModesKind) {
    modal = false;
    scenes.van = new (std::nothrow) def_volvan(path, status);
    if (scenes.van == nullptr) return fail("Memory allocation problems");
    if (const char* text = VolStatusText(status, false)) return fail(cl.model + ": " + text);
    configApplied = status == VOL_OK;
  } else if (ModelTypeOf(cl.model) == VolModel) {
    scenes.vmo = new (std::nothrow) def_volvmo(path, status);
    if (scenes.vmo == nullptr) return fail("Memory allocation problems");
    if (const char* text = VolStatusText(status, true)) return fail(cl.model + ": " + text);
    configApplied = status == VOL_OK;
  } else {
    const std::string modalPath = cl.modal.empty() ? cl.model : cl.modal;
    scenes.uff = new (std::nothrow) def_uff(path, modalPath.c_str(), status);
    if (scenes.uff == nullptr) return fail("Memory allocation problems");
    if (status != UFF_OK)
      return fail((status <= UFF_MODAL_ERROR ? modalPath : cl.model) + ": " + UffStatusText(status));
  }
  def_scene* model = scenes.model();
  Install(model, configApplied);

  if (cl.mode > 0) {
    const int r = scenes.vmo ? scenes.vmo->LoadMode(cl.mode) : scenes.uff->LoadMode(cl.mode);
    if (r != MODE_LOADED) return fail("mode " + std::to_string(cl.mode) + ": " + LoadModeText(r));
  }
  if (!cl.view.empty()) ApplyView(cl.view);

  const int count = model->GetNbrImages();
  std::vector<int> images;
  if (cl.firstImage > 0) {
    if (!modal && cl.firstImage > count)
      return fail("image " + std::to_string(cl.firstImage) + " is past the last image (" +
                  std::to_string(count) + ")");
    images = ImageRange(modal, cl.firstImage, gif ? cl.lastImage : cl.firstImage, count);
  } else if (gif) {
    images = AnimationImages(modal, model->GetCurImage(), count, _N_SKIP_IMAGE);
  } else {
    images.push_back(model->GetCurImage());  // the picture as opened
  }
  if (images.empty()) return fail(cl.model + ": no images to draw");

  std::string why;
  if (!gif) {
    Picture picture;
    if (!RecordFrames(*model, images, width, height, [&picture](const Picture& p) {
          picture = p;
          return true;
        }))
      return fail("cannot read the drawn picture back");
    if (!WritePngFile(cl.exportPath, picture, why)) return fail(cl.exportPath + ": " + why);
    return PROGRAM_DONE;
  }

  GifWriter writer;
  if (!writer.Open(cl.exportPath, width, height, why)) return fail(cl.exportPath + ": " + why);
  bool written = true;
  const bool drawn = RecordFrames(*model, images, width, height, [&](const Picture& p) {
    written = writer.AddFrame(p, kGifFrameDelayCs, why);
    return written;
  });
  if (!written) return fail(cl.exportPath + ": " + why);
  if (!drawn) return fail("cannot read the drawn picture back");
  if (!writer.Close(why)) return fail(cl.exportPath + ": " + why);
  return PROGRAM_DONE;
}
