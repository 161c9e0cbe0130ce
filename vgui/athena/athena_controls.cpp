// Athena backend: the controls of command bars and dialogs (buttons, icon
// buttons, toggles, sliders, labels, spacers, spinners), their tooltips and
// how they show a value or a text.
#include <X11/IntrinsicP.h>
#include <X11/Shell.h>
#include <X11/Xaw/Box.h>
#include <X11/Xaw/Command.h>
#include <X11/Xaw/Label.h>
#include <X11/Xaw/Scrollbar.h>

#include <cmath>
#include <cstring>

#include "athena_internal.h"

using namespace athena;

namespace {

// --- Tooltips ----------------------------------------------------------------

struct TipState {
  Widget shell = nullptr, label = nullptr;
  // The control whose tooltip is pending or shown; set only by tipEvent, and cleared by hideTip
  // and by tipWidgetGone through hideTip.
  Widget over = nullptr;  // the control the pointer rests on
  // Id of the pending show timeout, or 0 when none is armed; tipShow and hideTip both reset it.
  XtIntervalId timer = 0;
  // Tip text for each control. An entry also means that control already has its event handlers and
  // destroy callback, so addTip adds them only once.
  std::map<Widget, std::string> texts;
};
// One tooltip state shared by all windows, built on the first call.
TipState& tips() {
  static TipState t;
  return t;
}

// Runs on the tip shell's structure events; only a mapping is reported, with the text the label
// holds at that moment.
void tipMapped(Widget w, XtPointer, XEvent* ev, Boolean*) {
  if (ev->type != MapNotify) return;
  String text = nullptr;
  Arg a[1];
  XtSetArg(a[0], XtNlabel, &text);
  XtGetValues(tips().label, a, 1);
  reportRect("tip", w, text);
}

void tipShow(XtPointer, XtIntervalId*) {
  TipState& t = tips();
  // Xt drops a timeout once it fires, so the id is cleared first; otherwise a later hideTip would
  // remove an id that no longer exists.
  t.timer = 0;
  // A control that is not realized has no window to place against, so nothing is shown, although
  // `over` keeps its value.
  if (!t.over || !XtIsRealized(t.over)) return;
  if (!t.shell) {
    // The shell takes the size of each new text: a tooltip is never cut to
    // the size of the first one shown.
    Arg s[1];
    // The shell and label are built on the first show only and reused for every later tip.
    XtSetArg(s[0], XtNallowShellResize, True);
    t.shell = XtCreatePopupShell("vTip", overrideShellWidgetClass, app().appShell, s, 1);
    Arg a[2];
    XtSetArg(a[0], XtNborderWidth, 0);
    XtSetArg(a[1], XtNinternalHeight, 2);
    t.label = XtCreateManagedWidget("tipText", labelWidgetClass, t.shell, a, 2);
    XtAddEventHandler(t.shell, StructureNotifyMask, False, tipMapped, nullptr);
  }
  Arg a[3];
  // The text is found through `over`; addTip stores an entry before it installs the handler that
  // sets `over`.
  XtSetArg(a[0], XtNlabel, t.texts[t.over].c_str());
  XtSetValues(t.label, a, 1);
  // Realizing is needed only the first time; later calls leave the realized shell as it is.
  XtRealizeWidget(t.shell);
  XtWidgetGeometry want;
  // Asks the label for the size it prefers for the new text; a dimension the label does not return
  // keeps the current size.
  XtQueryGeometry(t.label, nullptr, &want);
  Dimension lw = (want.request_mode & CWWidth) ? want.width : t.label->core.width;
  Dimension lh = (want.request_mode & CWHeight) ? want.height : t.label->core.height;
  // The label and shell are resized only when the size differs from the shell's.
  if (lw != t.shell->core.width || lh != t.shell->core.height) {
    XtResizeWidget(t.label, lw, lh, t.label->core.border_width);
    XtResizeWidget(t.shell, lw, lh, t.shell->core.border_width);
  }
  // Below the control, left-aligned with it, kept on the screen.
  Position x = 0, y = 0;
  // Converts the point 4 pixels below the control's bottom-left corner to screen coordinates.
  XtTranslateCoords(t.over, 0, (Position)(t.over->core.height + 4), &x, &y);
  Screen* scr = XtScreen(t.over);
  int tw = t.shell->core.width + 2 * t.shell->core.border_width;
  int th = t.shell->core.height + 2 * t.shell->core.border_width;
  // Moves the tip left so it ends at the right edge of the screen. For example, with a 1024-pixel
  // screen, x 1000 and tw 80, x becomes 944.
  if (x + tw > WidthOfScreen(scr)) x = (Position)(WidthOfScreen(scr) - tw);
  // Flips the tip above the control. For example, a control at top 700 and height 20 gives y 724;
  // with th 18, y becomes 724-20-18-8 = 678, so the tip ends 4 pixels above the control.
  if (y + th > HeightOfScreen(scr)) y = (Position)(y - t.over->core.height - th - 8);
  // Applied after the right-edge shift, so a tip wider than the screen starts at its left edge.
  if (x < 0) x = 0;
  XtSetArg(a[0], XtNx, x);
  XtSetArg(a[1], XtNy, y);
  XtSetValues(t.shell, a, 2);
  // XtGrabNone: the shown tip takes no input away from the application's windows.
  XtPopup(t.shell, XtGrabNone);
}

void tipEvent(Widget w, XtPointer, XEvent* ev, Boolean*) {
  TipState& t = tips();
  // Only normal crossings arm the timer; enter events caused by grabs do not restart it.
  if (ev->type == EnterNotify && ev->xcrossing.mode == NotifyNormal) {
    // Cancels any tip pending for another control before the 600 ms timer for this one is armed.
    hideTip();
    t.over = w;
    t.timer = XtAppAddTimeOut(app().ctx, 600, tipShow, nullptr);
  } else if (ev->type == LeaveNotify || ev->type == ButtonPress) {
    hideTip();
  }
}

// Destroy callback: drops the tip if it belongs to the dying widget, so tipShow never uses a
// destroyed widget, then forgets its text.
void tipWidgetGone(Widget w, XtPointer, XtPointer) {
  TipState& t = tips();
  if (t.over == w) hideTip();
  t.texts.erase(w);
}

// --- Arrows -------------------------------------------------------------------

// Small arrow bitmaps for the spinner's buttons.
Pixmap arrowBitmap(Widget w, bool right) {
  static const unsigned char leftBits[] = {0x40, 0x60, 0x70, 0x78, 0x70, 0x60, 0x40};
  static const unsigned char rightBits[] = {0x01, 0x03, 0x07, 0x0f, 0x07, 0x03, 0x01};
  Display* dpy = XtDisplay(w);
  // Each array holds one byte per row: 7 rows, each 8 pixels wide. The pixmap is stored in the
  // control's downArrow or upArrow field.
  return XCreateBitmapFromData(dpy, RootWindow(dpy, DefaultScreen(dpy)),
                               (const char*)(right ? rightBits : leftBits), 8, 7);
}

// --- Control callbacks ---------------------------------------------------------

void buttonPressed(Widget, XtPointer data, XtPointer) {
  Control* c = static_cast<Control*>(data);
  // Rows that carry a command send their value; controls without one send 0.
  vevent_Control(c->owner, c->id, c->cmd ? c->cmd->value : 0);
}

void togglePressed(Widget, XtPointer data, XtPointer) {
  Control* c = static_cast<Control*>(data);
  // The new state is the opposite of the stored one: any nonzero value becomes 0, and 0 becomes 1.
  int v = storedValue(c) ? 0 : 1;
  // The new face is drawn before the event goes out.
  showValue(c, v);
  vevent_Control(c->owner, c->id, v);
}

void sliderMoved(Widget w, XtPointer data, XtPointer callData) {
  Control* c = static_cast<Control*>(data);
  // The jump callback's data points to the thumb's top as a fraction of the trough (0 to 1).
  float top = *static_cast<float*>(callData);
  // The thumb covers `shown` of the trough, so its top can travel only over the remaining `room`.
  float room = 1.f - c->shown;
  // A top past the end of travel is clamped and the thumb is redrawn there.
  if (top > room) {
    top = room;
    XawScrollbarSetThumb(w, top, c->shown);
  }
  if (top < 0) top = 0;
  // Maps the travel to 0..100, rounded. For example, with shown 0.1, room is 0.9, and a top of
  // 0.45 gives 50; a top of 0.95 is clamped to 0.9 and gives 100.
  int v = (int)std::lround(top / room * 100.f);
  // The thumb shows the value sent, also when the pointer went past an end
  // (the scrollbar draws it where the pointer was).
  XawScrollbarSetThumb(w, v / 100.f * room, c->shown);
  vevent_Control(c->owner, c->id, v);  // the store keeps it when it changed
}

void spinDown(Widget, XtPointer data, XtPointer) {
  Control* c = static_cast<Control*>(data);
  // Sends only a step of -1 or +1; this callback leaves the shown text unchanged.
  vevent_SpinnerStep(c->owner, c->id, -1);
}

void spinUp(Widget, XtPointer data, XtPointer) {
  Control* c = static_cast<Control*>(data);
  vevent_SpinnerStep(c->owner, c->id, 1);
}


}  // namespace

