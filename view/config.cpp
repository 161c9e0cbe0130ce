// View configuration files (.cfg): reading them into the view globals and
// writing the current view.
#include "view/config.h"

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <locale>
#include <string>

#include "scene/anime.h"
#include "scene/render.h"
#include "view/camera.h"

namespace {

// Longest token of the format; longer ones are unknown words.
constexpr std::size_t kMaxToken = 999;

enum class Kind { kInt, kDouble, kFloat };

struct Key {
  const char* name;
  Kind kind;
  void* target;  // the global that receives the value
};

// Reads a value of the key's type into a temporary and stores it only when
// it was read, so a malformed value leaves the global as it was.
template <typename T>
void ReadValue(std::istream& in, void* target) {
  T v{};
  if (in >> v) *static_cast<T*>(target) = v;
}

}  // namespace

int Lecture_Config(const char* path) {
  if (path == nullptr) return 1;
  std::ifstream in;
  in.imbue(std::locale::classic());
  in.open(path);
  if (!in.is_open() || !in.good()) return 1;

  int preset = 2;  // _FILAIRE: 0 wire frame with sides, 1 wire frame, other: none
  const Key keys[] = {
      {"_ORTHO", Kind::kInt, &_ORTHO},
      {"_FILAIRE", Kind::kInt, &preset},
      {"SHOWNODES", Kind::kInt, &SHOWNODES},
      {"SHOWEDGES", Kind::kInt, &SHOWEDGES},
      {"SHOWSIDES", Kind::kInt, &SHOWSIDES},
      {"NodeRadius", Kind::kDouble, &NodeRadius},
      {"EdgeRadius", Kind::kDouble, &EdgeRadius},
      {"_CENTER_X", Kind::kFloat, &_CENTER_X},
      {"_CENTER_Y", Kind::kFloat, &_CENTER_Y},
      {"_CENTER_Z", Kind::kFloat, &_CENTER_Z},
      {"_THETA", Kind::kFloat, &_THETA},
      {"_PHI", Kind::kFloat, &_PHI},
      {"_GAMMA", Kind::kFloat, &_GAMMA},
      {"_DIST", Kind::kFloat, &_DIST},
      {"_LARGEUR", Kind::kFloat, &_LARGEUR},
      {"_N_SKIP_IMAGE", Kind::kInt, &_N_SKIP_IMAGE},
      {"_COULEUR_FOND", Kind::kInt, &_COULEUR_FOND},
  };

  // Conform: the last token is a key's value, read without error and
  // followed by white space.
  int conform = 0;
  std::string token;
  while (in.rdstate() == std::ios::goodbit) {
    if (!(in >> token)) break;
    conform = 0;
    if (token.size() <= kMaxToken) {
      for (const Key& k : keys) {
        if (token != k.name) continue;
        switch (k.kind) {
          case Kind::kInt: ReadValue<int>(in, k.target); break;
          case Kind::kDouble: ReadValue<double>(in, k.target); break;
          case Kind::kFloat: ReadValue<float>(in, k.target); break;
        }
        conform = 1;
        break;
      }
    }
    if (in.rdstate() != std::ios::goodbit) conform = 0;
  }
  in.close();
  if (conform == 0) return 2;

  if (preset == 0 || preset == 1) {
    SHOWNODES = 0;
    SHOWEDGES = 1;
    SHOWSIDES = preset == 0 ? 1 : 0;
    NodeRadius = _LARGEUR * 0.005;
    EdgeRadius = _LARGEUR * 0.003;
  }
  rotation_phi_theta();
  ortho_perspective();
  Change_Couleur_Fond(_COULEUR_FOND);
  GLRenderScene();
  return 0;
}

int Sauve_Config(const char* path) {
  if (path == nullptr) return 1;
  // Written beside the target and renamed over it once complete, so a failed
  // write never leaves a truncated file where a good one stood.
  const std::string tmp = std::string(path) + ".tmp" + std::to_string(static_cast<long>(getpid()));
  {
    std::ofstream out;
    out.imbue(std::locale::classic());
    out.open(tmp, std::ios::out | std::ios::trunc);
    if (!out.is_open()) return 2;
    out << "_ORTHO " << _ORTHO << " SHOWNODES " << SHOWNODES << " SHOWEDGES " << SHOWEDGES
        << " SHOWSIDES " << SHOWSIDES << "\n"
        << "NodeRadius " << NodeRadius << " EdgeRadius " << EdgeRadius << "\n"
        << "_CENTER_X " << _CENTER_X << " _CENTER_Y " << _CENTER_Y << " _CENTER_Z " << _CENTER_Z
        << "\n"
        << "_THETA " << _THETA << " _PHI " << _PHI << " _GAMMA " << _GAMMA << "\n"
        << "_DIST " << _DIST << "\n"
        << " _LARGEUR " << _LARGEUR << "\n"
        << "_N_SKIP_IMAGE " << _N_SKIP_IMAGE << "\n"
        << "_COULEUR_FOND " << _COULEUR_FOND << "\n";
    out.flush();
    const bool written = out.good();
    out.close();
    if (!written || out.fail()) {
      std::remove(tmp.c_str());
      return 2;
    }
  }
  if (std::rename(tmp.c_str(), path) != 0) {
    std::remove(tmp.c_str());
    return 2;
  }
  return 0;
}
