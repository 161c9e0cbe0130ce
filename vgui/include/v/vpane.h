// Panes of a command window: menu bar, command bar, status bar, canvases.
#pragma once

#include "v/v_defs.h"

class vWindow;
struct vPaneData;     // the framework's record of a pane
struct vPointerData;  // and of a canvas's pointer
struct vFramework;

class vPane {
 public:
  explicit vPane(PaneType type);
  virtual ~vPane();
  vPane(const vPane&) = delete;
  vPane& operator=(const vPane&) = delete;

  PaneType paneType() const { return _type; }
  vWindow* parentWindow() const;

 private:
  friend struct vFramework;
  PaneType _type;
  vPaneData* _data;
};

class vMenuPane : public vPane {
 public:
  explicit vMenuPane(vMenu* menu);
  vMenu* menu() const { return _menu; }

 private:
  vMenu* _menu;
};

class vCommandPane : public vPane {
 public:
  explicit vCommandPane(CommandObject* cmds);
  CommandObject* commands() const { return _cmds; }

 private:
  CommandObject* _cmds;
};

class vStatusPane : public vPane {
 public:
  explicit vStatusPane(vStatus* status);
  vStatus* status() const { return _status; }

 private:
  vStatus* _status;
};

class vCanvasPane : public vPane {
 public:
  explicit vCanvasPane(PaneType type = PANE_CANVAS);
  virtual ~vCanvasPane();

  // Default hooks do nothing. Positions are canvas pixels, (0, 0) top left;
  // buttons 1 (left), 2 (middle), 3 (right). MouseMove reports the lowest
  // button held, or 0.
  virtual void MouseDown(int x, int y, int button);
  virtual void MouseUp(int x, int y, int button);
  virtual void MouseMove(int x, int y, int button);
  // A second press of the same button, soon after and near the first (after
  // its MouseDown).
  virtual void MouseDoubleClick(int x, int y, int button);
  // The wheel turned by steps notches: > 0 away from the user.
  virtual void MouseWheel(int x, int y, int steps);
  // Modifier bits (KEYMOD_SHIFT, KEYMOD_CTRL) of the pointer event being reported.
  unsigned int MouseShift() const;
  virtual void Redraw(int x, int y, int width, int height);
  virtual void Resize(int width, int height);

  // Current client size of the drawing area, in pixels.
  int GetWidth() const;
  int GetHeight() const;


 private:
  friend struct vFramework;
  vPointerData* _pointer;
};

class vBaseGLCanvasPane : public vCanvasPane {
 public:
  explicit vBaseGLCanvasPane(unsigned int glMode = CANVAS_DEFAULT, PaneType type = PANE_CANVAS);
  virtual ~vBaseGLCanvasPane();

  // Called once when the drawing area exists: the base version creates the
  // GL context (direct rendering) and makes it current. Overrides call it first.
  virtual void graphicsInit();
  // Makes the context current, waits for pending window-system requests and
  // sets the viewport to the new size. Does nothing before graphicsInit.
  virtual void Resize(int width, int height) override;

  // Binds this canvas's context for the following GL calls (no-op without context).
  void vglMakeCurrent();
  // Presents the frame: swaps buffers when double-buffered, else glFlush.
  void vglFlush();

  unsigned int glMode() const { return _glMode; }
  bool hasContext() const { return _hasContext; }

 private:
  friend struct vFramework;
  unsigned int _glMode;
  bool _hasContext = false;
};
