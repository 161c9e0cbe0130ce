// Athena backend: toolkit start-up, fallback resources, the event loop, exit,
// timers, colours and the layout report used by the end-to-end tests.
#include <X11/IntrinsicP.h>
#include <X11/Shell.h>
#include <X11/Xaw/XawInit.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "athena_internal.h"

namespace athena {

App& app() {
  static App a;
  return a;
}

namespace {

// Named fonts and colours, so that the look does not depend on the machine's
// defaults. The fixed fonts come with xfonts-base.
String fallbackResources[] = {
    (String) "*font: -misc-fixed-medium-r-normal--13-*-*-*-c-70-iso8859-1",
    (String) "*background: #d9d9d9",
    (String) "*foreground: black",
    (String) "*borderColor: #808080",
    (String) "*topShadowContrast: 20",
    (String) "*Command.internalWidth: 3",
    (String) "*Command.internalHeight: 2",
    (String) "*Command.highlightThickness: 1",
    (String) "*MenuButton.borderWidth: 0",
    (String) "*MenuButton.internalWidth: 8",
    (String) "*MenuButton.internalHeight: 3",
    (String) "*VMenuTitle.borderWidth: 0",
    (String) "*VMenuTitle.internalWidth: 8",
    (String) "*VMenuTitle.internalHeight: 3",
    (String) "*SimpleMenu.borderWidth: 1",
    (String) "*SimpleMenu.borderColor: black",
    (String) "*SimpleMenu.topMargin: 3",
    (String) "*SimpleMenu.bottomMargin: 3",
    (String) "*SimpleMenu*leftMargin: 10",
    (String) "*SimpleMenu*rightMargin: 18",
    (String) "*SimpleMenu*vertSpace: 40",
    (String) "*SimpleMenu*SmeLine.lineWidth: 1",
    (String) "*SimpleMenu*SmeLine.foreground: #808080",
    (String) "*SimpleMenu*SmeLine.height: 7",
    (String) "*menuBar.borderWidth: 0",
    (String) "*menuBar.hSpace: 2",
    (String) "*menuBar.vSpace: 1",
    (String) "*Paned.internalBorderWidth: 1",
    (String) "*Paned.internalBorderColor: #a0a0a0",
    (String) "*bar.borderWidth: 0",
    (String) "*bar.hSpace: 2",
    (String) "*bar.vSpace: 3",
    (String) "*statusBar.borderWidth: 0",
    (String) "*statusBar.hSpace: 4",
    (String) "*statusBar.vSpace: 3",
    (String) "*statusField.borderColor: #606060",
    (String) "*Label.borderWidth: 0",
    (String) "*Scrollbar.background: #b8b8b8",
    (String) "*Scrollbar.foreground: #5a6e8c",
    (String) "*Scrollbar.borderColor: #606060",
    (String) "*Scrollbar.thickness: 14",
    (String) "*Scrollbar.minimumThumb: 10",
    (String) "*vTip.borderWidth: 1",
    (String) "*vTip.borderColor: black",
    (String) "*vTip*background: #ffffd0",
    (String) "*vTip*borderWidth: 0",
    (String) "*Text*background: white",
    (String) "*Text*borderColor: #606060",
    (String) "*List*background: white",
    (String) "*Viewport.borderColor: #606060",
    (String) "*Viewport*Scrollbar.background: #c8c8c8",
    (String) "*dialogForm.defaultDistance: 8",
    (String) "*dialogForm.borderWidth: 0",
    (String) "*Form.borderWidth: 0",
    (String) "*Form.Command.borderColor: #505050",
    (String) "*Form.Command.internalWidth: 6",
    (String) "*Form.Command.internalHeight: 3",
    (String) "*spinner.borderWidth: 0",
    (String) "*spinner.hSpace: 2",
    (String) "*spinner.vSpace: 0",
    (String) "*spinner.Command.internalHeight: 5",
    (String) "*spinner.Command.internalWidth: 4",
    (String) "*spinText.borderWidth: 1",
    (String) "*spinText.background: white",
    nullptr};

}  // namespace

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

}  // namespace athena

using namespace athena;

bool vplat::Init(int& argc, char** argv, const char* appName) {
  (void)appName;
  App& a = app();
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
  a.dpy = XtOpenDisplay(a.ctx, nullptr, nullptr, "Oscivista", nullptr, 0, &argc, argv);
  if (!a.dpy) {
    std::fprintf(stderr, "Athena: cannot open display \"%s\"\n", XDisplayName(nullptr));
    return false;
  }
  XawInitializeWidgetSet();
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

int vplat::MainLoop() {
  XtAppContext ctx = app().ctx;
  for (;;) {
    XEvent ev;
    XtAppNextEvent(ctx, &ev);
    XtDispatchEvent(&ev);
  }
  return 0;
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
  if (t->_plat) t->_plat->id = 0;
  t->_fired();  // re-arms through TimerSchedule when the timer repeats
}
}  // namespace

void vplat::TimerSchedule(vTimer* t, long ms) {
  if (!t->_plat) t->_plat = new vPlatTimer;
  if (t->_plat->id) XtRemoveTimeOut(t->_plat->id);
  t->_plat->id = XtAppAddTimeOut(app().ctx, ms < 0 ? 0 : (unsigned long)ms, timerExpired, t);
}

void vplat::TimerCancel(vTimer* t) {
  if (!t->_plat) return;
  if (t->_plat->id) XtRemoveTimeOut(t->_plat->id);
  delete t->_plat;
  t->_plat = nullptr;
}
