// Repeating timers: one event-loop timeout at a time, re-armed after each tick.
#include "common/platform.h"

vTimer::vTimer() = default;

vTimer::~vTimer() {
  if (_alive) *_alive = false;
  if (_running || _plat) vplat::TimerCancel(this);
}

int vTimer::TimerSet(long msecs) {
  if (msecs < 0) msecs = 0;
  _interval = msecs;
  _running = true;
  _dozing = false;
  ++_generation;
  vplat::TimerSchedule(this, msecs);
  return 0;
}

void vTimer::TimerStop() {
  _running = false;
  _dozing = false;
  ++_generation;
  vplat::TimerCancel(this);
}

void vTimer::TimerTick() {}

void vTimer::_fired() {
  if (!_running) return;  // a stale expiry after TimerStop
  unsigned long generation = _generation;
  bool alive = true;
  bool* outer = _alive;
  _alive = &alive;
  TimerTick();
  if (!alive) {
    if (outer) *outer = false;  // deleted during the tick: so is any outer _fired's timer
    return;
  }
  _alive = outer;
  // Re-arm only when the tick neither stopped nor re-set the timer.
  if (_running && _generation == generation && !_dozing) vplat::TimerSchedule(this, _interval);
}

void vTimer::TimerDoze() {
  if (!_running || _dozing) return;
  _dozing = vplat::TimerDoze(this);
}

void vTimer::_wake() {
  if (!_dozing) return;
  _dozing = false;
  if (_running) vplat::TimerSchedule(this, _interval);
}
