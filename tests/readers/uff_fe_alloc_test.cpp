// Allocation failures while universal files of FE solvers and modal test
// systems are read (nodes of 2411, elements of 2412, modes of 2414, local
// coordinate systems): every allocation is made to fail in turn.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "alloc_failure.h"
#include "uff_alloc_util.h"
#include "uff_test_util.h"

namespace {

using namespace alloc_failure;
using namespace uff_test;

class UffFeAllocation : public ::testing::TestWithParam<const char*> {};

TEST_P(UffFeAllocation, EveryFailureGivesAStatus) {
  const std::string path = Fixture(GetParam());
  int fives = 0;
  const long at = ConstructFailingEachAllocation(path, 20000, fives,
                                                 [](const def_uff& s) { EXPECT_GT(s.nbrNodes, 0); });
  EXPECT_GT(fives, 3) << at << " allocations";
}

INSTANTIATE_TEST_SUITE_P(Fixtures, UffFeAllocation,
                         ::testing::Values("fe_part.unv", "fe_complex.unv", "modal_test.unv", "modal_test_18.unv",
                                           "elements_only.unv"));

}  // namespace
