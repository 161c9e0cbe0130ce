// Motif backend: command windows. A shell holding an XmForm with the panes
// top to bottom (menu bar, canvas, command bars, status bar); the canvas is
// attached to its neighbours so that it takes the free space. Closing through
// the window manager, the window's keys and the window's layout report.
#include <Xm/Xm.h>
#include <Xm/Form.h>
#include <Xm/Frame.h>
#include <Xm/Label.h>
#include <Xm/Protocols.h>
#include <Xm/RowColumn.h>
#include <X11/IntrinsicP.h>
#include <X11/Shell.h>

#include <cstring>

#include "motif_internal.h"

using namespace motif;

namespace {

void windowCloseRequested(Widget, XtPointer data, XtPointer) {
  vevent_CloseRequest(static_cast<vWindow*>(data));
}

void windowKey(Widget, XtPointer data, XEvent* ev, Boolean*) {
  if (ev->type != KeyPress) return;
  auto* pw = static_cast<vPlatWindow*>(data);
  KeySym ks = XLookupKeysym(&ev->xkey, 0);
  if (ks == NoSymbol || IsModifierKey(ks)) return;
  if (ev->xkey.state & Mod1Mask) return;  // menu mnemonics belong to the menu bar
  vevent_Key(static_cast<vWindow*>(pw->owner), (unsigned int)ks, ev->xkey.state);
}

// Reports the layout once the window is on screen.
void windowMapped(Widget, XtPointer data, XEvent* ev, Boolean*) {
  vPlatWindow* pw = static_cast<vPlatWindow*>(data);
  if (ev->type == MapNotify) {
    pw->mapped = true;
    // Without a window manager nothing gives the window the keyboard, and
    // Motif's menu mnemonics and traversal work only in a shell that has it.
    Window focus;
    int revert;
    XGetInputFocus(app().dpy, &focus, &revert);
    if (focus == PointerRoot || focus == None)
      XSetInputFocus(app().dpy, XtWindow(pw->shell), RevertToPointerRoot, CurrentTime);
  }
  followMapping(pw, ev);
}

Widget makeBar(const char* name, Widget parent) {
  Arg a[6];
  int n = 0;
  XtSetArg(a[n], XmNorientation, XmHORIZONTAL), ++n;
  XtSetArg(a[n], XmNpacking, XmPACK_TIGHT), ++n;
  XtSetArg(a[n], XmNadjustLast, False), ++n;
  XtSetArg(a[n], XmNentryAlignment, XmALIGNMENT_CENTER), ++n;
  XtSetArg(a[n], XmNisAligned, False), ++n;
  return XtCreateManagedWidget(name, xmRowColumnWidgetClass, parent, a, n);
}

// Chains the panes: those above the canvas hang from the top, those below it
// stand on the bottom, and the canvas fills what is between.
void attach(const std::vector<Widget>& panes, int canvas) {
  int count = (int)panes.size();
  if (canvas < 0) canvas = count;  // no canvas: everything from the top
  for (int i = 0; i < count; ++i) {
    Arg a[8];
    int n = 0;
    XtSetArg(a[n], XmNleftAttachment, XmATTACH_FORM), ++n;
    XtSetArg(a[n], XmNrightAttachment, XmATTACH_FORM), ++n;
    if (i <= canvas) {
      if (i == 0) XtSetArg(a[n], XmNtopAttachment, XmATTACH_FORM), ++n;
      else XtSetArg(a[n], XmNtopAttachment, XmATTACH_WIDGET), ++n, XtSetArg(a[n], XmNtopWidget, panes[i - 1]), ++n;
    }
    if (i >= canvas) {
      if (i == count - 1) XtSetArg(a[n], XmNbottomAttachment, XmATTACH_FORM), ++n;
      else XtSetArg(a[n], XmNbottomAttachment, XmATTACH_WIDGET), ++n, XtSetArg(a[n], XmNbottomWidget, panes[i + 1]), ++n;
    }
    XtSetValues(panes[i], a, n);
  }
}

void buildWindow(vWindow* w, vPlatWindow* pw) {
  App& a = app();
  Arg args[8];
  int n = 0;
  XtSetArg(args[0], XmNdeleteResponse, XmDO_NOTHING);
  pw->shell = windowShell(w, args, 1);
  XtSetArg(args[n], XmNwidth, w->width()), ++n;
  XtSetArg(args[n], XmNheight, w->height()), ++n;
  pw->top = XtCreateManagedWidget("panes", xmFormWidgetClass, pw->shell, args, n);

  std::vector<Widget> panes;
  int canvasAt = -1;
  std::vector<vBaseGLCanvasPane*> canvases;
  for (vPane* pane : w->panes()) {
    switch (pane->paneType()) {
      case PANE_MENU: {
        auto* mp = dynamic_cast<vMenuPane*>(pane);
        if (mp) buildMenuBar(pw, w, pw->top, mp->menu());
        if (pw->menuBar) panes.push_back(pw->menuBar);
        break;
      }
      case PANE_COMMAND: {
        auto* cp = dynamic_cast<vCommandPane*>(pane);
        Widget bar = makeBar("bar", pw->top);
        for (CommandObject* c = cp ? cp->commands() : nullptr; c && c->kind != KIND_END; ++c)
          newControl(pw, c, bar);
        panes.push_back(bar);
        break;
      }
      case PANE_STATUS: {
        auto* sp = dynamic_cast<vStatusPane*>(pane);
        // A form, not a row-column: a row-column shrinks its fields with
        // the window and never gives them back their width. Here each field
        // keeps its declared width, left to right, and is only clipped
        // while the window is narrower.
        Arg ba[2];
        XtSetArg(ba[0], XmNresizePolicy, XmRESIZE_NONE);
        XtSetArg(ba[1], XmNmarginHeight, 3);
        Widget bar = XtCreateManagedWidget("statusBar", xmFormWidgetClass, pw->top, ba, 2);
        Widget previous = nullptr;
        for (vStatus* s = sp ? sp->status() : nullptr; s && s->label; ++s) {
          auto* c = new Control;
          c->owner = w;
          c->id = s->id;
          c->kind = KIND_LABEL;
          c->text = s->label;
          Arg fa[8];
          int fn = 0;
          XtSetArg(fa[fn], XmNshadowType, XmSHADOW_IN), ++fn;
          XtSetArg(fa[fn], XmNshadowThickness, (s->attrs & ATTR_NO_BORDER) ? 0 : 1), ++fn;
          XtSetArg(fa[fn], XmNtopAttachment, XmATTACH_FORM), ++fn;
          XtSetArg(fa[fn], XmNtopOffset, 3), ++fn;
          XtSetArg(fa[fn], XmNbottomAttachment, XmATTACH_FORM), ++fn;
          XtSetArg(fa[fn], XmNbottomOffset, 3), ++fn;
          if (previous) {
            XtSetArg(fa[fn], XmNleftAttachment, XmATTACH_WIDGET), ++fn;
            XtSetArg(fa[fn], XmNleftWidget, previous), ++fn;
          } else {
            XtSetArg(fa[fn], XmNleftAttachment, XmATTACH_FORM), ++fn;
          }
          c->box = XtCreateManagedWidget("statusFrame", xmFrameWidgetClass, bar, fa, fn);
          previous = c->box;
          XmString xs = XmStringCreateLocalized((char*)s->label);
          Arg b[6];
          int m = 0;
          XtSetArg(b[m], XmNlabelString, xs), ++m;
          XtSetArg(b[m], XmNalignment, XmALIGNMENT_BEGINNING), ++m;
          XtSetArg(b[m], XmNrecomputeSize, False), ++m;
          if (s->width > 0) XtSetArg(b[m], XmNwidth, s->width), ++m;
          c->w = XtCreateManagedWidget("statusField", xmLabelWidgetClass, c->box, b, m);
          XmStringFree(xs);
          if (!s->sensitive) XtSetSensitive(c->box, False);
          pw->controls.push_back(c);
        }
        panes.push_back(bar);
        break;
      }
      case PANE_CANVAS:
      default: {
        auto* gl = dynamic_cast<vBaseGLCanvasPane*>(pane);
        if (!gl) break;
        canvases.push_back(gl);
        Widget area = createGLArea(gl, pw->top, w->width(), 100, nullptr, 0);
        pw->glPanes.push_back(vFramework::plat(gl));
        if (canvasAt < 0) canvasAt = (int)panes.size();
        panes.push_back(area);
        break;
      }
    }
  }
  attach(panes, canvasAt);
  showStored(pw);

  XtAddEventHandler(pw->top, KeyPressMask, False, windowKey, pw);
  XtAddEventHandler(pw->shell, StructureNotifyMask, False, windowMapped, pw);
  XmAddWMProtocolCallback(pw->shell, a.wmDelete, windowCloseRequested, (XtPointer)w);
  XtRealizeWidget(pw->shell);
  pw->built = true;
  // The drawing areas exist now: let each canvas set up its GL state.
  for (vBaseGLCanvasPane* c : canvases) c->graphicsInit();
}

}  // namespace

void motif::onWMDelete(Widget shell, void (*fn)(Widget, XtPointer, XtPointer), XtPointer data) {
  XmAddWMProtocolCallback(shell, app().wmDelete, fn, data);
}

vxt::WindowBase* vxt::record(vBaseWindow* owner) { return platOf(owner); }

void vPlatWindow::build() { buildWindow(static_cast<vWindow*>(owner), this); }

void vPlatWindow::release() {
  forgetMenus(this);
  if (!shell) return;
  XtRemoveEventHandler(shell, StructureNotifyMask, False, windowMapped, this);
  XmRemoveWMProtocolCallback(shell, app().wmDelete, windowCloseRequested, (XtPointer)static_cast<vWindow*>(owner));
}
