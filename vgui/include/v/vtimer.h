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

  // Called from TimerTick when nothing will need a tick until the user or
  // the window system does something: no expiry is scheduled until the next
  // event of the window system, after which the timer goes on with its
  // interval. The interval and the running state stay as they are. A backend
  // without events of its own keeps the timer ticking instead.
  void TimerDoze();
  bool TimerDozing() const { return _dozing; }

  long TimerInterval() const { return _interval; }
  bool TimerRunning() const { return _running; }

  // For the framework and its backends only.
  vPlatTimer* _plat = nullptr;
  void _fired();  // backend: the timeout expired
  void _wake();   // backend: an event came; a dozing timer is scheduled again

 private:
  long _interval = 0;
  bool _running = false;
  bool _dozing = false;
  unsigned long _generation = 0;  // bumped by TimerSet/TimerStop, so a tick can tell it was re-set
  bool* _alive = nullptr;         // set while _fired runs: the tick may delete the timer
};
