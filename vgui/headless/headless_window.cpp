// Headless backend: windows and the controls a test reads and uses.
#include <algorithm>

#include "common/vcontrolstore.h"
#include "headless/headless_internal.h"

namespace vheadless {
namespace detail {

void buildShownControls(vBaseWindow* owner) {
  if (!owner || !vFramework::plat(owner)) return;
  auto& shown = vFramework::plat(owner)->controls;
  shown.clear();
  const vControlStore& store = vFramework::controls(owner);
  for (const vControl& c : store.items) {
    if (shown.count(c.id)) continue;
    const vControl* first = store.find(c.id);
    shown[c.id] = vShownControl{first->value, first->sensitive, first->text};
  }
  vFramework::plat(owner)->realized = true;
}

}  // namespace detail

using detail::state;

namespace {

vBaseWindow* ownerOr(vBaseWindow* owner) {
  return owner ? owner : static_cast<vBaseWindow*>(MainWindow());
}

vControl* commandControl(vBaseWindow* owner, int id) {
  owner = ownerOr(owner);
  return owner ? vFramework::controls(owner).findRole(id, vControl::Command) : nullptr;
}

// The widget shows the new state before the toolkit reports it.
void showNow(vBaseWindow* owner, int id, int value) {
  if (vFramework::plat(owner) && vFramework::plat(owner)->realized) vFramework::plat(owner)->controls[id].value = value;
}

}  // namespace

vWindow* MainWindow() {
  auto& w = state().windows;
  return w.empty() ? nullptr : w.front();
}

std::vector<vWindow*> Windows() { return state().windows; }
int WindowDestroyCount() { return state().destroyCount; }

bool IsShown(vWindow* w) {
  w = w ? w : MainWindow();
  return w && vFramework::plat(w) && vFramework::plat(w)->shown;
}

std::string WindowTitle(vWindow* w) {
  w = w ? w : MainWindow();
  return (w && vFramework::plat(w)) ? vFramework::plat(w)->title : std::string();
}

int WindowWidth(vWindow* w) {
  w = w ? w : MainWindow();
  return w ? w->width() : 0;
}

int WindowHeight(vWindow* w) {
  w = w ? w : MainWindow();
  return w ? w->height() : 0;
}

bool HasControl(int id, vBaseWindow* owner) {
  owner = ownerOr(owner);
  return owner && vFramework::controls(owner).find(id);
}

int ValueOf(int id, vBaseWindow* owner) {
  owner = ownerOr(owner);
  if (!owner) return 0;
  if (vFramework::plat(owner) && vFramework::plat(owner)->realized) {
    auto it = vFramework::plat(owner)->controls.find(id);
    return it == vFramework::plat(owner)->controls.end() ? 0 : it->second.value;
  }
  return vFramework::controls(owner).value(id);
}

std::string StringOf(int id, vBaseWindow* owner) {
  owner = ownerOr(owner);
  if (!owner) return std::string();
  if (vFramework::plat(owner) && vFramework::plat(owner)->realized) {
    auto it = vFramework::plat(owner)->controls.find(id);
    return it == vFramework::plat(owner)->controls.end() ? std::string() : it->second.text;
  }
  const vControl* c = vFramework::controls(owner).find(id);
  return c ? c->text : std::string();
}

bool IsSensitive(int id, vBaseWindow* owner) {
  owner = ownerOr(owner);
  if (!owner) return false;
  if (vFramework::plat(owner) && vFramework::plat(owner)->realized) {
    auto it = vFramework::plat(owner)->controls.find(id);
    return it != vFramework::plat(owner)->controls.end() && it->second.sensitive;
  }
  const vControl* c = vFramework::controls(owner).find(id);
  return c && c->sensitive;
}

bool MenuSensitive(int id, vWindow* w) {
  w = w ? w : MainWindow();
  if (!w) return false;
  const vControl* c = vFramework::controls(w).findRole(id, vControl::MenuEntry);
  return c && c->sensitive;
}

bool Click(int id, vBaseWindow* owner) {
  owner = ownerOr(owner);
  vControl* c = commandControl(owner, id);
  if (!c || !c->sensitive) return false;
  switch (c->type) {
    case KIND_BUTTON:
    case KIND_ICON_BUTTON:
      vevent_Control(owner, id, c->tableValue);
      return true;
    case KIND_TOGGLE:
    case KIND_TOGGLE_ICON: {
      int flipped = c->value ? 0 : 1;
      showNow(owner, id, flipped);
      vevent_Control(owner, id, flipped);
      return true;
    }
    default:
      return false;
  }
}

bool SetSlider(int id, int v, vBaseWindow* owner) {
  owner = ownerOr(owner);
  vControl* c = commandControl(owner, id);
  if (!c || c->type != KIND_SLIDER || !c->sensitive || v < c->minValue || v > c->maxValue) return false;
  showNow(owner, id, v);
  vevent_Control(owner, id, v);
  return true;
}

bool StepSpinner(int id, int delta, vBaseWindow* owner) {
  owner = ownerOr(owner);
  vControl* c = commandControl(owner, id);
  if (!c || c->type != KIND_SPINNER || !c->sensitive) return false;
  vevent_SpinnerStep(owner, id, delta);
  return true;
}

bool ChooseMenu(int id, vWindow* w) {
  w = w ? w : MainWindow();
  if (!w) return false;
  const vControl* c = vFramework::controls(w).findRole(id, vControl::MenuEntry);
  if (!c || !c->sensitive || !c->sendsCommands()) return false;
  vevent_Menu(w, id);
  return true;
}

void PressKey(unsigned int key, unsigned int shift, vWindow* w) {
  w = w ? w : MainWindow();
  if (w) vevent_Key(w, key, shift);
}

void CloseWindow(vWindow* w) {
  w = w ? w : MainWindow();
  if (w) vevent_CloseRequest(w);
}

}  // namespace vheadless

