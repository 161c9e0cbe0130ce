// The OpenGL canvas pane: the only place where the framework's GL context
// meets the scene drawing.
#include "app/Oscivistacnv.h"

#include <new>

#include "scene/anime.h"
#include "scene/marker.h"
#include "scene/render.h"
#include "scene/scene.h"
#include "view/camera.h"

myOGLCanvasPane::myOGLCanvasPane(unsigned int vGLmode, PaneType pt)
    : vBaseGLCanvasPane(vGLmode, pt), contextReady(0) {}

myOGLCanvasPane::~myOGLCanvasPane() {}

void myOGLCanvasPane::MouseDown(int x, int y, int button) { vCanvasPane::MouseDown(x, y, button); }
void myOGLCanvasPane::MouseUp(int x, int y, int button) { vCanvasPane::MouseUp(x, y, button); }
void myOGLCanvasPane::MouseMove(int x, int y, int button) { vCanvasPane::MouseMove(x, y, button); }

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
    _GLOB_W = width;
    _GLOB_H = height;
    return;
  }
  vBaseGLCanvasPane::Resize(width, height);
  GLResize(width, height);
  GLRenderScene();
}

void myOGLCanvasPane::TimerAnimate() {
  if (!contextReady) return;
  vglMakeCurrent();
  anime();
  vglFlush();
}
