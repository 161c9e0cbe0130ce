// The OpenGL canvas of the main window: sets up GL and the coordinate marker,
// redraws on expose and resize, steps and presents the animation on each tick.
#pragma once

#include "v/vgui.h"

class myOGLCanvasPane : public vBaseGLCanvasPane {
 public:
  myOGLCanvasPane(unsigned int glMode = CANVAS_DEFAULT, PaneType pt = PANE_CANVAS);
  ~myOGLCanvasPane() override;

  void MouseDown(int x, int y, int button) override;
  void MouseUp(int x, int y, int button) override;
  void MouseMove(int x, int y, int button) override;
  void MouseDoubleClick(int x, int y, int button) override;
  void MouseWheel(int x, int y, int steps) override;
  void Redraw(int x, int y, int width, int height) override;
  void Resize(int width, int height) override;
  void graphicsInit() override;

  // One animation step and the presentation of the frame (every timer tick).
  void TimerAnimate();
  // The screen shows the last frame drawn (nothing waits to be presented).
  bool FrameShown() const;

  // 0 until graphicsInit has finished: nothing may reach GL before that.
  int contextReady;

 private:
  // What the drag under way does, and the button that started it.
  enum DragKind { NoDrag, Orbit, Pan, Zoom };
  DragKind drag = NoDrag;
  int dragButton = 0;
  // FRAMES_DRAWN when the last frame was presented: a tick presents only a newer one.
  unsigned long presentedFrame = 0;
  void DragTo(int x, int y);
  void ViewChanged();
};
