// Headless backend: timers that expire only when the test ticks them.
#include <algorithm>

#include "headless/headless_internal.h"

namespace vheadless {

using detail::state;

namespace {

vPlatTimer* bySerial(unsigned long serial) {
  for (auto& t : state().timers)
    if (t->serial == serial) return t.get();
  return nullptr;
}

}  // namespace

int TickTimers(int n) {
  int fired = 0;
  for (int round = 0; round < n; ++round) {
    // Ticks run application code that may set, stop or delete timers:
    // take the pending ones now and look each up again before firing it.
    std::vector<unsigned long> due;
    for (auto& t : state().timers)
      if (t->pending) due.push_back(t->serial);
    for (unsigned long serial : due) {
      vPlatTimer* t = bySerial(serial);
      if (!t || !t->pending) continue;
      t->pending = false;
      ++fired;
      vFramework::fired(t->timer);
    }
  }
  return fired;
}

std::vector<vTimer*> PendingTimers() {
  std::vector<vTimer*> out;
  for (auto& t : state().timers)
    if (t->pending) out.push_back(t->timer);
  return out;
}

bool TimerPending(const vTimer* t) { return t && vFramework::plat(t) && vFramework::plat(t)->pending; }

long PendingInterval(const vTimer* t) { return TimerPending(t) ? vFramework::plat(t)->interval : -1; }

int TimerScheduleCount() { return state().scheduleCount; }

}  // namespace vheadless

namespace vplat {

using vheadless::detail::state;

void TimerSchedule(vTimer* t, long ms) {
  if (!t) return;
  if (!vFramework::plat(t)) {
    auto rec = std::make_unique<vPlatTimer>();
    rec->timer = t;
    rec->serial = ++state().timerSerial;
    vFramework::plat(t) = rec.get();
    state().timers.push_back(std::move(rec));
  }
  vFramework::plat(t)->interval = ms;
  vFramework::plat(t)->pending = true;
  ++state().scheduleCount;
}

// The record goes with the pending timeout, so none outlives its timer.
// Headless events are calls of the test, not a queue the backend watches: a
// timer never dozes here, it keeps ticking when the test says so.
bool TimerDoze(vTimer*) { return false; }

void TimerCancel(vTimer* t) {
  if (!t || !vFramework::plat(t)) return;
  vPlatTimer* rec = vFramework::plat(t);
  vFramework::plat(t) = nullptr;
  auto& list = state().timers;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [rec](const std::unique_ptr<vPlatTimer>& r) { return r.get() == rec; }),
             list.end());
}

}  // namespace vplat