// Cancels a pending timer and pops the tip down; with no tip shown, it only resets the state.
void athena::hideTip() {
  TipState& t = tips();
  if (t.timer) XtRemoveTimeOut(t.timer);
  t.timer = 0;
  t.over = nullptr;
  if (t.shell) XtPopdown(t.shell);
}

void athena::addTip(Widget w, const std::string& text) {
  // An empty text is ignored: no handlers are added, and any earlier text for the widget stays.
  if (text.empty()) return;
  if (tips().texts.count(w) == 0) {
    XtAddEventHandler(w, EnterWindowMask | LeaveWindowMask | ButtonPressMask, False, tipEvent, nullptr);
    XtAddCallback(w, XtNdestroyCallback, tipWidgetGone, nullptr);
  }
  // A later call for the same widget only replaces its text.
  tips().texts[w] = text;
}

// Builds the Control for one table row and appends it to the window's list. Rows marked hidden are
// created unmanaged. Afterwards c->w is the widget that shows the value or text, and c->box is the
// widget to place: the Box for spinners, c->w for every other kind.
Control* athena::newControl(vPlatWindow* pw, const CommandObject* cmd, Widget parent) {
  auto* c = new Control;
  c->takeRow(pw->owner, cmd);
  pw->controls.push_back(c);
  bool managed = !(cmd->attrs & ATTR_HIDDEN);
  Arg a[12];
  int n = 0;
  switch (c->kind) {
    case KIND_BLANK:
      // An empty spacer gets a single space, so the label still has a text's size.
      XtSetArg(a[n], XtNlabel, c->text.empty() ? " " : c->text.c_str()), ++n;
      XtSetArg(a[n], XtNborderWidth, 0), ++n;
      XtSetArg(a[n], XtNinternalWidth, 2), ++n;
      c->w = makeWidget("blank", labelWidgetClass, parent, a, n, managed);
      break;
    case KIND_LABEL:
      XtSetArg(a[n], XtNlabel, c->text.c_str()), ++n;
      XtSetArg(a[n], XtNborderWidth, 0), ++n;
      // A fixed width is used only in dialogs, and only when the row gives a positive size.
      if (cmd->size > 0 && pw->isDialog) XtSetArg(a[n], XtNwidth, cmd->size), ++n;
      c->w = makeWidget("label", labelWidgetClass, parent, a, n, managed);
      break;
    case KIND_SLIDER: {
      bool vertical = (cmd->attrs & ATTR_VERTICAL) != 0;
      // The release moves the thumb to where the pointer let go too: a drag
      // past an end whose last motion was not seen still ends at that end.
      static XtTranslations drag = XtParseTranslationTable(
          "<Btn1Down>: StartScroll(Continuous) MoveThumb() NotifyThumb()\n"
          "<Btn1Motion>: MoveThumb() NotifyThumb()\n"
          "<Btn1Up>: MoveThumb() NotifyThumb() EndScroll()\n"
          "<Btn2Down>: StartScroll(Continuous) MoveThumb() NotifyThumb()\n"
          "<Btn2Motion>: MoveThumb() NotifyThumb()\n"
          "<Btn2Up>: MoveThumb() NotifyThumb() EndScroll()\n");
      // The thumb covers a tenth of the trough, which leaves 0.9 of travel. sliderMoved and
      // showValue both use 1 - shown.
      c->shown = 0.1f;
      XtSetArg(a[n], XtNorientation, vertical ? XtorientVertical : XtorientHorizontal), ++n;
      XtSetArg(a[n], XtNlength, 110), ++n;
      XtSetArg(a[n], XtNthickness, 14), ++n;
      XtSetArg(a[n], XtNtranslations, drag), ++n;
      XtSetArg(a[n], XtNborderWidth, 1), ++n;
      // No stipple pixmap, so the thumb is drawn solid.
      XtSetArg(a[n], XtNthumb, None), ++n;
      c->w = makeWidget("slider", scrollbarWidgetClass, parent, a, n, managed);
      // Called with the thumb's new position on every MoveThumb/NotifyThumb from the translations
      // above.
      XtAddCallback(c->w, XtNjumpProc, sliderMoved, c);
      // Starts at the low end until the stored value is shown below.
      XawScrollbarSetThumb(c->w, 0.f, c->shown);
      break;
    }
    case KIND_SPINNER: {
      XtSetArg(a[n], XtNorientation, XtorientHorizontal), ++n;
      c->box = makeWidget("spinner", boxWidgetClass, parent, a, n, managed);
      // Down arrow, text and up arrow, left to right, in a horizontal Box.
      c->down = XtCreateManagedWidget("spinDown", commandWidgetClass, c->box, nullptr, 0);
      c->downArrow = arrowBitmap(c->down, false);
      XtSetArg(a[0], XtNbitmap, c->downArrow);
      XtSetValues(c->down, a, 1);
      n = 0;
      const char** list = spinList(c);
      XtSetArg(a[n], XtNlabel, list && list[0] ? list[0] : " "), ++n;
      // The default width is 100. Turning resize off keeps that width for texts of any length.
      XtSetArg(a[n], XtNwidth, cmd->size > 0 ? cmd->size : 100), ++n;
      XtSetArg(a[n], XtNresize, False), ++n;
      c->w = XtCreateManagedWidget("spinText", labelWidgetClass, c->box, a, n);
      c->up = XtCreateManagedWidget("spinUp", commandWidgetClass, c->box, nullptr, 0);
      c->upArrow = arrowBitmap(c->up, true);
      XtSetArg(a[0], XtNbitmap, c->upArrow);
      XtSetValues(c->up, a, 1);
      XtAddCallback(c->down, XtNcallback, spinDown, c);
      XtAddCallback(c->up, XtNcallback, spinUp, c);
      // The tip goes on both arrows, not on the text.
      if (c->tip.size()) {
        addTip(c->down, c->tip);
        addTip(c->up, c->tip);
      }
      // The spinner returns before the shared tail, so it sets its value and sensitivity here, and
      // c->box stays the Box.
      showValue(c, storedValue(c));
      if (!c->sensitive) showSensitive(c, 0);
      return c;
    }
    case KIND_ICON_BUTTON:
    case KIND_TOGGLE_ICON:
    case KIND_TOGGLE:
    case KIND_BUTTON:
    default: {
      // An icon is used only when the row supplies items; otherwise an icon kind is built as a
      // text button.
      bool icon = (c->kind == KIND_ICON_BUTTON || c->kind == KIND_TOGGLE_ICON) && cmd->items;
      bool toggle = c->kind == KIND_TOGGLE || c->kind == KIND_TOGGLE_ICON;
      if (!icon) XtSetArg(a[n], XtNlabel, c->text.c_str()), ++n;
      if (icon) XtSetArg(a[n], XtNinternalWidth, 3), ++n;
      if (icon) XtSetArg(a[n], XtNinternalHeight, 3), ++n;
      // Kinds reached only through default become borderless labels, with no callback.
      if (c->kind != KIND_BUTTON && c->kind != KIND_ICON_BUTTON && !toggle) {
        XtSetArg(a[n], XtNborderWidth, 0), ++n;
        c->w = makeWidget("other", labelWidgetClass, parent, a, n, managed);
        break;
      }
      // A default button gets a 2-pixel border and is recorded as the window's default; if several
      // rows are marked, the last one wins.
      if (cmd->attrs & ATTR_DEFAULT_BUTTON) XtSetArg(a[n], XtNborderWidth, 2), ++n;
      const char* name = icon ? (toggle ? "iconToggle" : "iconButton") : (toggle ? "toggle" : "button");
      c->w = makeWidget(name, commandWidgetClass, parent, a, n, managed);
      Arg g[1];
      // Reads the background the resources gave, so the pressed colour is derived from it.
      XtSetArg(g[0], XtNbackground, &c->normalBg);
      XtGetValues(c->w, g, 1);
      c->pressedBg = shade(c->normalBg, 0.70);
      if (icon) {
        c->face = iconPixmap(c->w, static_cast<const vIcon*>(cmd->items), c->normalBg);
        // Toggles get a second face painted on the pressed colour, so the icon's background
        // matches the button when it is on.
        if (toggle) c->pressedFace = iconPixmap(c->w, static_cast<const vIcon*>(cmd->items), c->pressedBg);
        XtSetArg(g[0], XtNbitmap, c->face);
        XtSetValues(c->w, g, 1);
      }
      XtAddCallback(c->w, XtNcallback, toggle ? togglePressed : buttonPressed, c);
      if (cmd->attrs & ATTR_DEFAULT_BUTTON) pw->defaultButton = c->w;
      break;
    }
  }
  // For every kind except spinners, the placed widget is the control itself.
  c->box = c->box ? c->box : c->w;
  addTip(c->w, c->tip);
  // Only toggles and sliders show a stored value at creation; buttons, labels and spacers have
  // none.
  if (c->kind == KIND_TOGGLE || c->kind == KIND_TOGGLE_ICON || c->kind == KIND_SLIDER)
    showValue(c, storedValue(c));
  if (!c->sensitive) showSensitive(c, 0);
  return c;
}

