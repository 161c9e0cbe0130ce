// The framework's own access to what its public classes keep private: the
// backend records, the control store, a dialog's modal state, a canvas's
// pointer state, a timer's schedule. Only the framework's shared code and
// its backends include this header; the shell sees the API of v/ alone.
#pragma once

#include "v/vgui.h"

struct vControlStore;
struct vPlatWindow;
struct vPlatPane;
struct vPlatTimer;

// What a window or dialog keeps besides its API: the control store and the
// backend's record.
struct vWindowData {
  vControlStore* store = nullptr;
  vPlatWindow* plat = nullptr;
};

// A dialog's modal state.
struct vDialogData {
  bool done = false;
  int endId = 0;    // control that ended the modal loop
  int endVal = 0;   // and the value it sent
  int lastId = 0;   // last command received by DialogCommand
  int lastVal = 0;
};

// A pane's window and backend record.
struct vPaneData {
  vWindow* parent = nullptr;
  vPlatPane* plat = nullptr;
};

// Pointer state of a canvas, kept between events.
struct vPointerData {
  unsigned int shift = 0;  // modifier bits of the event being reported
  int lastPressButton = 0, lastPressX = 0, lastPressY = 0;
  unsigned long lastPressTime = 0;
  bool pressCounted = false;
};

// A timer's schedule and backend record.
struct vTimerData {
  long interval = 0;
  bool running = false;
  bool dozing = false;
  unsigned long generation = 0;  // bumped by TimerSet/TimerStop, so a tick can tell it was re-set
  bool* alive = nullptr;         // set while a tick runs: the tick may delete the timer
  vPlatTimer* plat = nullptr;
};

struct vFramework {
  static vPlatWindow*& plat(vBaseWindow* w) { return w->_data->plat; }
  static vPlatWindow* plat(const vBaseWindow* w) { return w->_data->plat; }
  static vControlStore& controls(vBaseWindow* w) { return *w->_data->store; }
  static const vControlStore& controls(const vBaseWindow* w) { return *w->_data->store; }
  static vDialogData& dialog(vDialog* d) { return *d->_state; }

  static vPlatPane*& plat(vPane* p) { return p->_data->plat; }
  static vPlatPane* plat(const vPane* p) { return p->_data->plat; }
  static void setParent(vPane* p, vWindow* w) { p->_data->parent = w; }
  static void removePane(vWindow* w, vPane* p) { w->removePane(p); }
  static vPointerData& pointer(vCanvasPane* c) { return *c->_pointer; }
  static void setHasContext(vBaseGLCanvasPane* c, bool on) { c->_hasContext = on; }

  static vPlatTimer*& plat(vTimer* t) { return t->_data->plat; }
  static vPlatTimer* plat(const vTimer* t) { return t->_data->plat; }
  // The backend's timeout expired / an event came (a dozing timer is
  // scheduled again).
  static void fired(vTimer* t) { t->fired(); }
  static void wake(vTimer* t) { t->wake(); }
};
