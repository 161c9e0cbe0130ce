// Xt backends: toolkit start-up, the event loop, exit, timers, colours, modal
// placement and the layout report used by the end-to-end tests.
//
// What vgui/xt implements once for the Athena and Motif backends:
//  [X] Start-up: Xt's standard options taken off the command line (-display,
//      -geometry, -xrm, -title, ...), the backend's fallback resources, a
//      title given by the user kept; the event loop, pending repaints, exit.
//  [X] Timers as Xt timeouts; dozing timers woken by the next X event.
//  [X] Windows: created, shown, titled and destroyed alike (xt_window.cpp),
//      the first on the application shell, the others on shells of their own;
//      the widgets show the control store at build and at each change.
//  [X] GL canvases: an RGBA visual, double-buffered with a depth buffer, else
//      single-buffered; X errors of GLX caught (the canvas goes on without
//      GL); the frame kept between presents (framebuffer blit, OpenGL 3.0 or
//      ARB_framebuffer_object); a GLX window made again at each resize, so
//      that the first frame after it has the new size; buttons 1 to 3,
//      drags and the wheel on the canvas.
//  [X] File selector paths: patterns, listing order, the path given back
//      (from the current directory when the full path is too long) and why a
//      name is refused.
//  [X] The layout report (-vReportLayout) the end-to-end tests read.
// Missing:
//  [ ] Colour-index canvases, and canvases without GL (a plain vCanvasPane
//      gets no widget).
#include <X11/IntrinsicP.h>
#include <X11/Shell.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <vector>

#include "xt_shared.h"

