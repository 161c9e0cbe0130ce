// The OpenGL canvas pane: the only place where the framework's GL context
// meets the scene drawing.
#include "app/Oscivistacnv.h"

#include <new>

#include "scene/anime.h"
#include "scene/marker.h"
#include "scene/render.h"
#include "scene/scene.h"
#include "view/camera.h"
#include "view/navigation.h"
#include "view/pointer.h"

myOGLCanvasPane::myOGLCanvasPane(unsigned int glMode, PaneType pt)
    : vBaseGLCanvasPane(glMode, pt), contextReady(0) {}

myOGLCanvasPane::~myOGLCanvasPane() {}

// The pointer steers the camera the buttons steer: button 1 orbits about the
// centre (with Shift it pans), button 2 pans, button 3 and the wheel zoom
// toward the pointer, a double click centres.
void myOGLCanvasPane::MouseDown(int x, int y, int button) {
  vCanvasPane::MouseDown(x, y, button);
  // A press while a drag is under way (its release was lost) starts afresh.
  if (!contextReady) return;
  drag = NoDrag;
  if (button == 1)
    drag = (MouseShift() & KEYMOD_SHIFT) ? Pan : Orbit;
  else if (button == 2)
    drag = Pan;
  else if (button == 3)
    drag = Zoom;
  else
    return;
  dragButton = button;
  drag_begin(x, y);
}

void myOGLCanvasPane::MouseMove(int x, int y, int button) {
  vCanvasPane::MouseMove(x, y, button);
  if (drag == NoDrag) return;
  // No button held any more: the release went elsewhere; the drag is over.
  if (button == 0) {
    drag = NoDrag;
    return;
  }
  DragTo(x, y);
}

void myOGLCanvasPane::MouseUp(int x, int y, int button) {
  vCanvasPane::MouseUp(x, y, button);
  if (drag == NoDrag || button != dragButton) return;
  DragTo(x, y);
  drag = NoDrag;
}

void myOGLCanvasPane::MouseDoubleClick(int x, int y, int button) {
  vCanvasPane::MouseDoubleClick(x, y, button);
  if (!contextReady || button != 1) return;
  drag = NoDrag;
  vglMakeCurrent();
  vue_centre();  // redraws by itself
}

void myOGLCanvasPane::MouseWheel(int x, int y, int steps) {
  vCanvasPane::MouseWheel(x, y, steps);
  if (!contextReady || drag != NoDrag) return;
  zoom_toward(x, y, steps);
  ViewChanged();
}

void myOGLCanvasPane::DragTo(int x, int y) {
  switch (drag) {
    case Orbit: drag_orbit(x, y); break;
    case Pan: drag_pan(x, y); break;
    case Zoom: drag_zoom(x, y); break;
    case NoDrag: return;
  }
  ViewChanged();
}

// As after a button: redraw now unless the animation runs (its next step draws).
void myOGLCanvasPane::ViewChanged() {
  if (_ANIME != 0) return;
  vglMakeCurrent();
  GLRenderScene();
}

void myOGLCanvasPane::graphicsInit() {
  vBaseGLCanvasPane::graphicsInit();
  // Without a context (the framework has said why) nothing may touch GL.
  if (!hasContext()) return;
  vglMakeCurrent();
  GLSetupRC();
  s1 = new (std::nothrow) def_repere();
  if (!s1) ErreurMessage(1, "Memory allocation problem");
  Add_Scene(s1);
  int h = GetHeight();
  int w = GetWidth();
  GLResize(w, h);
  GLRenderScene();
  vglFlush();
  presentedFrame = FRAMES_DRAWN;
  contextReady = 1;
}

void myOGLCanvasPane::Redraw(int, int, int, int) {
  static int inRedraw = 0;
  if (inRedraw || !contextReady) return;
  inRedraw = 1;
  vglMakeCurrent();
  GLRenderScene();
  inRedraw = 0;
}

void myOGLCanvasPane::Resize(int width, int height) {
  if (!contextReady) {
    // No context yet: keep the size for the projection that graphicsInit
    // sets up; setting it now would issue GL calls without a context.
    SetCanvasSize(width, height);
    return;
  }
  vBaseGLCanvasPane::Resize(width, height);
  GLResize(width, height);
  GLRenderScene();
}

bool myOGLCanvasPane::FrameShown() const { return contextReady && presentedFrame == FRAMES_DRAWN; }

void myOGLCanvasPane::TimerAnimate() {
  if (!contextReady) return;
  // Nothing to step and nothing drawn since the last present: the screen
  // already shows this frame, and the tick costs nothing more.
  if (_ANIME == 0 && presentedFrame == FRAMES_DRAWN) return;
  vglMakeCurrent();
  anime();
  if (presentedFrame == FRAMES_DRAWN) return;
  vglFlush();
  presentedFrame = FRAMES_DRAWN;
}
