// Allocation failures while a universal model is read: every allocation of
// the constructor is made to fail in turn; the constructor must report
// status 5 (or the mode's own result) and never throw or leak.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "uff_test_util.h"

namespace {

// The allocation with this number fails while `counting` is set; -1: none.
bool counting = false;
long failAt = -1;
long allocations = 0;
bool injected = false;

bool ShouldFail() {
  if (!counting) return false;
  if (allocations++ == failAt) {
    injected = true;
    return true;
  }
  return false;
}

void* Allocate(std::size_t n) { return std::malloc(n == 0 ? 1 : n); }

}  // namespace

// Every form goes through malloc/free so that replaced and default forms never mix.
void* operator new(std::size_t n) {
  void* p = ShouldFail() ? nullptr : Allocate(n);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void* operator new[](std::size_t n) {
  void* p = ShouldFail() ? nullptr : Allocate(n);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return ShouldFail() ? nullptr : Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return ShouldFail() ? nullptr : Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

using namespace uff_test;

TEST(UffAllocation, EveryFailureGivesAStatus) {
  std::string geometry = Put("m.unv", FiveNodes() + Dataset82("6", "1 2 3 0 4 5") + RealMode());
  int fives = 0;
  for (failAt = 0;; ++failAt) {
    allocations = 0;
    injected = false;
    int status = -1;
    void* memory = ::operator new(sizeof(def_uff));
    def_uff* s = nullptr;
    counting = true;
    try {
      s = new (memory) def_uff(geometry.c_str(), geometry.c_str(), status);
    } catch (...) {
      counting = false;
      ADD_FAILURE() << "exception out of the constructor at allocation " << failAt;
    }
    counting = false;
    bool done = !injected;
    if (s != nullptr) {
      if (done) {
        EXPECT_EQ(status, 0);
        EXPECT_EQ(s->nbrEdges, 3);
      } else {
        EXPECT_TRUE(status == 5 || status == 1 || status == 2) << "allocation " << failAt << ": " << status;
        if (status == 5) ++fives;
      }
      s->~def_uff();
    }
    ::operator delete(memory);
    if (done) break;
    ASSERT_LT(failAt, 10000);
  }
  EXPECT_GT(fives, 3) << failAt << " allocations";
  std::printf("%ld allocations, %d gave status 5\n", failAt, fives);
}

}  // namespace
