// The OpenGL canvas of the main window: sets up GL and the coordinate marker,
// redraws on expose and resize, steps and presents the animation on each tick.
#pragma once

#include "v/vgui.h"

class myOGLCanvasPane : public vBaseGLCanvasPane {
 public:
  myOGLCanvasPane(unsigned int vGLmode = vGL_Default, PaneType pt = P_Canvas);
  ~myOGLCanvasPane() override;

  void MouseDown(int x, int y, int button) override;
  void MouseUp(int x, int y, int button) override;
  void MouseMove(int x, int y, int button) override;
  void Redraw(int x, int y, int width, int height) override;
  void Resize(int width, int height) override;
  void graphicsInit() override;

  // One animation step and the presentation of the frame (every timer tick).
  void TimerAnimate();

  // 0 until graphicsInit has finished: nothing may reach GL before that.
  int contextReady;
};
