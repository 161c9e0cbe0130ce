// Allocation failures while universal files of FE solvers and modal test
// systems are read (nodes of 2411, elements of 2412, modes of 2414, local
// coordinate systems): every allocation is made to fail in turn.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "alloc_failure.h"
#include "uff_test_util.h"

namespace {

using namespace alloc_failure;
using namespace uff_test;

class UffFeAllocation : public ::testing::TestWithParam<const char*> {};

TEST_P(UffFeAllocation, EveryFailureGivesAStatus) {
  const std::string path = Fixture(GetParam());
  int fives = 0;
  long at = 0;
  for (;; ++at) {
    int status = -1;
    void* memory = ::operator new(sizeof(def_uff));
    def_uff* s = nullptr;
    if (RunFailingAt(at, [&] { s = new (memory) def_uff(path.c_str(), path.c_str(), status); }))
      ADD_FAILURE() << "exception out of the constructor at allocation " << at;
    const bool done = !injected;
    if (s != nullptr) {
      if (done) {
        EXPECT_EQ(status, 0);
        EXPECT_GT(s->nbrNodes, 0);
      } else {
        EXPECT_TRUE(status == 5 || status == 1 || status == 2) << "allocation " << at << ": " << status;
        if (status == 5) ++fives;
      }
      s->~def_uff();
    }
    ::operator delete(memory);
    if (done) break;
    ASSERT_LT(at, 20000);
  }
  EXPECT_GT(fives, 3) << at << " allocations";
}

INSTANTIATE_TEST_SUITE_P(Fixtures, UffFeAllocation,
                         ::testing::Values("fe_part.unv", "fe_complex.unv", "modal_test.unv", "modal_test_18.unv",
                                           "elements_only.unv"));

}  // namespace
