// Xt backends: the GL canvas pane. A small Core subclass creates its window
// with the GL visual; GLX contexts, the GLX window drawn into (a new one at
// each resize), presenting frames and keeping the last frame on screen
// between presents.
#include <X11/IntrinsicP.h>
#include <X11/CoreP.h>
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <GL/glx.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <vector>

#include "xt_shared.h"

using namespace vxt;

// Backend record of a GL canvas pane.
struct vPlatPane {
  vBaseGLCanvasPane* canvas = nullptr;
  Widget area = nullptr;
  XVisualInfo* vi = nullptr;
  Colormap cmap = None;
  GLXContext ctx = nullptr;
  // What GL draws into: a GLX window on the area's window, made again when
  // the area changes size (None: the area's window itself).
  GLXWindow glxWin = None;
  bool resized = false;  // since glxWin was made
  bool doubleBuffer = false;
  bool direct = false;
  bool initDone = false;
  bool exposed = false;
  // The frame last presented, kept so that presenting again without new
  // drawing shows the same picture (the back buffer is undefined after a swap).
  GLuint keepFbo = 0, keepRb = 0;
  int keepW = 0, keepH = 0;
  bool canKeep = false;
};

namespace {

// Records of live canvases: a pane may outlive its window's widgets, and its
// record pointer must then be recognised as gone.
std::set<const vPlatPane*>& livePanes() {
  static std::set<const vPlatPane*> s;
  return s;
}

vPlatPane* live(const vCanvasPane* c) {
  vPlatPane* p = vFramework::plat(c);
  return p && livePanes().count(p) ? p : nullptr;
}

GLXDrawable target(const vPlatPane* p) { return p->glxWin != None ? p->glxWin : XtWindow(p->area); }

// --- X errors around the GLX calls ------------------------------------------
// Choosing the visual, making its colormap and creating or binding the
// context can fail on the server side (an X error comes back instead of a
// null result). Xlib's default handler would end the program; inside this
// bracket the error is recorded instead and the canvas goes on without GL,
// as when no visual is found.
int glxErrorCode = 0;

int recordGLXError(Display*, XErrorEvent* e) {
  if (!glxErrorCode) glxErrorCode = e->error_code;
  return 0;
}

class GLXErrorTrap {
 public:
  explicit GLXErrorTrap(Display* dpy) : dpy_(dpy) {
    XSync(dpy_, False);  // earlier requests' errors are not ours
    glxErrorCode = 0;
    previous_ = XSetErrorHandler(recordGLXError);
  }
  ~GLXErrorTrap() {
    XSync(dpy_, False);
    XSetErrorHandler(previous_);
  }
  // True when a request since the bracket opened has failed (waits for the
  // server's answer). Prints the error once, naming the step.
  bool failed(const char* step) {
    XSync(dpy_, False);
    if (!glxErrorCode) return false;
    char text[160] = "";
    XGetErrorText(dpy_, glxErrorCode, text, sizeof text);
    std::fprintf(stderr, "GLX: X error during %s: %s\n", step, text);
    glxErrorCode = 0;
    return true;
  }
  GLXErrorTrap(const GLXErrorTrap&) = delete;
  GLXErrorTrap& operator=(const GLXErrorTrap&) = delete;