namespace vxt {

App& app() {
  static App a;
  return a;
}

Pixel colour(const char* name, Pixel fallback) {
  Display* dpy = app().dpy;
  Colormap cmap = DefaultColormap(dpy, DefaultScreen(dpy));
  XColor c;
  if (!XParseColor(dpy, cmap, name, &c) || !XAllocColor(dpy, cmap, &c)) return fallback;
  return c.pixel;
}

Pixel shade(Pixel p, double factor) {
  Display* dpy = app().dpy;
  Colormap cmap = DefaultColormap(dpy, DefaultScreen(dpy));
  XColor c;
  c.pixel = p;
  XQueryColor(dpy, cmap, &c);
  auto f = [factor](unsigned short v) {
    double r = v * factor;
    return (unsigned short)(r > 65535 ? 65535 : r);
  };
  c.red = f(c.red);
  c.green = f(c.green);
  c.blue = f(c.blue);
  if (!XAllocColor(dpy, cmap, &c)) return p;
  return c.pixel;
}

std::string stripAmp(const char* label, int* mnemonic) {
  std::string out;
  if (mnemonic) *mnemonic = -1;
  for (const char* p = label ? label : ""; *p; ++p) {
    if (*p == '&' && p[1]) {
      ++p;
      if (*p != '&' && mnemonic && *mnemonic < 0) *mnemonic = (int)out.size();
    }
    out += *p;
  }
  return out;
}

std::string quoted(const char* s) {
  std::string out;
  for (const char* p = s ? s : ""; *p; ++p) out += (*p == '\n') ? ' ' : *p;
  return out;
}

bool reporting() { return app().reportLayout || vOptReportLayout; }

void reportLine(const char* fmt, ...) {
  if (!reporting()) return;
  va_list ap;
  va_start(ap, fmt);
  std::fputs("vlayout ", stderr);
  std::vfprintf(stderr, fmt, ap);
  std::fputc('\n', stderr);
  va_end(ap);
  std::fflush(stderr);
}

void reportRect(const char* what, Widget w, const char* extra) {
  if (!reporting() || !w) return;
  Widget win = w;
  Position ox = 0, oy = 0;
  if (!XtIsWidget(w)) {  // a gadget: measure from its parent's window
    ox = w->core.x;
    oy = w->core.y;
    win = XtParent(w);
  }
  if (!XtIsRealized(win)) return;
  Window child;
  int rx = 0, ry = 0;
  XTranslateCoordinates(app().dpy, XtWindow(win), DefaultRootWindow(app().dpy), ox, oy, &rx, &ry,
                        &child);
  Dimension wd = w->core.width, ht = w->core.height;
  reportLine("%s %d %d %d %d %s", what, rx, ry, (int)wd, (int)ht, quoted(extra).c_str());
}

void placeOver(Widget shell, Widget parent, int w, int h) {
  Screen* scr = XtScreen(shell);
  int x, y;
  if (parent && XtIsRealized(parent)) {
    Window child;
    int px = 0, py = 0;
    XTranslateCoordinates(XtDisplay(parent), XtWindow(parent), RootWindowOfScreen(scr), 0, 0, &px, &py,
                          &child);
    x = px + ((int)parent->core.width - w) / 2;
    y = py + ((int)parent->core.height - h) / 3;
  } else {
    x = (WidthOfScreen(scr) - w) / 2;
    y = (HeightOfScreen(scr) - h) / 3;
  }
  if (x + w > WidthOfScreen(scr)) x = WidthOfScreen(scr) - w;
  if (y + h > HeightOfScreen(scr)) y = HeightOfScreen(scr) - h;
  if (x < 0) x = 0;
  if (y < 0) y = 0;
  Arg a[2];
  XtSetArg(a[0], XtNx, (Position)x);
  XtSetArg(a[1], XtNy, (Position)y);
  XtSetValues(shell, a, 2);
}

void centreOver(Widget shell, Widget parent) {
  XtRealizeWidget(shell);
  placeOver(shell, parent, shell->core.width, shell->core.height);
}

Widget windowShell(vWindow* w, ArgList extra, Cardinal nExtra) {
  App& a = app();
  std::vector<Arg> args(5 + nExtra);
  Cardinal n = 0;
  XtSetArg(args[n], XtNwidth, w->width()), ++n;
  XtSetArg(args[n], XtNheight, w->height()), ++n;
  XtSetArg(args[n], XtNinput, True), ++n;
  if (!a.userTitle) {
    XtSetArg(args[n], XtNtitle, w->name()), ++n;
    XtSetArg(args[n], XtNiconName, w->name()), ++n;
  }
  for (Cardinal i = 0; i < nExtra; ++i) args[n++] = extra[i];
  Widget shell;
  if (!a.appShellUsed) {
    a.appShellUsed = true;
    shell = a.appShell;
    XtSetValues(shell, args.data(), n);
  } else {
    shell = XtAppCreateShell(nullptr, a.appClass, topLevelShellWidgetClass, a.dpy, args.data(), n);
  }
  Arg border[1];
  XtSetArg(border[0], XtNborderWidth, 0);
  XtSetValues(shell, border, 1);
  return shell;
}

bool openDisplay(int& argc, char** argv, const char* appClass, String* fallbackResources, const char* toolkit,
                 void (*initWidgetSet)()) {
  App& a = app();
  a.appClass = appClass;
  // The shared start-up takes its options off after this; the report is
  // wanted from the first window on.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "-vReportLayout") == 0) a.reportLayout = true;
  }
  XtToolkitInitialize();
  a.ctx = XtCreateApplicationContext();
  XtAppSetFallbackResources(a.ctx, fallbackResources);
  // Takes the standard toolkit options (-display, -geometry, -xrm, -name,
  // -title, -bg, -fn ...) off the command line.
  a.dpy = XtOpenDisplay(a.ctx, nullptr, nullptr, appClass, nullptr, 0, &argc, argv);
  if (!a.dpy) {
    std::fprintf(stderr, "%s: cannot open display \"%s\"\n", toolkit, XDisplayName(nullptr));
    return false;
  }
  if (initWidgetSet) initWidgetSet();
  a.wmProtocols = XInternAtom(a.dpy, "WM_PROTOCOLS", False);
  a.wmDelete = XInternAtom(a.dpy, "WM_DELETE_WINDOW", False);

  const char* name = nullptr;
  const char* cls = nullptr;
  XtGetApplicationNameAndClass(a.dpy, (String*)&name, (String*)&cls);
  // A title from the command line or the resources wins over the program's.
  std::string rn = std::string(name) + ".title", rc = std::string(cls) + ".Title";
  char* type = nullptr;
  XrmValue val;
  if (XrmGetResource(XtDatabase(a.dpy), rn.c_str(), rc.c_str(), &type, &val)) a.userTitle = true;

