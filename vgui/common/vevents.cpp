// What a backend reports: controls used, spinner steps, Return in a dialog,
// menu choices, close requests and keys. The shared code stores the new
// value, then sends the command; the owner may be deleted by it, so nothing
// here touches the owner after sending.
#include <cstdlib>

#include "common/platform.h"
#include "common/vcontrolstore.h"

namespace {

void sendCommand(vBaseWindow* owner, int id, int value, CmdType type) {
  if (auto* d = dynamic_cast<vDialog*>(owner)) {
    d->DialogCommand(id, value, type);
  } else if (auto* w = dynamic_cast<vWindow*>(owner)) {
    w->WindowCommand(id, value, type);
  }
}

}  // namespace

void vevent_Control(vBaseWindow* owner, int id, int value) {
  if (!owner) return;
  vControl* c = vFramework::controls(owner).findRole(id, vControl::Command);
  if (!c || !c->sendsCommands() || !c->sensitive) return;
  CmdType type = c->type;
  int sent = value;
  switch (type) {
    case KIND_BUTTON:
    case KIND_ICON_BUTTON:
      sent = c->tableValue;  // a push button always sends its table value
      break;
    case KIND_TOGGLE:
    case KIND_TOGGLE_ICON:
      c->value = value != 0 ? 1 : 0;
      sent = c->value;
      break;
    case KIND_SLIDER:
      // Only a change is news, and a position off the range is no position.
      if (value < c->minValue || value > c->maxValue || value == c->value) return;
      c->value = value;
      break;
    case KIND_SPINNER:
      if (c->list && (value < 0 || value >= c->listCount)) return;
      c->value = value;
      break;
    default:
      c->value = value;
      break;
  }
  sendCommand(owner, id, sent, type);
}

void vevent_SpinnerStep(vBaseWindow* owner, int id, int delta) {
  if (!owner) return;
  vControl* c = vFramework::controls(owner).findRole(id, vControl::Command);
  if (!c || c->type != KIND_SPINNER || !c->sensitive) return;
  long next = static_cast<long>(c->value) + delta;
  if (c->list) {
    // Stops at both ends of its list; no wrap-around.
    if (next < 0) next = 0;
    if (next > c->listCount - 1) next = c->listCount > 0 ? c->listCount - 1 : 0;
  }
  int value = static_cast<int>(next);
  if (value == c->value) {
    vplat::ControlShowValue(owner, id, value);
    return;
  }
  c->value = value;
  vplat::ControlShowValue(owner, id, value);
  sendCommand(owner, id, value, KIND_SPINNER);
}

void vevent_DefaultButton(vDialog* d) {
  if (!d) return;
  for (const vControl& c : vFramework::controls(d).items) {
    if (c.role == vControl::Command && (c.attrs & ATTR_DEFAULT_BUTTON) &&
        (c.type == KIND_BUTTON || c.type == KIND_ICON_BUTTON)) {
      int id = c.id;
      int val = c.tableValue;
      vevent_Control(d, id, val);
      return;
    }
  }
}

void vevent_Menu(vWindow* w, int id) {
  if (!w) return;
  const vControl* c = vFramework::controls(w).findRole(id, vControl::MenuEntry);
  // An entry that is greyed out never sends, whatever the toolkit let through.
  if (!c || !c->sendsCommands() || !c->sensitive) return;
  w->MenuCommand(id);
}

void vevent_CloseRequest(vWindow* w) {
  if (w && theApp) theApp->CloseAppWin(w);
}

void vevent_Key(vWindow* w, unsigned int key, unsigned int shift) {
  if (w) w->KeyIn(key, shift);
}

// --- Pointer events on canvases --------------------------------------------

namespace {
constexpr unsigned long kDoubleClickMs = 400;
constexpr int kDoubleClickPixels = 4;
}  // namespace

void vevent_MouseDown(vCanvasPane* c, int x, int y, int button, unsigned int shift, unsigned long timeMs) {
  if (!c || button < 1 || button > 3) return;
  vFramework::pointer(c).shift = shift;
  const bool twice = vFramework::pointer(c).pressCounted && button == vFramework::pointer(c).lastPressButton &&
                     timeMs - vFramework::pointer(c).lastPressTime <= kDoubleClickMs &&
                     std::abs(x - vFramework::pointer(c).lastPressX) <= kDoubleClickPixels &&
                     std::abs(y - vFramework::pointer(c).lastPressY) <= kDoubleClickPixels;
  // A third press starts counting afresh.
  vFramework::pointer(c).pressCounted = !twice;
  vFramework::pointer(c).lastPressButton = button;
  vFramework::pointer(c).lastPressX = x;
  vFramework::pointer(c).lastPressY = y;
  vFramework::pointer(c).lastPressTime = timeMs;
  c->MouseDown(x, y, button);
  if (twice) c->MouseDoubleClick(x, y, button);
}

void vevent_MouseUp(vCanvasPane* c, int x, int y, int button, unsigned int shift) {
  if (!c || button < 1 || button > 3) return;
  vFramework::pointer(c).shift = shift;
  c->MouseUp(x, y, button);
}

void vevent_MouseMove(vCanvasPane* c, int x, int y, int button, unsigned int shift) {
  if (!c) return;
  vFramework::pointer(c).shift = shift;
  c->MouseMove(x, y, (button >= 1 && button <= 3) ? button : 0);
}

void vevent_MouseWheel(vCanvasPane* c, int x, int y, int steps, unsigned int shift) {
  if (!c || steps == 0) return;
  vFramework::pointer(c).shift = shift;
  c->MouseWheel(x, y, steps);
}
