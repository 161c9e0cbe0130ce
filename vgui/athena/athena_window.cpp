// Athena backend: command windows. A shell holding a vertical Paned with the
// panes top to bottom (menu bar, canvas, command bars, status bar); the canvas
// takes the free space. Closing through the window manager, the window's
// keyboard (menu mnemonics) and the window's layout report.
#include <X11/IntrinsicP.h>
#include <X11/Shell.h>
#include <X11/Xaw/Box.h>
#include <X11/Xaw/Label.h>
#include <X11/Xaw/Paned.h>

#include <cstring>

#include "athena_internal.h"

using namespace athena;

namespace {

// Registered with NoEventMask and the nonmaskable flag, so it sees ClientMessage events; it acts
// only on a WM_PROTOCOLS message whose first data word is the delete atom. It then calls the
// function stored in the heap pair with the pair's argument.
void deleteHandler(Widget, XtPointer data, XEvent* ev, Boolean*) {
  if (ev->type != ClientMessage) return;
  if (ev->xclient.message_type != app().wmProtocols) return;
  if ((Atom)ev->xclient.data.l[0] != app().wmDelete) return;
  auto* cb = static_cast<std::pair<void (*)(void*), void*>*>(data);
  cb->first(cb->second);
}

// The function that buildWindow stores in the close pair, with the vWindow as its argument. The
// window is deleted when vevent_CloseRequest returns, so nothing may follow this call.
void windowCloseRequested(void* data) {
  vevent_CloseRequest(static_cast<vWindow*>(data));
}

// Menu mnemonics come first: a key that menuKey takes never reaches the window's KeyIn.
void windowKey(Widget, XtPointer data, XEvent* ev, Boolean*) {
  if (ev->type != KeyPress) return;
  auto* pw = static_cast<vPlatWindow*>(data);
  if (menuKey(pw, &ev->xkey)) return;
  // Index 0 gives the unshifted keysym; the modifiers travel separately as the event state. A lone
  // modifier key such as Shift is dropped.
  KeySym ks = XLookupKeysym(&ev->xkey, 0);
  if (ks != NoSymbol && !IsModifierKey(ks))
    vevent_Key(static_cast<vWindow*>(pw->owner), (unsigned int)ks, ev->xkey.state);
}

// Reports the layout once the window is on screen.
void windowMapped(Widget, XtPointer data, XEvent* ev, Boolean*) {
  // The shell sends every StructureNotify event here, not only MapNotify; followMapping gets each
  // one.
  followMapping(static_cast<vPlatWindow*>(data), ev);
}

// Fixes a bar's height to what its controls need, so that only the canvas
// grows and shrinks with the window.
// (A Box lays itself out only once realised, so its height is computed here
// from its children: one row, as the bars of a command window are.)
void lockHeight(Widget w) {
  // The Box's vertical spacing, added above and below the tallest child.
  Dimension vSpace = 4;
  Arg g[1];
  XtSetArg(g[0], XtNvSpace, &vSpace);
  XtGetValues(w, g, 1);
  int tallest = 0;
  CompositeWidget cw = (CompositeWidget)w;
  for (Cardinal i = 0; i < cw->composite.num_children; ++i) {
    Widget c = cw->composite.children[i];
    if (!XtIsManaged(c)) continue;
    XtWidgetGeometry pref;
    XtQueryGeometry(c, nullptr, &pref);
    // A queried geometry field is valid only when request_mode flags it; otherwise the child's
    // current size is used.
    int h = (pref.request_mode & CWHeight) ? pref.height : c->core.height;
    int bw = (pref.request_mode & CWBorderWidth) ? pref.border_width : c->core.border_width;
    if (h + 2 * bw > tallest) tallest = h + 2 * bw;
  }
  // Example: a 20-pixel button with a 1-pixel border gives tallest 22; with vSpace 4 the bar is 30
  // high.
  Dimension h = (Dimension)(tallest + 2 * vSpace);
  Arg a[3];
  // Setting min and max to the same height pins the pane inside the Paned, so resizing the window
  // changes only the canvas.
  XtSetArg(a[0], XtNmin, h);
  XtSetArg(a[1], XtNmax, h);
  XtSetArg(a[2], XtNheight, h);
  XtSetValues(w, a, 3);
}

Widget makeBar(const char* name, Widget parent) {
  Arg a[4];
  int n = 0;
  XtSetArg(a[n], XtNorientation, XtorientHorizontal), ++n;
  // Without a grip the user cannot drag the bar's edge. skipAdjust keeps the Paned from resizing
  // this bar when the window changes size.
  XtSetArg(a[n], XtNshowGrip, False), ++n;
  XtSetArg(a[n], XtNskipAdjust, True), ++n;
  return XtCreateManagedWidget(name, boxWidgetClass, parent, a, n);
}

void buildWindow(vWindow* w, vPlatWindow* pw) {
  App& a = app();
  Arg args[8];
  int n = 0;
  // The shell comes first and the vertical Paned is its child. Each pane in w->panes() then
  // becomes a Paned child, in order from top to bottom.
  pw->shell = windowShell(w, nullptr, 0);
  XtSetArg(args[n], XtNborderWidth, 0), ++n;
  XtSetArg(args[n], XtNorientation, XtorientVertical), ++n;
  pw->top = XtCreateManagedWidget("panes", panedWidgetClass, pw->shell, args, n);

  std::vector<Widget> bars;
  std::vector<vBaseGLCanvasPane*> canvases;
  for (vPane* pane : w->panes()) {
    switch (pane->paneType()) {
      case PANE_MENU: {
        auto* mp = dynamic_cast<vMenuPane*>(pane);
        if (mp) buildMenuBar(pw, w, pw->top, mp->menu());
        // The menu bar is the parent of the first menu button. A menu pane that yields no menus
        // adds no bar to lock.
        if (!pw->menus.empty()) bars.push_back(XtParent(pw->menus.front()->button));
        break;
      }
      case PANE_COMMAND: {
        auto* cp = dynamic_cast<vCommandPane*>(pane);
        Widget bar = makeBar("bar", pw->top);
        // The table ends at KIND_END. A pane that is not a vCommandPane still gets a bar, but it
        // stays empty.
        for (CommandObject* c = cp ? cp->commands() : nullptr; c && c->kind != KIND_END; ++c)
          newControl(pw, c, bar);
        bars.push_back(bar);
        break;
      }
      case PANE_STATUS: {
        auto* sp = dynamic_cast<vStatusPane*>(pane);
        Widget bar = makeBar("statusBar", pw->top);
        // Status rows end at a null label. Each field is also recorded as a Control in
        // pw->controls, next to the command controls.
        for (vStatus* s = sp ? sp->status() : nullptr; s && s->label; ++s) {
          auto* c = new Control;
          c->owner = w;
          c->id = s->id;
          c->kind = KIND_LABEL;
          c->text = s->label;
          Arg b[6];
          int m = 0;
          XtSetArg(b[m], XtNlabel, s->label), ++m;
          XtSetArg(b[m], XtNborderWidth, (s->attrs & ATTR_NO_BORDER) ? 0 : 1), ++m;
          XtSetArg(b[m], XtNjustify, XtJustifyLeft), ++m;
          // A fixed size keeps the field from resizing when its text changes. Without a positive
          // width, the Label takes the size of its first text.
          XtSetArg(b[m], XtNresize, False), ++m;
          if (s->width > 0) XtSetArg(b[m], XtNwidth, s->width), ++m;
          XtSetArg(b[m], XtNsensitive, s->sensitive ? True : False), ++m;
          c->w = c->box = XtCreateManagedWidget("statusField", labelWidgetClass, bar, b, m);
          pw->controls.push_back(c);
        }
        bars.push_back(bar);
        break;
      }
      case PANE_CANVAS:
      default: {
        auto* gl = dynamic_cast<vBaseGLCanvasPane*>(pane);
        // Every pane type not handled above falls through to here; only GL canvas panes get a
        // widget.
        if (!gl) break;
        canvases.push_back(gl);
        Arg inPaned[2];
        XtSetArg(inPaned[0], XtNshowGrip, False);
        // The canvas cannot shrink below 20 pixels. It starts at the window's width and 100 pixels
        // high, and then takes the space the bars leave.
        XtSetArg(inPaned[1], XtNmin, 20);
        createGLArea(gl, pw->top, w->width(), 100, inPaned, 2);
        pw->glPanes.push_back(vFramework::plat(gl));
        break;
      }
    }
  }
  // Heights are locked only after every bar holds its controls, because lockHeight measures those
  // children.
  for (Widget b : bars) lockHeight(b);
  showStored(pw);

  XtAddEventHandler(pw->top, KeyPressMask, False, windowKey, pw);
  XtAddEventHandler(pw->shell, StructureNotifyMask, False, windowMapped, pw);
  // The pair lives on the heap; closeHandler keeps it so release can unregister and free it.
  auto* cb = new std::pair<void (*)(void*), void*>(windowCloseRequested, w);
  pw->closeHandler = cb;
  XtAddEventHandler(pw->shell, NoEventMask, True, deleteHandler, cb);
  XtRealizeWidget(pw->shell);
  // WM_DELETE_WINDOW can only be set on a real window, so this must follow XtRealizeWidget.
  XSetWMProtocols(a.dpy, XtWindow(pw->shell), &a.wmDelete, 1);
  pw->built = true;
  // The drawing areas exist now: let each canvas set up its GL state.
  for (vBaseGLCanvasPane* c : canvases) c->graphicsInit();
}

}  // namespace

