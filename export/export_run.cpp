// The program's --export: see export_run.h.
#include "export/export_run.h"

#include <cctype>
#include <iostream>
#include <streambuf>
#include <new>
#include <string>
#include <vector>

#include "export/frames.h"
#include "export/gif_file.h"
#include "export/offscreen_gl.h"
#include "export/png_file.h"
#include "model/notices.h"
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

// A text told in a notice box, on one line: each line break and the blanks
// around it become one blank.
std::string OneLine(const char* text) {
  std::string out;
  for (const char* p = text; *p; ++p) {
    if (*p != '\n') {
      out += *p;
      continue;
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    while (p[1] == ' ') ++p;
    out += ' ';
  }
  return out;
}

// The model and the marker of one export, gone with it.
struct Scenes {
  OpenModel model;
  ~Scenes() {
    while (n_scene > 0) Remove_Scene();
    model.Close();
    delete s1;
    s1 = nullptr;
  }
};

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

// Readers print progress lines on standard output as they read (the
// window's terminal shows them); an export prints only what went wrong,
// unless asked to be verbose. While it lives, standard output's stream
// writes go nowhere.
class QuietOutput {
 public:
  explicit QuietOutput(bool quiet) : saved_(quiet ? std::cout.rdbuf(&nowhere_) : nullptr) {}
  ~QuietOutput() {
    if (saved_ != nullptr) std::cout.rdbuf(saved_);
  }
  QuietOutput(const QuietOutput&) = delete;
  QuietOutput& operator=(const QuietOutput&) = delete;

 private:
  struct Nowhere : std::streambuf {
    int overflow(int c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
  };
  Nowhere nowhere_;
  std::streambuf* saved_;
};

class Failure {
 public:
  Failure(const char* program, FILE* err) : program_(program), err_(err) {}
  bool operator()(const std::string& what) const {
    std::fprintf(err_, "%s: %s\n", program_, what.c_str());
    std::fflush(err_);
    return false;
  }

 private:
  const char* program_;
  FILE* err_;
};

}  // namespace

bool RunExport(const ExportRequest& request, const char* program, FILE* err) {
  const Failure fail(program ? program : "oscivista", err);
  const ModelFiles& files = request.model;
  if (files.geometry.empty()) return fail("no model to export");
  const int width = request.width > 0 ? request.width : kDefaultExportWidth;
  const int height = request.height > 0 ? request.height : kDefaultExportHeight;
  const bool gif = EndsWithGif(request.path);

  OffscreenGL gl(width, height);
  if (!gl.ok()) return fail("cannot draw offscreen: " + gl.error());
  GLSetupRC();
  Scenes scenes;
  s1 = new (std::nothrow) def_repere();
  if (s1 == nullptr) return fail(NoMemoryText());
  Add_Scene(s1);
  GLResize(width, height);

  if (!request.config.empty() && Lecture_Config(request.config.c_str()) != CONFIG_APPLIED)
    return fail(request.config + ": cannot read this view configuration file");

  OpenResult opened;
  ModeResult moded;
  {
    QuietOutput quiet(!request.verbose);
    opened = scenes.model.Open(files);
    if (!opened.problem && request.mode > 0) moded = scenes.model.LoadMode(request.mode);
  }
  if (opened.problem)
    return fail(opened.problemFile.empty() ? OneLine(opened.problem)
                                           : opened.problemFile + ": " + OneLine(opened.problem));
  def_scene* model = scenes.model.Scene();
  const bool modal = !scenes.model.IsAnimation();
  if (request.mode > 0 && !moded.loaded())
    return fail("mode " + std::to_string(request.mode) + ": " + OneLine(moded.problem.c_str()));
  if (!request.view.empty()) ApplyView(request.view);

  const int count = model->GetNbrImages();
  if (gif && count == 0) return fail(files.geometry + ": geometry only, no mode to animate");
  std::vector<int> images;
  if (request.firstImage > 0) {
    // Every image asked for is one the animation holds (a mode's go on
    // periodically): a range past the end is refused, not cut short.
    const int past = request.firstImage > count ? request.firstImage : request.lastImage;
    if (!modal && past > count)
      return fail("image " + std::to_string(past) + " is past the last image (" + std::to_string(count) + ")");
    images = ImageRange(modal, request.firstImage, gif ? request.lastImage : request.firstImage, count);
  } else if (gif) {
    images = AnimationImages(modal, model->GetCurImage(), count, _N_SKIP_IMAGE);
  } else {
    images.push_back(model->GetCurImage());  // the picture as opened
  }
  if (images.empty()) return fail(files.geometry + ": no images to draw");

  const std::string& out = request.path;
  std::string why;
  if (!gif) {
    Picture picture;
    if (!RecordFrames(*model, images, width, height, [&picture](const Picture& p) {
          picture = p;
          return true;
        }))
      return fail("cannot read the drawn picture back");
    if (!WritePngFile(out, picture, why)) return fail(out + ": " + why);
    return true;
  }

  GifWriter writer;
  if (!writer.Open(out, width, height, why)) return fail(out + ": " + why);
  bool written = true;
  const bool drawn = RecordFrames(*model, images, width, height, [&](const Picture& p) {
    written = writer.AddFrame(p, kGifFrameDelayCs, why);
    return written;
  });
  if (!written) return fail(out + ": " + why);
  if (!drawn) return fail("cannot read the drawn picture back");
  if (!writer.Close(why)) return fail(out + ": " + why);
  return true;
}
