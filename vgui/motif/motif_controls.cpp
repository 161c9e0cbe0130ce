// Motif backend: the controls of command bars and dialogs (push and toggle
// buttons with icon pixmaps, scales, labels, spacers, spin boxes), Motif's
// tool tips on them and how they show a value or a text.
#include <Xm/Xm.h>
#include <Xm/Label.h>
#include <Xm/PushB.h>
#include <Xm/Scale.h>
#include <Xm/ScrollBar.h>
#include <Xm/SpinB.h>
#include <Xm/TextF.h>
#include <Xm/ToggleB.h>
#include <X11/IntrinsicP.h>

#include <cstdlib>
#include <cstring>
#include <set>

#include "motif_internal.h"

using namespace motif;

namespace {

// --- Tool tips -----------------------------------------------------------------

// Reports a tool tip once Motif has put it on the screen. Motif slides the
// tip open after mapping it: the report waits until its size holds still.
struct TipWatch {
  Widget label = nullptr;
  int lastW = -1, lastH = -1, polls = 0;
  XtIntervalId timer = 0;
};

void tipPoll(XtPointer data, XtIntervalId*) {
  auto* t = static_cast<TipWatch*>(data);
  t->timer = 0;
  Widget shell = XtParent(t->label);
  if (!XtIsRealized(shell)) return;
  XWindowAttributes at;
  if (!XGetWindowAttributes(XtDisplay(shell), XtWindow(shell), &at) || at.map_state != IsViewable) return;
  bool still = at.width == t->lastW && at.height == t->lastH;
  t->lastW = at.width;
  t->lastH = at.height;
  if (!still && ++t->polls < 60) {
    t->timer = XtAppAddTimeOut(app().ctx, 25, tipPoll, t);
    return;
  }
  XmString xs = nullptr;
  Arg a[1];
  XtSetArg(a[0], XmNlabelString, &xs);
  XtGetValues(t->label, a, 1);
  std::string text;
  if (xs) {
    char* s = (char*)XmStringUnparse(xs, nullptr, XmCHARSET_TEXT, XmCHARSET_TEXT, nullptr, 0, XmOUTPUT_ALL);
    if (s) text = s;
    XtFree(s);
    XmStringFree(xs);
  }
  int x = 0, y = 0;
  Window child;
  XTranslateCoordinates(XtDisplay(shell), XtWindow(shell), DefaultRootWindow(XtDisplay(shell)), 0, 0, &x, &y,
                        &child);
  reportLine("tip %d %d %d %d %s", x, y, at.width, at.height, quoted(text.c_str()).c_str());
}

void tipMapped(Widget, XtPointer data, XEvent* ev, Boolean*) {
  if (ev->type != MapNotify) return;
  auto* t = static_cast<TipWatch*>(data);
  if (t->timer) XtRemoveTimeOut(t->timer);
  t->lastW = t->lastH = -1;
  t->polls = 0;
  t->timer = XtAppAddTimeOut(app().ctx, 25, tipPoll, t);
}

// Motif creates the tip's label with the first shell; hook its shell once.
void watchTips(Widget w, XtPointer, XEvent* ev, Boolean*) {
  if (ev->type != EnterNotify || !reporting()) return;
  static std::set<Widget> hooked;
  Widget label = XmToolTipGetLabel(w);
  if (!label || hooked.count(label)) return;
  hooked.insert(label);
  auto* t = new TipWatch;  // lives as long as the tip's shell, i.e. the program
  t->label = label;
  XtAddEventHandler(XtParent(label), StructureNotifyMask, False, tipMapped, t);
}

void addTip(Widget w, const std::string& text) {
  if (text.empty()) return;
  XmString xs = XmStringCreateLocalized((char*)text.c_str());
  Arg a[1];
  XtSetArg(a[0], XmNtoolTipString, xs);
  XtSetValues(w, a, 1);
  XmStringFree(xs);
  XtAddEventHandler(w, EnterWindowMask, False, watchTips, nullptr);
}

// --- Callbacks -----------------------------------------------------------------

void buttonPressed(Widget, XtPointer data, XtPointer) {
  Control* c = static_cast<Control*>(data);
  vevent_Control(c->owner, c->id, c->cmd ? c->cmd->value : 0);
}

void toggleChanged(Widget, XtPointer data, XtPointer callData) {
  Control* c = static_cast<Control*>(data);
  auto* cb = static_cast<XmToggleButtonCallbackStruct*>(callData);
  vevent_Control(c->owner, c->id, cb->set ? 1 : 0);
}

void scaleMoved(Widget, XtPointer data, XtPointer callData) {
  Control* c = static_cast<Control*>(data);
  // The store keeps the value when it changed, and sends only then.
  vevent_Control(c->owner, c->id, static_cast<XmScaleCallbackStruct*>(callData)->value);
}

void spinChanged(Widget, XtPointer data, XtPointer callData) {
  Control* c = static_cast<Control*>(data);
  auto* cb = static_cast<XmSpinBoxCallbackStruct*>(callData);
  int delta = cb->position - storedValue(c);
  // At either end the box stays put; the shared code clamps the step.
  if (!delta && cb->reason == XmCR_SPIN_NEXT) delta = 1;
  if (!delta && cb->reason == XmCR_SPIN_PRIOR) delta = -1;
  if (delta) vevent_SpinnerStep(c->owner, c->id, delta);
}

// Button 1 on a scale's trough jumps the slider to the pointer and drags
// it, as button 2 does in Motif: the two sliders are set by dragging.
void scaleJump(Widget w, XEvent* ev, String*, Cardinal*) {
  if (ev->type != ButtonPress) return;
  XEvent e = *ev;
  e.xbutton.button = Button2;
  XtCallActionProc(w, "Select", &e, nullptr, 0);
}

void scaleRelease(Widget w, XEvent* ev, String*, Cardinal*) {
  XEvent e = *ev;
  if (e.type == ButtonRelease) {
    e.xbutton.button = Button2;
    e.xbutton.state = (e.xbutton.state & ~Button1Mask) | Button2Mask;
  }
  XtCallActionProc(w, "Release", &e, nullptr, 0);
}

void scaleMotion(Widget w, XEvent* ev, String*, Cardinal*) {
  XEvent e = *ev;
  if (e.type == MotionNotify) e.xmotion.state = (e.xmotion.state & ~Button1Mask) | Button2Mask;
  XtCallActionProc(w, "Moved", &e, nullptr, 0);
}

void registerActions() {
  static bool done = false;
  if (done) return;
  done = true;
  static XtActionsRec actions[] = {{(String) "vScaleJump", scaleJump},
                                   {(String) "vScaleRelease", scaleRelease},
                                   {(String) "vScaleMotion", scaleMotion}};
  XtAppAddActions(app().ctx, actions, XtNumber(actions));
}

void setLabel(Widget w, const char* text) {
  XmString xs = XmStringCreateLocalized((char*)(text ? text : ""));
  Arg a[1];
  XtSetArg(a[0], XmNlabelString, xs);
  XtSetValues(w, a, 1);
  XmStringFree(xs);
}

// Root-window rectangle of a widget, for reports of parts drawn inside it.
void rootRect(Widget w, int& x, int& y) {
  Window child;
  XTranslateCoordinates(XtDisplay(w), XtWindow(w), DefaultRootWindow(XtDisplay(w)), 0, 0, &x, &y, &child);
}

}  // namespace