  Arg args[2];
  XtSetArg(args[0], XtNmappedWhenManaged, True);
  a.appShell = XtAppCreateShell(name, cls, applicationShellWidgetClass, a.dpy, args, 1);
  return true;
}

}  // namespace vxt

using namespace vxt;

int vplat::MainLoop() {
  XtAppContext ctx = app().ctx;
  for (;;) {
    XEvent ev;
    XtAppNextEvent(ctx, &ev);
    XtDispatchEvent(&ev);
  }
  return 0;
}

void vplat::CheckEvents() {
  Display* dpy = app().dpy;
  if (!dpy) return;
  // Repaints asked for by what was just changed (a label's new text) come
  // back from the server first.
  XSync(dpy, False);
  XEvent ev;
  while (XCheckMaskEvent(dpy, ExposureMask, &ev)) XtDispatchEvent(&ev);
  XFlush(dpy);
}

void vplat::Quit(int status) {
  if (app().dpy) XFlush(app().dpy);
  std::fflush(stdout);
  std::fflush(stderr);
  std::exit(status);
}

// --- Timers ------------------------------------------------------------------

struct vPlatTimer {
  XtIntervalId id = 0;
};

namespace {
void timerExpired(XtPointer data, XtIntervalId*) {
  vTimer* t = static_cast<vTimer*>(data);
  if (vFramework::plat(t)) vFramework::plat(t)->id = 0;
  vFramework::fired(t);  // re-arms through TimerSchedule when the timer repeats
}
}  // namespace

void vplat::TimerSchedule(vTimer* t, long ms) {
  if (!vFramework::plat(t)) vFramework::plat(t) = new vPlatTimer;
  if (vFramework::plat(t)->id) XtRemoveTimeOut(vFramework::plat(t)->id);
  vFramework::plat(t)->id = XtAppAddTimeOut(app().ctx, ms < 0 ? 0 : (unsigned long)ms, timerExpired, t);
}

// --- Dozing timers: woken by the next event of the window system -------------
// Every event passes through the dispatcher of its type, whichever loop
// (main or modal) dispatches it: ours wakes the dozing timers first.
namespace {
std::vector<vTimer*>& dozing() {
  static std::vector<vTimer*> list;
  return list;
}
XtEventDispatchProc previousDispatch[LASTEvent];

Boolean wakingDispatch(XEvent* ev) {
  if (!dozing().empty()) {
    std::vector<vTimer*> wake;
    wake.swap(dozing());
    for (vTimer* t : wake) vFramework::wake(t);
  }
  XtEventDispatchProc next = (ev->type >= 0 && ev->type < LASTEvent) ? previousDispatch[ev->type] : nullptr;
  return next ? next(ev) : XtDispatchEventToWidget(XtWindowToWidget(ev->xany.display, ev->xany.window), ev);
}

void installWakingDispatch() {
  static bool done = false;
  if (done || !app().dpy) return;
  done = true;
  for (int type = KeyPress; type < LASTEvent; ++type)
    previousDispatch[type] = XtSetEventDispatcher(app().dpy, type, wakingDispatch);
}
}  // namespace

bool vplat::TimerDoze(vTimer* t) {
  if (!app().dpy) return false;
  installWakingDispatch();
  if (vFramework::plat(t) && vFramework::plat(t)->id) {
    XtRemoveTimeOut(vFramework::plat(t)->id);
    vFramework::plat(t)->id = 0;
  }
  dozing().push_back(t);
  return true;
}
// --- end of dozing timers

void vplat::TimerCancel(vTimer* t) {
  auto& d = dozing();
  d.erase(std::remove(d.begin(), d.end(), t), d.end());
  if (!vFramework::plat(t)) return;
  if (vFramework::plat(t)->id) XtRemoveTimeOut(vFramework::plat(t)->id);
  delete vFramework::plat(t);
  vFramework::plat(t) = nullptr;
}
