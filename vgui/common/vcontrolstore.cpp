// The control store: builds the state of controls, menu entries and status
// fields from their tables and applies SetValue / SetString to it.
#include "common/vcontrolstore.h"

#include "common/platform.h"
#include "common/vshared.h"

namespace {

// Pull-down menus nest only a few levels; a deeper chain is a table that
// points back at itself.
constexpr int kMaxMenuDepth = 8;

bool isToggle(CmdType t) { return t == C_ToggleButton || t == C_ToggleIconButton; }

}  // namespace

bool vControl::sendsCommands() const {
  if (role == StatusField) return false;
  if (role == MenuEntry) return !separator && !hasSubMenu;
  return type != C_Blank && type != C_Label && type != C_EndOfList;
}

void vControlStore::addCommands(const CommandObject* cmds) {
  if (!cmds) return;
  for (const CommandObject* row = cmds; row->cmdType != C_EndOfList; ++row) {
    vControl c;
    c.role = vControl::Command;
    c.id = row->cmdId;
    c.type = row->cmdType;
    c.tableValue = row->retVal;
    c.attrs = row->attrs;
    c.sensitive = row->Sensitive ? 1 : 0;
    c.text = row->title ? row->title : "";
    c.row = row;
    switch (row->cmdType) {
      case C_ToggleButton:
      case C_ToggleIconButton:
        c.value = row->retVal != 0 ? 1 : 0;
        break;
      case C_Slider:
        c.value = (row->retVal >= c.minValue && row->retVal <= c.maxValue) ? row->retVal : c.minValue;
        break;
      case C_Spinner:
        if ((row->attrs & CA_Text) && row->itemList) {
          c.list = static_cast<const char* const*>(row->itemList);
          while (c.listCount < kMaxSpinnerItems && c.list[c.listCount]) ++c.listCount;
        }
        c.value = (c.list && row->retVal >= 0 && row->retVal < c.listCount) ? row->retVal : 0;
        break;
      default:
        c.value = row->retVal;
        break;
    }
    items.push_back(c);
  }
}

void vControlStore::addMenu(const vMenu* menu) { addMenuLevel(menu, 0); }

void vControlStore::addMenuLevel(const vMenu* menu, int depth) {
  if (!menu || depth >= kMaxMenuDepth) return;
  for (const vMenu* row = menu; row->label; ++row) {
    vControl c;
    c.role = vControl::MenuEntry;
    c.id = row->id;
    c.type = C_Menu;
    c.tableValue = row->id;
    c.sensitive = (row->flags & isSens) ? 1 : 0;
    c.value = (row->flags & isChk) ? 1 : 0;
    c.text = row->label;
    c.separator = row->id == M_Line;
    c.hasSubMenu = row->SubMenu != nullptr;
    c.row = row;
    items.push_back(c);
    if (row->SubMenu) addMenuLevel(row->SubMenu, depth + 1);
  }
}

void vControlStore::addStatus(const vStatus* status) {
  if (!status) return;
  for (const vStatus* row = status; row->label; ++row) {
    vControl c;
    c.role = vControl::StatusField;
    c.id = row->statId;
    c.type = C_Label;
    c.attrs = row->attrs;
    c.sensitive = row->sensitive ? 1 : 0;
    c.text = row->label;
    c.row = row;
    items.push_back(c);
  }
}

vControl* vControlStore::findRole(ItemVal id, vControl::Role role) {
  for (vControl& c : items)
    if (c.id == id && c.role == role) return &c;
  return nullptr;
}

const vControl* vControlStore::findRole(ItemVal id, vControl::Role role) const {
  return const_cast<vControlStore*>(this)->findRole(id, role);
}

vControl* vControlStore::find(ItemVal id) {
  if (vControl* c = findRole(id, vControl::Command)) return c;
  if (vControl* c = findRole(id, vControl::MenuEntry)) return c;
  return findRole(id, vControl::StatusField);
}

const vControl* vControlStore::find(ItemVal id) const {
  return const_cast<vControlStore*>(this)->find(id);
}

const vControl* vControlStore::firstOfType(CmdType type) const {
  for (const vControl& c : items)
    if (c.role == vControl::Command && c.type == type) return &c;
  return nullptr;
}

int vControlStore::value(ItemVal id) const {
  const vControl* c = find(id);
  return c ? c->value : 0;
}

bool vControlStore::setValue(ItemVal id, int val) {
  bool changed = false;
  for (vControl& c : items) {
    if (c.id != id || c.role == vControl::StatusField) continue;
    if (c.role == vControl::MenuEntry) {
      c.value = val != 0 ? 1 : 0;  // a menu entry's value is its check mark
      changed = true;
      continue;
    }
    switch (c.type) {
      case C_ToggleButton:
      case C_ToggleIconButton:
        c.value = val != 0 ? 1 : 0;
        changed = true;
        break;
      case C_Slider:
        // Out of range: the slider stays where it is.
        if (val >= c.minValue && val <= c.maxValue) {
          c.value = val;
          changed = true;
        }
        break;
      case C_Spinner:
        if (!c.list || (val >= 0 && val < c.listCount)) {
          c.value = val;
          changed = true;
        }
        break;
      case C_Blank:
      case C_Label:
        break;  // no value to show
      default:
        c.value = val;
        changed = true;
        break;
    }
  }
  return changed;
}

bool vControlStore::setChecked(ItemVal id, int on) {
  bool changed = false;
  for (vControl& c : items) {
    if (c.id != id) continue;
    if (c.role == vControl::MenuEntry || (c.role == vControl::Command && isToggle(c.type))) {
      c.value = on != 0 ? 1 : 0;
      changed = true;
    }
  }
  return changed;
}

bool vControlStore::setSensitive(ItemVal id, int on) {
  bool changed = false;
  for (vControl& c : items) {
    if (c.id != id) continue;
    c.sensitive = on != 0 ? 1 : 0;
    changed = true;
  }
  return changed;
}

bool vControlStore::setText(ItemVal id, const char* text) {
  bool changed = false;
  for (vControl& c : items) {
    if (c.id != id) continue;
    c.text = text ? text : "";
    changed = true;
  }
  return changed;
}

void vshared_setValue(vBaseWindow* owner, ItemVal id, ItemVal val, ItemSetType setType) {
  vControlStore& store = owner->_controls();
  switch (setType) {
    case Value:
      if (store.setValue(id, val)) vplat::ControlShowValue(owner, id, store.value(id));
      break;
    case Checked:
      if (store.setChecked(id, val)) vplat::ControlShowValue(owner, id, store.value(id));
      break;
    case Sensitive:
      if (store.setSensitive(id, val)) vplat::ControlShowSensitive(owner, id, val != 0 ? 1 : 0);
      break;
  }
}

void vshared_setString(vBaseWindow* owner, ItemVal id, const char* str) {
  if (!str) str = "";
  if (owner->_controls().setText(id, str)) vplat::ControlShowString(owner, id, str);
}
