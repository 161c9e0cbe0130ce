// The File menu's "Save image..." and "Save animation..." and the model
// named on the command line: pictures out of the canvas, models in without
// the file selector.
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/Oscivistacmdw.h"
#include "app/Oscivistacnv.h"
#include "app/cmdline.h"
#include "app/commands.h"
#include "export/export_run.h"
#include "export/frames.h"
#include "export/gif_file.h"
#include "export/png_file.h"
#include "scene/anime.h"
#include "scene/render.h"
#include "scene/scene.h"

namespace {

// Paths may be as long as the system allows, as for opening.
const int kSelectLimit = PATH_MAX - 1;

// The name proposed for a picture of the open model: the model's path with
// `ext` for its ending; "oscivista" + ext without a model.
std::string ProposeName(const std::string& model, const char* ext) {
  std::string name = model.empty() ? "oscivista" : model;
  const size_t slash = name.find_last_of('/');
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) name.erase(dot);
  name += ext;
  if (name.size() > static_cast<size_t>(kSelectLimit)) name = std::string("oscivista") + ext;
  return name;
}

// A name typed without any ending gets the format's.
std::string WithEnding(const char* chosen, const char* ext) {
  std::string name = chosen;
  const size_t slash = name.find_last_of('/');
  const std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  if (base.find('.') == std::string::npos) name += ext;
  return name;
}

bool ChooseOutput(vBaseWindow* parent, const std::string& model, const char* caption, const char* ext,
                  const char* const* filter, std::string& out) {
  std::vector<char> path(static_cast<size_t>(kSelectLimit) + 1, '\0');
  const std::string proposed = ProposeName(model, ext);
  std::memcpy(path.data(), proposed.data(), proposed.size());
  int filterIndex = 0;
  vFileSelect fsel(parent, "File Select");
  if (!fsel.FileSelect(caption, path.data(), kSelectLimit, filter, filterIndex, 0)) return false;
  path.back() = '\0';
  if (!path[0]) return false;
  out = WithEnding(path.data(), ext);
  return true;
}

}  // namespace

void myCmdWindow::SetString(int id, const char* str) {
  if (id == CMD_STATUS) std::snprintf(statusText, sizeof statusText, "%s", str ? str : "");
  vCmdWindow::SetString(id, str);
}

void myCmdWindow::OpenFromCommandLine(const CommandLine& cl) {
  if (cl.model.empty()) return;
  const ModelFiles files = ModelFilesOf(cl);
  if (GeometryAccepted(files)) OpenFiles(files);
  // As "Load mode..." answered with the number, once a modal model is open.
  if (cl.mode > 0 && openModel.Modal()) LoadModeNumber(cl.mode);
}

void myCmdWindow::SaveImage() {
  if (!canvasPane || !canvasPane->contextReady) return;
  std::string path;
  if (!ChooseOutput(this, openModel.Path(), "Save image", ".png", filterPng, path)) return;
  // The canvas as shown: drawn again into the back buffer and read back.
  canvasPane->vglMakeCurrent();
  GLRenderScene();
  Picture picture;
  std::string why;
  if (!ReadFrame(canvasPane->GetWidth(), canvasPane->GetHeight(), picture))
    why = "the picture could not be read back";
  else
    WritePngFile(path, picture, why);
  if (!why.empty()) Notice(("Was not able to save image " + path + ": " + why).c_str());
}

void myCmdWindow::SaveAnimation() {
  if (!canvasPane || !canvasPane->contextReady) return;
  def_scene* model = openModel.Scene();
  if (!model || model->GetNbrImages() <= 0) {
    Notice("There is no animation to save");
    return;
  }
  std::string path;
  if (!ChooseOutput(this, openModel.Path(), "Save animation", ".gif", filterGif, path)) return;

  const bool modal = !openModel.IsAnimation();
  const int current = model->GetCurImage();
  const std::vector<int> images =
      AnimationImages(modal, current, model->GetNbrImages(), _N_SKIP_IMAGE);
  const int width = canvasPane->GetWidth(), height = canvasPane->GetHeight();
  const std::string before = statusText;

  // Frames are drawn with the camera as it is; commands and ticks wait.
  exporting = true;
  canvasPane->vglMakeCurrent();
  std::string why;
  GifWriter writer;
  bool ok = writer.Open(path, width, height, why);
  if (ok) {
    bool written = true;
    const bool drawn = RecordFrames(
        *model, images, width, height,
        [&](const Picture& p) { return written = writer.AddFrame(p, kGifFrameDelayCs, why); },
        [&](int done, int total) {
          char text[96];
          std::snprintf(text, sizeof text, "Saving animation: image %d of %d", done, total);
          SetString(CMD_STATUS, text);
          // The frame just saved is shown, the status text repainted.
          canvasPane->vglFlush();
          theApp->CheckEvents();
          canvasPane->vglMakeCurrent();
        });
    if (!drawn && written) why = "the picture could not be read back";
    ok = drawn && written && writer.Close(why);
  }

  // Back to the image shown before (a recorded animation from its first
  // image when it showed the geometry alone).
  if (modal) {
    ReturnToImage(*model, current, true);
  } else if (model->GetCurImage() != (current < 1 ? 1 : current)) {
    model->LoadImage(current < 1 ? 1 : current);
  }
  GLRenderScene();
  SetString(CMD_STATUS, before.c_str());
  exporting = false;
  if (!ok) Notice(("Was not able to save animation " + path + ": " + why).c_str());
}
