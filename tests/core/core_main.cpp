// Entry of the core tests. With --immediate-drawing every test runs with the
// fast drawing switched off, so the same tests check both ways of drawing.
#include <gtest/gtest.h>

#include <cstring>

#include "core_fixture.h"

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--immediate-drawing") == 0) coretest::gFastDraw = 0;
  coretest::ResetCoreGlobals();
  return RUN_ALL_TESTS();
}