 private:
  Display* dpy_;
  XErrorHandler previous_ = nullptr;
};
// ------------------------------------------------------------------------------

// A GLX window on the area's window, for the context's visual; None when
// the server offers no frame-buffer configuration for it or refuses.
// Mesa's software rasteriser reads a window's size when a drawable is first
// bound and at each buffer swap only: what is drawn after a resize and before
// the next swap would go into buffers of the old size (the frame presented
// cut, beside a band of what the window showed before). A drawable made
// after the resize has buffers of the new size from its first drawing.
GLXWindow makeGLXWindow(const vPlatPane* p) {
  Display* dpy = app().dpy;
  int depth = 0, stencil = 0, n = 0;
  glXGetConfig(dpy, p->vi, GLX_DEPTH_SIZE, &depth);
  glXGetConfig(dpy, p->vi, GLX_STENCIL_SIZE, &stencil);
  GLXFBConfig* configs = glXGetFBConfigs(dpy, p->vi->screen, &n);
  GLXFBConfig chosen = nullptr;
  for (int i = 0; configs && i < n && !chosen; ++i) {
    int visual = 0, dbl = 0, d = 0, s = 0;
    glXGetFBConfigAttrib(dpy, configs[i], GLX_VISUAL_ID, &visual);
    glXGetFBConfigAttrib(dpy, configs[i], GLX_DOUBLEBUFFER, &dbl);
    glXGetFBConfigAttrib(dpy, configs[i], GLX_DEPTH_SIZE, &d);
    glXGetFBConfigAttrib(dpy, configs[i], GLX_STENCIL_SIZE, &s);
    if ((VisualID)visual == p->vi->visualid && (dbl != 0) == p->doubleBuffer && d == depth && s == stencil)
      chosen = configs[i];
  }
  if (configs) XFree(configs);
  if (!chosen) return None;
  GLXErrorTrap trap(dpy);
  GLXWindow win = glXCreateWindow(dpy, chosen, XtWindow(p->area), nullptr);
  if (trap.failed("the creation of a GLX window")) return None;
  return win;
}

typedef struct {
  vBaseGLCanvasPane* canvas;
} GLAreaPart;

typedef struct {
  CorePart core;
  GLAreaPart gl;
} GLAreaRec, *GLAreaWidget;

void areaRealize(Widget w, XtValueMask* mask, XSetWindowAttributes* attrs) {
  GLAreaWidget g = (GLAreaWidget)w;
  vPlatPane* p = g->gl.canvas ? live(g->gl.canvas) : nullptr;
  Visual* visual = p && p->vi ? p->vi->visual : CopyFromParent;
  *mask |= CWBackPixmap | CWBorderPixel | CWColormap;
  *mask &= ~CWBackPixel;
  attrs->background_pixmap = None;
  attrs->border_pixel = 0;
  attrs->colormap = w->core.colormap;
  XtCreateWindow(w, InputOutput, visual, *mask, attrs);
}

void areaExpose(Widget w, XEvent* ev, Region) {
  GLAreaWidget g = (GLAreaWidget)w;
  vBaseGLCanvasPane* c = g->gl.canvas;
  vPlatPane* p = c ? live(c) : nullptr;
  if (!p) return;
  p->exposed = true;
  if (!p->initDone) return;
  XExposeEvent& e = ev->xexpose;
  c->Redraw(e.x, e.y, e.width, e.height);
}

void areaResize(Widget w) {
  GLAreaWidget g = (GLAreaWidget)w;
  vBaseGLCanvasPane* c = g->gl.canvas;
  vPlatPane* p = c ? live(c) : nullptr;
  if (!p || !p->initDone) return;
  p->resized = true;
  c->Resize(w->core.width, w->core.height);
}

// --- Pointer in the canvas: presses, drags and wheel notches go to the
// shared code (the implicit grab of a press keeps the drag's moves coming).
unsigned pointerShift(unsigned state) {
  return ((state & ShiftMask) ? unsigned(KEYMOD_SHIFT) : 0u) | ((state & ControlMask) ? unsigned(KEYMOD_CTRL) : 0u);
}

void areaPointer(Widget w, XtPointer, XEvent* ev, Boolean*) {
  vBaseGLCanvasPane* c = ((GLAreaWidget)w)->gl.canvas;
  if (!c || !live(c)) return;
  if (ev->type == ButtonPress || ev->type == ButtonRelease) {
    const XButtonEvent& b = ev->xbutton;
    if (ev->type == ButtonPress && (b.button == Button4 || b.button == Button5))
      vevent_MouseWheel(c, b.x, b.y, b.button == Button4 ? 1 : -1, pointerShift(b.state));
    else if (b.button >= Button1 && b.button <= Button3 && ev->type == ButtonPress)
      vevent_MouseDown(c, b.x, b.y, (int)b.button, pointerShift(b.state), b.time);
    else if (b.button >= Button1 && b.button <= Button3)
      vevent_MouseUp(c, b.x, b.y, (int)b.button, pointerShift(b.state));
  } else if (ev->type == MotionNotify) {
    const XMotionEvent& m = ev->xmotion;
    const int button = (m.state & Button1Mask) ? 1 : (m.state & Button2Mask) ? 2 : (m.state & Button3Mask) ? 3 : 0;
    vevent_MouseMove(c, m.x, m.y, button, pointerShift(m.state));
  }
}
// --- end of pointer

WidgetClassRec areaClassRec;

WidgetClass areaClass() {
  static bool made = false;
  if (!made) {
    made = true;
    CoreClassPart& c = areaClassRec.core_class;
    c.superclass = widgetClass;
    c.class_name = (String) "VGLArea";
    c.widget_size = sizeof(GLAreaRec);
    c.realize = areaRealize;
    c.compress_motion = True;
    c.compress_exposure = XtExposeCompressMaximal;
    c.compress_enterleave = True;
    c.resize = areaResize;
    c.expose = areaExpose;
    c.set_values_almost = XtInheritSetValuesAlmost;
    c.version = XtVersion;
    c.query_geometry = XtInheritQueryGeometry;
    c.display_accelerator = XtInheritDisplayAccelerator;
  }
  return (WidgetClass)&areaClassRec;
}

// Chooses the visual for the canvas's mode: RGBA, double-buffered with a
// depth buffer of at least 16 bits, else the same single-buffered.
XVisualInfo* chooseVisual(unsigned mode, bool* doubleBuffer) {
  Display* dpy = app().dpy;
  int scr = DefaultScreen(dpy);
  for (int pass = 0; pass < 2; ++pass) {
    int attrs[16], n = 0;
    // RGBA always: colour-index canvases are not supported.
    attrs[n++] = GLX_RGBA;
    attrs[n++] = GLX_RED_SIZE, attrs[n++] = 1;
    attrs[n++] = GLX_GREEN_SIZE, attrs[n++] = 1;
    attrs[n++] = GLX_BLUE_SIZE, attrs[n++] = 1;
    bool dbl = pass == 0 && (mode & CANVAS_DOUBLE);
    if (pass == 1 && !(mode & CANVAS_DOUBLE)) break;
    if (dbl) attrs[n++] = GLX_DOUBLEBUFFER;
    if (mode & CANVAS_DEPTH) attrs[n++] = GLX_DEPTH_SIZE, attrs[n++] = 16;
    attrs[n] = None;
    GLXErrorTrap trap(dpy);
    XVisualInfo* vi = glXChooseVisual(dpy, scr, attrs);
    if (trap.failed("the choice of a visual")) {
      if (vi) XFree(vi);
      continue;  // as when none is found: single-buffered next, then none
    }
    if (vi) {
      *doubleBuffer = dbl;
      return vi;
    }
  }
  return nullptr;
}

// Copies the back buffer of the current drawable to our keep buffer (save)
// or back (restore). The scissor test would clip the copy.
void copyFrame(vPlatPane* p, bool save) {
  GLboolean scissor = glIsEnabled(GL_SCISSOR_TEST);
  GLint readFb = 0, drawFb = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFb);
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFb);
  if (scissor) glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, save ? 0 : p->keepFbo);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, save ? p->keepFbo : 0);
  glBlitFramebuffer(0, 0, p->keepW, p->keepH, 0, 0, p->keepW, p->keepH, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, readFb);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, drawFb);
  if (scissor) glEnable(GL_SCISSOR_TEST);
}