namespace vplat {

using vheadless::detail::state;

void WindowCreate(vWindow* w) {
  if (!w || vFramework::plat(w)) return;
  auto* p = new vPlatWindow;
  p->owner = w;
  p->window = w;
  p->title = w->name();
  vFramework::plat(w) = p;
  state().windows.push_back(w);
}

void WindowShow(vWindow* w, bool show) {
  if (!w) return;
  if (!vFramework::plat(w)) WindowCreate(w);
  vPlatWindow* p = vFramework::plat(w);
  p->shown = show;
  if (!show || p->realized) return;
  vheadless::detail::buildShownControls(w);
  vheadless::detail::attachCanvases(w);
  if (!state().deferRealize) vheadless::detail::realizeCanvases(w);
}

void WindowDestroy(vWindow* w) {
  if (!w || !vFramework::plat(w)) return;
  vheadless::detail::dropCanvases(w);
  auto& list = state().windows;
  list.erase(std::remove(list.begin(), list.end(), w), list.end());
  delete vFramework::plat(w);
  vFramework::plat(w) = nullptr;
  ++state().destroyCount;
}

void WindowSetTitle(vWindow* w, const char* title) {
  if (w && vFramework::plat(w)) vFramework::plat(w)->title = title ? title : "";
}

// Before realisation there is nothing on screen: the store alone holds the
// state, and realisation copies it.
void ControlShowValue(vBaseWindow* owner, int id, int value) {
  if (owner && vFramework::plat(owner) && vFramework::plat(owner)->realized) vFramework::plat(owner)->controls[id].value = value;
}

void ControlShowSensitive(vBaseWindow* owner, int id, int on) {
  if (owner && vFramework::plat(owner) && vFramework::plat(owner)->realized) vFramework::plat(owner)->controls[id].sensitive = on;
}

void ControlShowString(vBaseWindow* owner, int id, const char* text) {
  if (owner && vFramework::plat(owner) && vFramework::plat(owner)->realized)
    vFramework::plat(owner)->controls[id].text = text ? text : "";
}

}  // namespace vplat