Pixel motif::faceColour() {
  static Pixel face = 0;
  static bool known = false;
  if (!known) {
    known = true;
    Arg a[1];
    XtSetArg(a[0], XmNbackground, &face);
    XtGetValues(app().appShell, a, 1);
  }
  return face;
}

Control* motif::newControl(vPlatWindow* pw, const CommandObject* cmd, Widget parent) {
  registerActions();
  auto* c = new Control;
  c->takeRow(pw->owner, cmd);
  const int value = storedValue(c);  // what the widget shows first
  pw->controls.push_back(c);
  bool managed = !(cmd->attrs & ATTR_HIDDEN);
  // Command-bar controls are a tool bar: the pointer's, not the keyboard's.
  bool bar = !pw->isDialog;
  Arg a[16];
  int n = 0;
  if (bar) {
    XtSetArg(a[n], XmNtraversalOn, False), ++n;
    XtSetArg(a[n], XmNhighlightThickness, 0), ++n;
  }
  XmString xs = nullptr;
  switch (c->kind) {
    case KIND_BLANK:
    case KIND_LABEL: {
      xs = XmStringCreateLocalized((char*)(c->text.empty() ? " " : c->text.c_str()));
      XtSetArg(a[n], XmNlabelString, xs), ++n;
      if (c->kind == KIND_LABEL && cmd->size > 0 && pw->isDialog) {
        XtSetArg(a[n], XmNwidth, cmd->size), ++n;
        XtSetArg(a[n], XmNrecomputeSize, False), ++n;
      }
      c->w = makeWidget(c->kind == KIND_BLANK ? "blank" : "label", xmLabelWidgetClass, parent, a, n, managed);
      break;
    }
    case KIND_SLIDER: {
      bool vertical = (cmd->attrs & ATTR_VERTICAL) != 0;
      Pixel face = faceColour();
      XtSetArg(a[n], XmNorientation, vertical ? XmVERTICAL : XmHORIZONTAL), ++n;
      XtSetArg(a[n], XmNminimum, 0), ++n;
      XtSetArg(a[n], XmNmaximum, 100), ++n;
      XtSetArg(a[n], XmNvalue, value >= 0 && value <= 100 ? value : 0), ++n;
      XtSetArg(a[n], XmNshowValue, False), ++n;
      XtSetArg(a[n], vertical ? XmNscaleHeight : XmNscaleWidth, 110), ++n;
      XtSetArg(a[n], vertical ? XmNscaleWidth : XmNscaleHeight, 16), ++n;
      XtSetArg(a[n], XmNsliderVisual, XmFOREGROUND_COLOR), ++n;
      XtSetArg(a[n], XmNforeground, colour("#5a6e8c", face)), ++n;
      XtSetArg(a[n], XmNtroughColor, colour("#b8b8b8", face)), ++n;
      c->w = makeWidget("slider", xmScaleWidgetClass, parent, a, n, managed);
      XtAddCallback(c->w, XmNdragCallback, scaleMoved, c);
      XtAddCallback(c->w, XmNvalueChangedCallback, scaleMoved, c);
      if (Widget sb = XtNameToWidget(c->w, "Scrollbar")) {
        static XtTranslations drag = XtParseTranslationTable(
            "<Btn1Down>: vScaleJump()\n<Btn1Motion>: vScaleMotion()\n<Btn1Up>: vScaleRelease()\n");
        XtOverrideTranslations(sb, drag);
        Arg b[1];
        XtSetArg(b[0], XmNforeground, colour("#5a6e8c", face));
        XtSetValues(sb, b, 1);
      }
      break;
    }
    case KIND_SPINNER: {
      const char** list = spinList(c);
      int count = listCount(list);
      std::vector<XmString> values;
      for (int i = 0; i < count; ++i) values.push_back(XmStringCreateLocalized((char*)list[i]));
      XtSetArg(a[n], XmNarrowLayout, XmARROWS_SPLIT), ++n;
      XtSetArg(a[n], XmNarrowOrientation, XmARROWS_HORIZONTAL), ++n;
      c->box = makeWidget("spinner", xmSpinBoxWidgetClass, parent, a, n, managed);
      n = 0;
      XtSetArg(a[n], XmNspinBoxChildType, XmSTRING), ++n;
      XtSetArg(a[n], XmNnumValues, count), ++n;
      XtSetArg(a[n], XmNvalues, values.data()), ++n;
      XtSetArg(a[n], XmNposition, value >= 0 && value < count ? value : 0), ++n;
      XtSetArg(a[n], XmNpositionType, XmPOSITION_INDEX), ++n;
      XtSetArg(a[n], XmNwrap, False), ++n;
      XtSetArg(a[n], XmNeditable, False), ++n;
      XtSetArg(a[n], XmNcursorPositionVisible, False), ++n;
      int chars = 4;
      for (int i = 0; i < count; ++i) chars = std::max(chars, (int)std::strlen(list[i]));
      XtSetArg(a[n], XmNcolumns, (short)chars), ++n;
      c->w = XtCreateManagedWidget("spinText", xmTextFieldWidgetClass, c->box, a, n);
      for (XmString v : values) XmStringFree(v);
      {
        // The box does not size itself around split arrows: give it the
        // room of its text and one arrow each side.
        Dimension arrow = 16, mw = 0, mh = 0, sp = 0, tw = 0, th = 0, shadow = 0;
        Arg g[5];
        XtSetArg(g[0], XmNarrowSize, &arrow);
        XtSetArg(g[1], XmNmarginWidth, &mw);
        XtSetArg(g[2], XmNspacing, &sp);
        XtSetArg(g[3], XmNshadowThickness, &shadow);
        XtSetArg(g[4], XmNmarginHeight, &mh);
        XtGetValues(c->box, g, 5);
        XtSetArg(g[0], XmNwidth, &tw);
        XtSetArg(g[1], XmNheight, &th);
        XtGetValues(c->w, g, 2);
        XtSetArg(g[0], XmNwidth, (Dimension)(tw + 2 * (arrow + mw + sp + shadow)));
        XtSetArg(g[1], XmNheight, (Dimension)(th + 2 * (mh + shadow)));
        XtSetValues(c->box, g, 2);
      }
      XtAddCallback(c->box, XmNvalueChangedCallback, spinChanged, c);
      if (!c->tip.empty()) addTip(c->box, c->tip);
      if (!c->sensitive) showSensitive(c, 0);
      return c;
    }
    case KIND_ICON_BUTTON:
    case KIND_TOGGLE_ICON:
    case KIND_TOGGLE:
    case KIND_BUTTON:
    default: {
      bool icon = (c->kind == KIND_ICON_BUTTON || c->kind == KIND_TOGGLE_ICON) && cmd->items;
      bool toggle = c->kind == KIND_TOGGLE || c->kind == KIND_TOGGLE_ICON;
      bool button = toggle || c->kind == KIND_BUTTON || c->kind == KIND_ICON_BUTTON;
      if (!icon) {
        xs = XmStringCreateLocalized((char*)c->text.c_str());
        XtSetArg(a[n], XmNlabelString, xs), ++n;
      }
      if (!button) {
        c->w = makeWidget("other", xmLabelWidgetClass, parent, a, n, managed);
        break;
      }
      Pixel face = faceColour(), pressed = shade(face, 0.70);
      if (icon) {
        const vIcon* ic = static_cast<const vIcon*>(cmd->items);
        c->face = iconPixmap(parent, ic, face);
        XtSetArg(a[n], XmNlabelType, XmPIXMAP), ++n;
        XtSetArg(a[n], XmNlabelPixmap, c->face), ++n;
        if (toggle) {
          c->pressedFace = iconPixmap(parent, ic, pressed);
          XtSetArg(a[n], XmNselectPixmap, c->pressedFace), ++n;
        }
      }
      if (toggle) {
        XtSetArg(a[n], XmNindicatorOn, XmINDICATOR_NONE), ++n;
        XtSetArg(a[n], XmNfillOnSelect, True), ++n;
        XtSetArg(a[n], XmNselectColor, pressed), ++n;
        XtSetArg(a[n], XmNshadowThickness, 2), ++n;
        XtSetArg(a[n], XmNset, value ? XmSET : XmUNSET), ++n;
        const char* name = icon ? "iconToggle" : "toggle";
        c->w = makeWidget(name, xmToggleButtonWidgetClass, parent, a, n, managed);
        XtAddCallback(c->w, XmNvalueChangedCallback, toggleChanged, c);
      } else {
        if (cmd->attrs & ATTR_DEFAULT_BUTTON) XtSetArg(a[n], XmNshowAsDefault, 1), ++n;
        if (pw->isDialog) XtSetArg(a[n], XmNdefaultButtonShadowThickness, 1), ++n;
        const char* name = icon ? "iconButton" : "button";
        c->w = makeWidget(name, xmPushButtonWidgetClass, parent, a, n, managed);
        XtAddCallback(c->w, XmNactivateCallback, buttonPressed, c);
        if (cmd->attrs & ATTR_DEFAULT_BUTTON) pw->defaultButton = c->w;
      }
      break;
    }
  }
  if (xs) XmStringFree(xs);
  c->box = c->box ? c->box : c->w;
  addTip(c->w, c->tip);
  if (!c->sensitive) showSensitive(c, 0);
  return c;
}

