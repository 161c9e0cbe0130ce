// Allocation failures on demand for the allocation tests: replacements of the
// global allocation functions that count allocations and make a chosen one
// fail, and the loop that makes each allocation of an action fail in turn.
// It defines those functions, so exactly one source file of a test program
// includes it.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <new>

namespace alloc_failure {

// The allocation with this number fails while `counting` is set; -1: none.
bool counting = false;
long failAt = -1;
long allocations = 0;
bool injected = false;      // the allocation numbered failAt was made to fail
std::size_t largest = 0;    // largest request while counting

bool ShouldFail(std::size_t n) {
  if (!counting) return false;
  if (n > largest) largest = n;
  if (allocations++ == failAt) {
    injected = true;
    return true;
  }
  return false;
}

void* Allocate(std::size_t n) { return std::malloc(n == 0 ? 1 : n); }

// Runs `action` counting allocations from 0, the one numbered `at` failing;
// returns whether an exception left it. `injected` tells afterwards whether
// the action reached that allocation.
template <typename Action>
bool RunFailingAt(long at, Action&& action) {
  failAt = at;
  allocations = 0;
  injected = false;
  counting = true;
  bool thrown = false;
  try {
    action();
  } catch (...) {
    thrown = true;
  }
  counting = false;
  return thrown;
}

// Runs `action` once for every allocation it makes, that allocation failing
// (0, 1, 2, ...), until a run reaches no failing allocation: that last run is
// complete. After each run `check(at, complete)` looks at its outcome. An
// exception out of `action` is a failure (`what` names the action), and so
// is an action that makes more than `limit` allocations. Returns the number
// of allocations of the complete run.
template <typename Action, typename Check>
long FailEachAllocation(const char* what, long limit, Action&& action, Check&& check) {
  for (long at = 0;; ++at) {
    if (RunFailingAt(at, action)) ADD_FAILURE() << "exception out of " << what << " at allocation " << at;
    const bool complete = !injected;
    check(at, complete);
    if (complete) return at;
    if (at >= limit) {
      ADD_FAILURE() << what << " makes more than " << limit << " allocations";
      return at;
    }
  }
}

// The same for a constructor: `make(memory)` constructs the object in
// `memory` (placement new) and returns it; `check(object, at, complete)`
// sees each object the constructor left, which is destroyed after it.
template <typename T, typename Make, typename Check>
long ConstructFailingEachAllocation(long limit, Make&& make, Check&& check) {
  void* memory = ::operator new(sizeof(T));
  T* object = nullptr;
  const long at = FailEachAllocation(
      "the constructor", limit, [&] { object = make(memory); },
      [&](long n, bool complete) {
        if (object == nullptr) return;
        check(*object, n, complete);
        object->~T();
        object = nullptr;
      });
  ::operator delete(memory);
  return at;
}

}  // namespace alloc_failure

// Every form goes through malloc/free so that replaced and default forms never mix.
void* operator new(std::size_t n) {
  void* p = alloc_failure::ShouldFail(n) ? nullptr : alloc_failure::Allocate(n);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void* operator new[](std::size_t n) {
  void* p = alloc_failure::ShouldFail(n) ? nullptr : alloc_failure::Allocate(n);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  return alloc_failure::ShouldFail(n) ? nullptr : alloc_failure::Allocate(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  return alloc_failure::ShouldFail(n) ? nullptr : alloc_failure::Allocate(n);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
