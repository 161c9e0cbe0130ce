// Allocation failures while a universal model is read: every allocation of
// the constructor is made to fail in turn; the constructor must report
// status 5 (or the mode's own result) and never throw or leak.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "alloc_failure.h"
#include "uff_test_util.h"

namespace {

using namespace alloc_failure;
using namespace uff_test;

TEST(UffAllocation, EveryFailureGivesAStatus) {
  std::string geometry = Put("m.unv", FiveNodes() + Dataset82("6", "1 2 3 0 4 5") + RealMode());
  int fives = 0;
  long at = 0;
  for (;; ++at) {
    int status = -1;
    void* memory = ::operator new(sizeof(def_uff));
    def_uff* s = nullptr;
    if (RunFailingAt(at, [&] { s = new (memory) def_uff(geometry.c_str(), geometry.c_str(), status); }))
      ADD_FAILURE() << "exception out of the constructor at allocation " << at;
    const bool done = !injected;
    if (s != nullptr) {
      if (done) {
        EXPECT_EQ(status, 0);
        EXPECT_EQ(s->nbrEdges, 3);
      } else {
        EXPECT_TRUE(status == 5 || status == 1 || status == 2) << "allocation " << at << ": " << status;
        if (status == 5) ++fives;
      }
      s->~def_uff();
    }
    ::operator delete(memory);
    if (done) break;
    ASSERT_LT(at, 10000);
  }
  EXPECT_GT(fives, 3) << at << " allocations";
  std::printf("%ld allocations, %d gave status 5\n", at, fives);
}

}  // namespace