void motif::showValue(Control* c, int value) {
  if (!c->w) return;
  Arg a[1];
  switch (c->kind) {
    case KIND_TOGGLE:
    case KIND_TOGGLE_ICON:
      XmToggleButtonSetState(c->w, value ? True : False, False);
      break;
    case KIND_SLIDER:
      if (value < 0 || value > 100) return;  // outside the range: stays where it is
      XmScaleSetValue(c->w, value);
      break;
    case KIND_SPINNER: {
      if (value < 0 || value >= listCount(spinList(c))) return;
      XtSetArg(a[0], XmNposition, value);
      XtSetValues(c->w, a, 1);
      break;
    }
    default:
      break;
  }
}

void motif::showString(Control* c, const char* text) {
  if (keepText(c, text)) setLabel(c->w, c->text.c_str());
}

void motif::reportControl(Control* c, const char* text) {
  if (!reporting()) return;
  char what[64];
  std::snprintf(what, sizeof what, "control %d %d", c->id, (int)c->kind);
  if (c->kind != KIND_SPINNER) {
    reportRect(what, c->w, text);
    return;
  }
  const char** list = spinList(c);
  int count = listCount(list);
  const int at = storedValue(c);
  reportRect(what, c->w, at >= 0 && at < count ? list[at] : "");
  // The spin box draws its arrows itself, left and right of its text.
  if (!XtIsRealized(c->box)) return;
  int bx, by, tx, ty;
  rootRect(c->box, bx, by);
  rootRect(c->w, tx, ty);
  int bw = c->box->core.width, bh = c->box->core.height;
  int tw = c->w->core.width + 2 * c->w->core.border_width;
  reportLine("spindown %d %d %d %d %d %d ", c->id, (int)c->kind, bx, by, tx - bx, bh);
  reportLine("spinup %d %d %d %d %d %d ", c->id, (int)c->kind, tx + tw, by, bx + bw - (tx + tw), bh);
}