bool prepareKeep(vPlatPane* p, int w, int h) {
  if (!p->canKeep || w <= 0 || h <= 0) return false;
  if (!p->keepFbo) {
    glGenFramebuffers(1, &p->keepFbo);
    glGenRenderbuffers(1, &p->keepRb);
  }
  if (w != p->keepW || h != p->keepH) {
    GLint rb = 0, fb = 0;
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &rb);
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &fb);
    glBindRenderbuffer(GL_RENDERBUFFER, p->keepRb);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, p->keepFbo);
    glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, p->keepRb);
    bool ok = glCheckFramebufferStatus(GL_DRAW_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    if (!ok) {
      p->canKeep = false;
      return false;
    }
    p->keepW = w;
    p->keepH = h;
  }
  return true;
}

}  // namespace

Widget vxt::createGLArea(vBaseGLCanvasPane* c, Widget parent, int width, int height, ArgList extra,
                         Cardinal nExtra) {
  vPlatPane* p = live(c);
  if (!p) {
    p = new vPlatPane;
    livePanes().insert(p);
    vFramework::plat(c) = p;
  }
  p->canvas = c;
  Display* dpy = app().dpy;
  p->vi = chooseVisual(c->glMode(), &p->doubleBuffer);
  std::vector<Arg> a(5 + nExtra);
  Cardinal n = 0;
  XtSetArg(a[n], XtNwidth, width > 0 ? width : 100), ++n;
  XtSetArg(a[n], XtNheight, height > 0 ? height : 100), ++n;
  XtSetArg(a[n], XtNborderWidth, 0), ++n;
  for (Cardinal i = 0; i < nExtra; ++i) a[n++] = extra[i];
  if (p->vi) {
    GLXErrorTrap trap(dpy);
    p->cmap = XCreateColormap(dpy, RootWindow(dpy, p->vi->screen), p->vi->visual, AllocNone);
    if (trap.failed("the creation of the GL colormap")) {
      // No colormap for the visual: the canvas gets a plain window and no GL.
      p->cmap = None;
      XFree(p->vi);
      p->vi = nullptr;
    }
  }
  if (p->vi) {
    XtSetArg(a[n], XtNdepth, p->vi->depth), ++n;
    XtSetArg(a[n], XtNcolormap, p->cmap), ++n;
  }
  p->area = XtCreateWidget("canvas", areaClass(), parent, a.data(), n);
  ((GLAreaWidget)p->area)->gl.canvas = c;
  XtAddEventHandler(p->area, ButtonPressMask | ButtonReleaseMask | ButtonMotionMask, False, areaPointer, nullptr);
  XtManageChild(p->area);
  return p->area;
}

