// Constructs a universal scene once for every allocation it makes, that
// allocation failing: each attempt must give a status, never an exception.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>

#include "alloc_failure.h"
#include "readers/uff.h"

namespace uff_test {

// Calls `complete` on the scene built when no allocation failed; returns
// the number of allocations and sets `fives` to the attempts that gave 5.
inline long ConstructFailingEachAllocation(const std::string& path, long limit, int& fives,
                                           const std::function<void(const def_uff&)>& complete) {
  using namespace alloc_failure;
  fives = 0;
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
        complete(*s);
      } else {
        EXPECT_TRUE(status == 5 || status == 1 || status == 2) << "allocation " << at << ": " << status;
        if (status == 5) ++fives;
      }
      s->~def_uff();
    }
    ::operator delete(memory);
    if (done) break;
    if (at >= limit) {
      ADD_FAILURE() << "more than " << limit << " allocations";
      break;
    }
  }
  return at;
}

}  // namespace uff_test
