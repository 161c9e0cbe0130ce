// Fuzz target: a geometry file with its modes (input: the .vol text, the
// separator line, the .vmo text), opened as the program opens it, then other
// modes loaded and the shapes played.
#include <cstddef>
#include <cstdint>

#include "fuzz_files.h"
#include "readers/volume.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> parts = fuzzfiles::Split(data, size);
  const std::string vol = fuzzfiles::Write("model.vol", parts[0]);
  fuzzfiles::Write("model.vmo", parts[1]);
  int status = 0;
  def_volvmo* s = new def_volvmo(vol.c_str(), status);
  if (status <= 3) {
    fuzzfiles::WalkModes(*s);
  }
  // Destroyed through its own class: it is the most derived one.
  delete s;
  return 0;
}
