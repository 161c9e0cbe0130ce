// Headless backend: pointer presses, moves, drags, double clicks and wheel
// notches on a canvas, reported the way a real backend reports them.
#include "common/platform.h"
#include "headless/headless.h"

namespace vheadless {

namespace {

// The event clock: a second between presses unless a double click asks for less.
unsigned long& clockMs() {
  static unsigned long ms = 0;
  return ms;
}

vCanvasPane* target(vCanvasPane* canvas) { return canvas ? canvas : Canvas(); }

}  // namespace

void PointerDown(int x, int y, int button, unsigned int shift, vCanvasPane* canvas) {
  clockMs() += 1000;
  vevent_MouseDown(target(canvas), x, y, button, shift, clockMs());
}

void PointerMove(int x, int y, int button, unsigned int shift, vCanvasPane* canvas) {
  vevent_MouseMove(target(canvas), x, y, button, shift);
}

void PointerUp(int x, int y, int button, unsigned int shift, vCanvasPane* canvas) {
  vevent_MouseUp(target(canvas), x, y, button, shift);
}

void PointerDrag(int x0, int y0, int x1, int y1, int button, unsigned int shift, int steps,
                 vCanvasPane* canvas) {
  if (steps < 1) steps = 1;
  PointerDown(x0, y0, button, shift, canvas);
  for (int i = 1; i <= steps; ++i)
    PointerMove(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, button, shift, canvas);
  PointerUp(x1, y1, button, shift, canvas);
}

void DoubleClick(int x, int y, int button, unsigned int shift, vCanvasPane* canvas) {
  PointerDown(x, y, button, shift, canvas);
  PointerUp(x, y, button, shift, canvas);
  clockMs() += 100;
  vevent_MouseDown(target(canvas), x, y, button, shift, clockMs());
  PointerUp(x, y, button, shift, canvas);
}

void Wheel(int x, int y, int steps, unsigned int shift, vCanvasPane* canvas) {
  vevent_MouseWheel(target(canvas), x, y, steps, shift);
}

}  // namespace vheadless
