// Shared by the fuzz targets: the input written to files of a private folder
// (the readers take paths), and an input cut into the parts of a file pair.
#pragma once

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace fuzzfiles {

// Line that separates the files of a pair in one input ("geometry, the line,
// then the companion file"); the dictionaries hold it.
constexpr const char kSeparator[] = "\n#--8<--\n";

// A folder of this process, made once.
inline const std::string& Folder() {
  static const std::string dir = [] {
    // Memory-backed when the system has it: every run writes its files.
    const char* tmp = getenv("TMPDIR");
    std::string base = tmp && *tmp ? tmp : access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
    std::string t = base + "/oscivista-fuzz-XXXXXX";
    std::vector<char> buf(t.begin(), t.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) abort();
    return std::string(buf.data());
  }();
  return dir;
}

inline std::string Write(const std::string& name, const uint8_t* data, size_t size) {
  const std::string path = Folder() + "/" + name;
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) abort();
  if (size > 0 && std::fwrite(data, 1, size, f) != size) abort();
  std::fclose(f);
  return path;
}

inline void Remove(const std::string& name) { unlink((Folder() + "/" + name).c_str()); }

// The input cut at the first separator: {before, after}; no separator: {all, ""}.
inline std::vector<std::string> Split(const uint8_t* data, size_t size) {
  const std::string all(reinterpret_cast<const char*>(data), size);
  const std::string sep(kSeparator);
  const size_t at = all.find(sep);
  if (at == std::string::npos) return {all, std::string()};
  return {all.substr(0, at), all.substr(at + sep.size())};
}

inline std::string Write(const std::string& name, const std::string& text) {
  return Write(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Walks a modal scene as a user would: steps, modes in and out of order, the
// first, last and a middle image.
template <class Scene>
void WalkModes(Scene& s) {
  for (int i = 0; i < 3; ++i) s.Next();
  for (int mode : {2, 3, 0, 1}) s.LoadMode(mode);
  for (int k : {1, s.GetNbrImages(), 7}) s.LoadImage(k);
  s.Next();
}

}  // namespace fuzzfiles