void athena::showValue(Control* c, int value) {
  if (!c->w) return;
  Arg a[2];
  switch (c->kind) {
    case KIND_TOGGLE:
    case KIND_TOGGLE_ICON: {
      // Any nonzero value counts as on.
      const int on = value ? 1 : 0;
      // Setting the same state again would clear and repaint the button:
      // set on every tick, it would flicker without its face.
      if (c->drawnValue == on) break;
      c->drawnValue = on;
      int n = 0;
      XtSetArg(a[n], XtNbackground, on ? c->pressedBg : c->normalBg), ++n;
      // The face is swapped only for icon toggles; a toggle without a pressed face keeps its
      // normal face.
      if (c->face != None) XtSetArg(a[n], XtNbitmap, on && c->pressedFace ? c->pressedFace : c->face), ++n;
      XtSetValues(c->w, a, n);
      break;
    }
    case KIND_SLIDER:
      if (value < 0 || value > 100) return;  // outside the range: stays where it is
      // Example: value 50, with shown 0.1, puts the thumb's top at 0.5 × 0.9 = 0.45.
      XawScrollbarSetThumb(c->w, value / 100.f * (1.f - c->shown), c->shown);
      break;
    case KIND_SPINNER: {
      const char** list = spinList(c);
      // The spinner's list ends with a null entry; a control without a list has 0 entries, so
      // every value is ignored.
      int count = 0;
      while (list && list[count]) ++count;
      if (value < 0 || value >= count) return;
      XtSetArg(a[0], XtNlabel, list[value]);
      XtSetValues(c->w, a, 1);
      break;
    }
    default:
      break;
  }
}

void athena::showString(Control* c, const char* text) {
  // The label is updated only when keepText accepts the text, and it then shows c->text.
  if (!keepText(c, text)) return;
  Arg a[1];
  XtSetArg(a[0], XtNlabel, c->text.c_str());
  XtSetValues(c->w, a, 1);
}

void athena::reportControl(Control* c, const char* text) {
  if (!reporting()) return;
  char what[64];
  // snprintf truncates the description to fit the 64-byte buffer.
  std::snprintf(what, sizeof what, "control %d %d", c->id, (int)c->kind);
  reportRect(what, c->w, text);
  // Spinners also report their two arrow buttons, with an empty text.
  if (c->kind != KIND_SPINNER) return;
  std::snprintf(what, sizeof what, "spindown %d %d", c->id, (int)c->kind);
  reportRect(what, c->down, "");
  std::snprintf(what, sizeof what, "spinup %d %d", c->id, (int)c->kind);
  reportRect(what, c->up, "");
}
