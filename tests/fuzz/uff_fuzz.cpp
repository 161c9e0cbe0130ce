// Fuzz target: universal files (input: the geometry file, the separator line,
// the modal file; without a separator one file serves as both), opened as
// the program opens them, then other modes loaded and the shapes played.
#include <cstddef>
#include <cstdint>

#include "fuzz_files.h"
#include "readers/uff.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> parts = fuzzfiles::Split(data, size);
  const std::string geometry = fuzzfiles::Write("model.unv", parts[0]);
  const bool oneFile = parts[1].empty();
  const std::string modal = oneFile ? geometry : fuzzfiles::Write("modes.unv", parts[1]);
  int status = 0;
  def_uff* s = new def_uff(geometry.c_str(), modal.c_str(), status);
  if (status <= 1) {
    fuzzfiles::WalkModes(*s);
  }
  delete s;
  return 0;
}
