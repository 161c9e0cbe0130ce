// Panes: menu bar, command bar, status bar, and the canvases, with the GL
// canvas's context set-up, viewport on resize and frame presentation.
#include <GL/gl.h>

#include "common/platform.h"

// --- vPane --------------------------------------------------------------------

vPane::vPane(PaneType type) : _type(type), _data(new vPaneData) {}

vPane::~vPane() {
  if (_data->parent) vFramework::removePane(_data->parent, this);
  delete _data;
}

vWindow* vPane::parentWindow() const { return _data->parent; }

vMenuPane::vMenuPane(vMenu* menu) : vPane(PANE_MENU), _menu(menu) {}

vCommandPane::vCommandPane(CommandObject* cmds) : vPane(PANE_COMMAND), _cmds(cmds) {}

vStatusPane::vStatusPane(vStatus* status) : vPane(PANE_STATUS), _status(status) {}

// --- vCanvasPane --------------------------------------------------------------

vCanvasPane::vCanvasPane(PaneType type) : vPane(type), _pointer(new vPointerData) {}

vCanvasPane::~vCanvasPane() { delete _pointer; }

unsigned int vCanvasPane::MouseShift() const { return _pointer->shift; }

void vCanvasPane::MouseDown(int, int, int) {}
void vCanvasPane::MouseUp(int, int, int) {}
void vCanvasPane::MouseMove(int, int, int) {}
void vCanvasPane::MouseDoubleClick(int, int, int) {}
void vCanvasPane::MouseWheel(int, int, int) {}
void vCanvasPane::Redraw(int, int, int, int) {}
void vCanvasPane::Resize(int, int) {}

int vCanvasPane::GetWidth() const { return vplat::CanvasWidth(this); }
int vCanvasPane::GetHeight() const { return vplat::CanvasHeight(this); }

// --- vBaseGLCanvasPane --------------------------------------------------------

vBaseGLCanvasPane::vBaseGLCanvasPane(unsigned int glMode, PaneType type)
    : vCanvasPane(type), _glMode(glMode) {}

vBaseGLCanvasPane::~vBaseGLCanvasPane() = default;

void vBaseGLCanvasPane::graphicsInit() {
  if (!_hasContext) {
    if (!vplat::GLCreateContext(this)) return;  // the backend said why
    _hasContext = true;
  }
  vplat::GLMakeCurrent(this);
}

void vBaseGLCanvasPane::Resize(int width, int height) {
  // A resize can come before the drawing area exists: no GL call without a context.
  if (!_hasContext) return;
  vplat::GLMakeCurrent(this);
  vplat::GLWaitWindowSystem(this);
  glViewport(0, 0, width, height);
}

void vBaseGLCanvasPane::vglMakeCurrent() {
  if (_hasContext) vplat::GLMakeCurrent(this);
}

void vBaseGLCanvasPane::vglFlush() {
  if (_hasContext) vplat::GLPresent(this);
}