void vxt::destroyGL(vPlatPane* p) {
  if (!p || !livePanes().count(p)) return;
  livePanes().erase(p);
  Display* dpy = app().dpy;
  if (p->ctx) {
    // The kept frame's buffers belong to the context: deleted with it current.
    if (p->keepFbo && p->area && XtIsRealized(p->area) && glXMakeCurrent(dpy, target(p), p->ctx)) {
      glDeleteFramebuffers(1, &p->keepFbo);
      glDeleteRenderbuffers(1, &p->keepRb);
    }
    p->keepFbo = p->keepRb = 0;
    if (glXGetCurrentContext() == p->ctx) glXMakeCurrent(dpy, None, nullptr);
    glXDestroyContext(dpy, p->ctx);
  }
  if (p->glxWin != None) glXDestroyWindow(dpy, p->glxWin);
  if (p->area) ((GLAreaWidget)p->area)->gl.canvas = nullptr;
  // The window that uses it goes next (its widget is destroyed with the
  // window's): a freed colormap leaves it on the default one until then.
  if (p->cmap != None) XFreeColormap(dpy, p->cmap);
  if (p->vi) XFree(p->vi);
  delete p;
}

void vxt::reportCanvas(vPlatPane* p) {
  if (p) reportRect("canvas", p->area, "");
}

