// Repeating timers on the event loop (never threads).
#pragma once

struct vPlatTimer;

class vTimer {
 public:
  vTimer();
  virtual ~vTimer();
  vTimer(const vTimer&) = delete;
  vTimer& operator=(const vTimer&) = delete;

  // Cancels any pending timeout and schedules one msecs ahead; after each
  // TimerTick the next one is scheduled with the same interval. Returns 0.
  virtual int TimerSet(long msecs);
  // Cancels the pending timeout.
  virtual void TimerStop();
  // Called on each expiry. Default does nothing.
  virtual void TimerTick();

  long TimerInterval() const { return _interval; }
  bool TimerRunning() const { return _running; }

  // For the framework and its backends only.
  vPlatTimer* _plat = nullptr;
  void _fired();  // backend: the timeout expired

 private:
  long _interval = 0;
  bool _running = false;
  unsigned long _generation = 0;  // bumped by TimerSet/TimerStop, so a tick can tell it was re-set
  bool* _alive = nullptr;         // set while _fired runs: the tick may delete the timer
};
