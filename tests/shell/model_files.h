// Small model files written into a private temporary folder for the shell
// tests: geometry, animation, mode, universal and view configuration files.
#pragma once

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "model_text.h"

namespace shelltest {

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/oscivista-shell-XXXXXX";
    const char* p = mkdtemp(tmpl);
    path_ = p ? p : "/tmp";
  }
  ~TempDir() {
    if (DIR* d = opendir(path_.c_str())) {
      while (dirent* e = readdir(d)) {
        std::string n = e->d_name;
        if (n != "." && n != "..") unlink((path_ + "/" + n).c_str());
      }
      closedir(d);
    }
    rmdir(path_.c_str());
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string file(const std::string& name) const { return path_ + "/" + name; }
  std::string write(const std::string& name, const std::string& text) const {
    ovfiles::WriteFile(file(name), text);
    return file(name);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

inline bool FileExists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Reading files and the frame of three nodes, two edges and one triangle, as
// in the reader tests.
using ovfiles::FrameVol;
using ovfiles::ReadFile;

// A frame whose bounding box has the diagonal sqrt(2) * size.
inline std::string ScaledFrameVol(double size) {
  std::ostringstream o;
  o << "Scaled frame\n3 nodes\nP1 0 0 0\nP2 " << size << " 0 0\nP3 0 " << size
    << " 0\n2\nE1 P1 P2 2\nE2 P2 P3 2\n1\nS1 3 P1 P2 P3 4\n";
  return o.str();
}

// Every node at one point: a bounding box of diagonal 0.
inline std::string PointVol() {
  return "All at one point\n3\nA 2 2 2\nB 2 2 2\nC 2 2 2\n1\nE1 A B 1\n0\n";
}

// `images` images of the three-node frame, image k lifting P3 to z = k.
inline std::string FrameVan(int images) {
  std::ostringstream o;
  for (int k = 1; k <= images; ++k)
    o << "0 0 0\n1 0 0\n0 1 " << k << "\n";
  return o.str();
}

// Modes of the three-node frame: mode m at `freq[m]` Hz with damping ratio 0.02 * (m + 1).
inline std::string FrameVmo(int modes) {
  std::ostringstream o;
  for (int m = 0; m < modes; ++m) {
    o << (m + 1) << " 0 " << 12.5 * (m + 1) << " " << 0.02 * (m + 1) << "\n";
    o << "0 0 0.1\n1 0 0.1\n0 1 0.2\n";
    o << "0 0 0\n1 0 0\n0 1 0\n";
  }
  return o.str();
}

// Universal geometry: dataset 15 with nodes 1 to 3, dataset 82 with 1 2 3.
inline std::string UniversalGeometry(bool withNodes = true) {
  std::string s;
  if (withNodes)
    s += "    -1\n    15\n"
         "         1         0         0         1  0.0E+00  0.0E+00  0.0E+00\n"
         "         2         0         0         1  1.0E+00  0.0E+00  0.0E+00\n"
         "         3         0         0         1  0.0E+00  1.0E+00  0.0E+00\n"
         "    -1\n";
  s += "    -1\n    82\n"
       "         1         3         1\n"
       "trace line\n"
       "         1         2         3\n"
       "    -1\n";
  return s;
}

// Universal modal file: one real mode per entry of `freqs`, damping ratio 0.02.
inline std::string UniversalModes(const std::vector<double>& freqs) {
  std::ostringstream o;
  for (size_t m = 0; m < freqs.size(); ++m) {
    o << "    -1\n    55\nid1\nid2\nid3\nid4\nid5\n"
      << "         1         2         2         8         2         3\n"
      << "         2         4         1         " << (m + 1) << "\n"
      << "  " << freqs[m] << "  1.0  0.02  0.0\n";
    for (int n = 1; n <= 3; ++n)
      o << "         " << n << "\n  0.0  0.0  " << 0.1 * n << "\n";
    o << "    -1\n";
  }
  return o.str();
}

}  // namespace shelltest
