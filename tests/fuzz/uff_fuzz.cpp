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
    for (int i = 0; i < 3; ++i) s->Next();
    for (int mode : {2, 3, 0, 1}) s->LoadMode(mode);
    for (int k : {1, s->GetNbrImages(), 7}) s->LoadImage(k);
    s->Next();
  }
  delete s;
  return 0;
}
