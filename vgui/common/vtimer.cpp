// Repeating timers: one event-loop timeout at a time, re-armed after each tick.
#include "common/platform.h"

vTimer::vTimer() : _data(new vTimerData) {}

vTimer::~vTimer() {
  if (_data->alive) *_data->alive = false;
  if (_data->running || _data->plat) vplat::TimerCancel(this);
  delete _data;
}

bool vTimer::TimerDozing() const { return _data->dozing; }
long vTimer::TimerInterval() const { return _data->interval; }
bool vTimer::TimerRunning() const { return _data->running; }

int vTimer::TimerSet(long msecs) {
  if (msecs < 0) msecs = 0;
  _data->interval = msecs;
  _data->running = true;
  _data->dozing = false;
  ++_data->generation;
  vplat::TimerSchedule(this, msecs);
  return 0;
}

void vTimer::TimerStop() {
  _data->running = false;
  _data->dozing = false;
  ++_data->generation;
  vplat::TimerCancel(this);
}

void vTimer::TimerTick() {}

void vTimer::fired() {
  if (!_data->running) return;  // a stale expiry after TimerStop
  unsigned long generation = _data->generation;
  bool alive = true;
  bool* outer = _data->alive;
  _data->alive = &alive;
  TimerTick();
  if (!alive) {
    if (outer) *outer = false;  // deleted during the tick: so is any outer tick's timer
    return;
  }
  _data->alive = outer;
  // Re-arm only when the tick neither stopped nor re-set the timer.
  if (_data->running && _data->generation == generation && !_data->dozing) vplat::TimerSchedule(this, _data->interval);
}

void vTimer::TimerDoze() {
  if (!_data->running || _data->dozing) return;
  _data->dozing = vplat::TimerDoze(this);
}

void vTimer::wake() {
  if (!_data->dozing) return;
  _data->dozing = false;
  if (_data->running) vplat::TimerSchedule(this, _data->interval);
}
