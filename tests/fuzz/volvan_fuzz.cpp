// Fuzz target: a geometry file with its animation (input: the .vol text, the
// separator line, the .van text), opened as the program opens it, then
// stepped and scrolled as a user would.
#include <cstddef>
#include <cstdint>

#include "fuzz_files.h"
#include "readers/volume.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> parts = fuzzfiles::Split(data, size);
  const std::string vol = fuzzfiles::Write("model.vol", parts[0]);
  fuzzfiles::Write("model.van", parts[1]);
  int status = 0;
  def_volvan* s = new def_volvan(vol.c_str(), status);
  if (status <= 3) {
    const int n = s->GetNbrImages();
    for (int i = 0; i < 4; ++i) s->Next();
    for (int k : {1, n, n / 2, n + 1, 0, -1}) s->LoadImage(k);
    s->Next();
  }
  // Destroyed through its own class: it is the most derived one.
  delete s;
  return 0;
}
