// Repeating timers on the event loop (never threads).
#pragma once

struct vTimerData;  // the framework's record of a timer's schedule
struct vFramework;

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
  bool TimerDozing() const;

  long TimerInterval() const;
  bool TimerRunning() const;

 private:
  friend struct vFramework;
  void fired();  // the backend's timeout expired
  void wake();   // an event came: a dozing timer is scheduled again
  vTimerData* _data;
};
