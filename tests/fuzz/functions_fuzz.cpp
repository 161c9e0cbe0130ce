// Fuzz target: measured functions (input: the geometry file, the separator
// line, the function file; without a separator one file serves as both),
// opened as the program opens them, then shown in every way: lines, peaks,
// as displacements, filled, a sweep, the time record and static results,
// their images stepped.
#include <cstddef>
#include <cstdint>

#include "fuzz_files.h"
#include "readers/status.h"
#include "readers/ufffun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> parts = fuzzfiles::Split(data, size);
  const std::string geometry = fuzzfiles::Write("model.unv", parts[0]);
  const bool oneFile = parts[1].empty();
  const std::string functions = oneFile ? geometry : fuzzfiles::Write("functions.unv", parts[1]);
  int status = 0;
  def_ufffun* s = new def_ufffun(geometry.c_str(), functions.c_str(), status);
  if (status <= FUN_NOTHING_TO_SHOW || status == FUN_NO_MATCH) {
    const int lines = s->LineCount();
    for (int k : {0, lines / 2, lines - 1, lines, -1}) s->ShowLine(k);
    for (int i = 0; i < 3; ++i) s->Next();
    s->SetAsDisplacement(true);
    s->SetFill(true);
    for (int mode : {1, 2, 0, 99}) s->LoadMode(mode);
    s->StartSweep(lines - 1, lines > 8 ? lines - 9 : 0, 3);
    for (int k : {1, s->GetNbrImages(), 7}) s->LoadImage(k);
    s->Next();
    s->ShowRecord();
    for (int k : {1, s->GetNbrImages(), 0}) s->LoadImage(k);
    s->Next();
    s->ShowStatic(0);
    s->LoadImage(25);
    s->SetFill(false);
    s->SetAsDisplacement(false);
    s->StatusText();
    s->InfoText();
    s->ListModes();
  }
  delete s;
  return 0;
}