namespace {
void freeDeleteHandler(Widget, XtPointer data, XtPointer) {
  delete static_cast<std::pair<void (*)(void*), void*>*>(data);
}
}  // namespace

// The pair is freed by the shell's destroy callback. Only a realised shell has a window to mark,
// so an unrealised one gets no protocol here.
void athena::installDelete(Widget shell, void (*fn)(void*), void* data) {
  auto* cb = new std::pair<void (*)(void*), void*>(fn, data);
  XtAddEventHandler(shell, NoEventMask, True, deleteHandler, cb);
  XtAddCallback(shell, XtNdestroyCallback, freeDeleteHandler, cb);
  if (XtIsRealized(shell)) XSetWMProtocols(app().dpy, XtWindow(shell), &app().wmDelete, 1);
}

Widget athena::shellOf(vBaseWindow* w) {
  // Returns null when there is no window or the window has no backend record.
  if (!w || !vFramework::plat(w)) return nullptr;
  return vFramework::plat(w)->shell;
}

vxt::WindowBase* vxt::record(vBaseWindow* owner) { return platOf(owner); }

void vPlatWindow::build() { buildWindow(static_cast<vWindow*>(owner), this); }

void vPlatWindow::release() {
  hideTip();
  if (!shell) return;
  // Releases any pointer or keyboard grab held on the shell before the widgets go away.
  XtUngrabPointer(shell, CurrentTime);
  XtUngrabKeyboard(shell, CurrentTime);
  XtRemoveEventHandler(shell, StructureNotifyMask, False, windowMapped, this);
  if (closeHandler) {
    // The handler is removed before its pair is deleted, so it cannot run with freed data.
    XtRemoveEventHandler(shell, NoEventMask, True, deleteHandler, closeHandler);
    delete static_cast<std::pair<void (*)(void*), void*>*>(closeHandler);
    closeHandler = nullptr;
  }
}
