// Fuzz target: the view configuration reader on any text.
#include <cstddef>
#include <cstdint>

#include "fuzz_files.h"
#include "view/config.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string path = fuzzfiles::Write("view.cfg", data, size);
  Lecture_Config(path.c_str());
  return 0;
}
