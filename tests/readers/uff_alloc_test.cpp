// Allocation failures while a universal model is read: every allocation of
// the constructor is made to fail in turn; the constructor must report
// status 5 (or the mode's own result) and never throw or leak.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "alloc_failure.h"
#include "uff_alloc_util.h"
#include "uff_test_util.h"

namespace {

using namespace alloc_failure;
using namespace uff_test;

TEST(UffAllocation, EveryFailureGivesAStatus) {
  std::string geometry = Put("m.unv", FiveNodes() + Dataset82("6", "1 2 3 0 4 5") + RealMode());
  int fives = 0;
  const long at = ConstructFailingEachAllocation(geometry, 10000, fives,
                                                 [](const def_uff& s) { EXPECT_EQ(s.nbrEdges, 3); });
  EXPECT_GT(fives, 3) << at << " allocations";
  std::printf("%ld allocations, %d gave status 5\n", at, fives);
}

}  // namespace
