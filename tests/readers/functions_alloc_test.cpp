// Allocation failures while measured functions are opened: every allocation
// of the constructor of the functions' scene is made to fail in turn, for
// the test geometry with functions of every kind of file (text with uneven
// lines and functions left out, binary, a time record, FE results). The
// constructor must report a status (5, memory) and never throw or leak; the
// complete run shows what it should.
#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "alloc_failure.h"
#include "readers/status.h"
#include "readers/ufffun.h"

namespace {

using namespace alloc_failure;

std::string Fixture(const std::string& name) { return std::string(FUNCTIONS_TEST_DATA) + "/" + name; }

struct AllocCase {
  const char* name;
  const char* geometry;
  const char* functions;
  FunctionView view;  // of the complete run
};
void PrintTo(const AllocCase& c, std::ostream* os) { *os << c.name; }

class FunctionAllocation : public ::testing::TestWithParam<AllocCase> {};

TEST_P(FunctionAllocation, EveryFailureGivesAStatus) {
  const AllocCase& c = GetParam();
  const std::string geometry = Fixture(c.geometry), functions = Fixture(c.functions);
  int status = -1, fives = 0;
  // Outcomes kept to be checked once the progress output is no longer captured.
  std::vector<std::pair<long, int>> others;
  int completeStatus = -1;
  FunctionView completeView = FunctionView::Rest;
  ::testing::internal::CaptureStdout();
  const long at = ConstructFailingEachAllocation<def_ufffun>(
      200000,
      [&](void* memory) {
        status = -1;
        return new (memory) def_ufffun(geometry.c_str(), functions.c_str(), status);
      },
      [&](const def_ufffun& s, long n, bool complete) {
        if (complete) {
          completeStatus = status;
          completeView = s.View();
        } else if (status == UFF_NO_MEMORY) {
          ++fives;
        } else {
          others.push_back({n, status});
        }
      });
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(completeStatus, FUN_OK);
  EXPECT_EQ(completeView, c.view);
  for (const auto& o : others) ADD_FAILURE() << "allocation " << o.first << ": status " << o.second;
  EXPECT_GT(fives, 10) << at << " allocations";
  std::printf("%ld allocations, %d gave status 5\n", at, fives);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FunctionAllocation,
    ::testing::Values(AllocCase{"UnevenText", "bracket_test.unv", "bracket_uneven.unv", FunctionView::Line},
                      AllocCase{"BinaryHammer", "nodes_only_15.unv", "bracket_hammer_le.unv", FunctionView::Line},
                      AllocCase{"TimeRecord", "bracket_test.unv", "bracket_time.unv", FunctionView::Record},
                      AllocCase{"FeResults", "nodes_only_2411.unv", "fe_beam_results.unv", FunctionView::Line}),
    [](const ::testing::TestParamInfo<AllocCase>& i) { return std::string(i.param.name); });

}  // namespace