bool vplat::GLCreateContext(vBaseGLCanvasPane* c) {
  vPlatPane* p = live(c);
  if (!p || !p->vi) {
    std::fprintf(stderr, "Can't create Visual for GL.\n");
    return false;
  }
  Display* dpy = app().dpy;
  if (!p->ctx) {
    GLXErrorTrap trap(dpy);
    p->ctx = glXCreateContext(dpy, p->vi, nullptr, True);
    const bool failed = trap.failed("the creation of the GL context");
    if (failed && p->ctx) {
      glXDestroyContext(dpy, p->ctx);
      p->ctx = nullptr;
    }
    if (!p->ctx) {
      std::fprintf(stderr, "GLX: cannot create a context for the canvas\n");
      return false;
    }
    p->direct = glXIsDirect(dpy, p->ctx);
  }
  if (!p->area || !XtIsRealized(p->area)) return false;
  if (p->glxWin == None) p->glxWin = makeGLXWindow(p);
  p->resized = false;
  {
    GLXErrorTrap trap(dpy);
    const Bool bound = glXMakeCurrent(dpy, target(p), p->ctx);
    if (trap.failed("binding the GL context") || !bound) {
      if (glXGetCurrentContext() == p->ctx) glXMakeCurrent(dpy, None, nullptr);
      glXDestroyContext(dpy, p->ctx);
      p->ctx = nullptr;
      std::fprintf(stderr, "GLX: cannot bind the context to the canvas\n");
      return false;
    }
  }
  if (p->doubleBuffer) {
    // Framebuffer blits keep the presented frame; GL 3.0 or the ARB extension.
    const char* ver = (const char*)glGetString(GL_VERSION);
    const char* ext = (const char*)glGetString(GL_EXTENSIONS);
    p->canKeep = (ver && ver[0] >= '3' && ver[1] == '.') ||
                 (ext && std::strstr(ext, "GL_ARB_framebuffer_object"));
  }
  p->initDone = true;
  return true;
}

void vplat::GLMakeCurrent(vBaseGLCanvasPane* c) {
  vPlatPane* p = live(c);
  if (!p || !p->ctx || !p->area || !XtIsRealized(p->area)) return;
  Display* dpy = app().dpy;
  if (p->resized && p->glxWin != None) {
    // A drawable of the new size (see makeGLXWindow).
    if (glXGetCurrentContext() == p->ctx) glXMakeCurrent(dpy, None, nullptr);
    glXDestroyWindow(dpy, p->glxWin);
    p->glxWin = makeGLXWindow(p);
  }
  p->resized = false;
  if (glXGetCurrentContext() != p->ctx || glXGetCurrentDrawable() != target(p))
    glXMakeCurrent(dpy, target(p), p->ctx);
}

void vplat::GLWaitWindowSystem(vBaseGLCanvasPane* c) {
  if (vPlatPane* p = live(c))
    if (p->ctx) glXWaitX();
}

void vplat::GLPresent(vBaseGLCanvasPane* c) {
  vPlatPane* p = live(c);
  if (!p || !p->ctx || !p->area || !XtIsRealized(p->area)) return;
  vplat::GLMakeCurrent(c);
  if (p->doubleBuffer) {
    int w = p->area->core.width, h = p->area->core.height;
    bool keep = prepareKeep(p, w, h);
    if (keep) copyFrame(p, true);
    glXSwapBuffers(app().dpy, target(p));
    if (keep) copyFrame(p, false);
  } else {
    glFlush();
  }
  if (!p->direct) glFinish();
  // Layout report: once the server has the frame (a capture taken after this
  // line shows it), its number in the program's run.
  if (reporting()) {
    static unsigned long frames = 0;
    XSync(app().dpy, False);
    reportLine("frame %lu", ++frames);
  }
}

int vplat::CanvasWidth(const vCanvasPane* c) {
  const vPlatPane* p = live(c);
  return p && p->area ? p->area->core.width : 0;
}

int vplat::CanvasHeight(const vCanvasPane* c) {
  const vPlatPane* p = live(c);
  return p && p->area ? p->area->core.height : 0;
}
