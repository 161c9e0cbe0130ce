// Allocation failures while universal files are read: every allocation of the
// constructor is made to fail in turn, for a model written by the tests and
// for the files of FE solvers and modal test systems (nodes of 2411, elements
// of 2412, modes of 2414, local coordinate systems). The constructor must
// report a status (5, or the mode's own result) and never throw or leak.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <ostream>
#include <string>

#include "alloc_failure.h"
#include "uff_test_util.h"

namespace {

using namespace alloc_failure;
using namespace uff_test;

struct AllocCase {
  const char* name;
  const char* fixture;   // a file of data/uff; nullptr: `text` instead
  std::string text;
  long limit;            // allocations at the most
  std::function<void(const def_uff&)> complete;  // checks the scene no failure touched
};

const AllocCase kAllocCases[] = {
    {"TracesAndRealMode", nullptr, FiveNodes() + Dataset82("6", "1 2 3 0 4 5") + RealMode(), 10000,
     [](const def_uff& s) { EXPECT_EQ(s.nbrEdges, 3); }},
    {"FePart", "fe_part.unv", "", 20000, [](const def_uff& s) { EXPECT_GT(s.nbrNodes, 0); }},
    {"FeComplex", "fe_complex.unv", "", 20000, [](const def_uff& s) { EXPECT_GT(s.nbrNodes, 0); }},
    {"ModalTest", "modal_test.unv", "", 20000, [](const def_uff& s) { EXPECT_GT(s.nbrNodes, 0); }},
    {"ModalTest18", "modal_test_18.unv", "", 20000, [](const def_uff& s) { EXPECT_GT(s.nbrNodes, 0); }},
    {"ElementsOnly", "elements_only.unv", "", 20000, [](const def_uff& s) { EXPECT_GT(s.nbrNodes, 0); }},
};

void PrintTo(const AllocCase& c, std::ostream* os) { *os << c.name; }

class UffAllocation : public ::testing::TestWithParam<AllocCase> {};

TEST_P(UffAllocation, EveryFailureGivesAStatus) {
  const AllocCase& c = GetParam();
  const std::string path = c.fixture != nullptr ? Fixture(c.fixture) : Put("m.unv", c.text);
  int status = -1;
  int fives = 0;
  const long at = ConstructFailingEachAllocation<def_uff>(
      c.limit,
      [&](void* memory) {
        status = -1;
        return new (memory) def_uff(path.c_str(), path.c_str(), status);
      },
      [&](const def_uff& s, long n, bool complete) {
        if (complete) {
          EXPECT_EQ(status, 0);
          c.complete(s);
        } else {
          EXPECT_TRUE(status == 5 || status == 1 || status == 2) << "allocation " << n << ": " << status;
          if (status == 5) ++fives;
        }
      });
  EXPECT_GT(fives, 3) << at << " allocations";
  std::printf("%ld allocations, %d gave status 5\n", at, fives);
}

INSTANTIATE_TEST_SUITE_P(Files, UffAllocation, ::testing::ValuesIn(kAllocCases),
                         [](const ::testing::TestParamInfo<AllocCase>& i) { return std::string(i.param.name); });

}  // namespace
