// The control store: builds the state of controls, menu entries and status
// fields from their tables and applies SetValue / SetString to it.
#include "common/vcontrolstore.h"

#include "common/platform.h"
#include "common/vshared.h"

namespace {

// Pull-down menus nest only a few levels; a deeper chain is a table that
// points back at itself.
constexpr int kMaxMenuDepth = 8;

// Both toggle kinds count, the plain one and the icon one.
bool isToggle(CmdType t) { return t == KIND_TOGGLE || t == KIND_TOGGLE_ICON; }

}  // namespace

// Status fields never send a command. Menu entries send one unless they are separators or
// pull-down titles, and command rows send one unless they are spacers, labels or the end marker.
bool vControl::sendsCommands() const {
  if (role == StatusField) return false;
  if (role == MenuEntry) return !separator && !hasSubMenu;
  return type != KIND_BLANK && type != KIND_LABEL && type != KIND_END;
}

// Stores one vControl per row until KIND_END; the end row itself is not stored. row keeps a
// pointer into the table, so the table must outlive the store.
void vControlStore::addCommands(const CommandObject* cmds) {
  if (!cmds) return;
  for (const CommandObject* row = cmds; row->kind != KIND_END; ++row) {
    vControl c;
    c.role = vControl::Command;
    c.id = row->id;
    c.type = row->kind;
    c.tableValue = row->value;
    c.attrs = row->attrs;
    c.sensitive = row->sensitive ? 1 : 0;
    c.text = row->title ? row->title : "";
    c.row = row;
    switch (row->kind) {
      case KIND_TOGGLE:
      case KIND_TOGGLE_ICON:
        c.value = row->value != 0 ? 1 : 0;
        break;
      case KIND_SLIDER:
        // An initial position outside minValue..maxValue (0..100 by default) falls back to the
        // minimum. For example, 150 becomes 0.
        c.value = (row->value >= c.minValue && row->value <= c.maxValue) ? row->value : c.minValue;
        break;
      case KIND_SPINNER:
        if ((row->attrs & ATTR_STRING_LIST) && row->items) {
          c.list = static_cast<const char* const*>(row->items);
          while (c.listCount < kMaxSpinnerItems && c.list[c.listCount]) ++c.listCount;
        }
        // An index outside the list becomes 0. A spinner without a string list always starts at 0.
        c.value = (c.list && row->value >= 0 && row->value < c.listCount) ? row->value : 0;
        break;
      default:
        c.value = row->value;
        break;
    }
    items.push_back(c);
  }
}

void vControlStore::addMenu(const vMenu* menu) { addMenuLevel(menu, 0); }

// Each submenu's entries are stored right after their title, depth first. Nesting past
// kMaxMenuDepth is dropped silently.
void vControlStore::addMenuLevel(const vMenu* menu, int depth) {
  if (!menu || depth >= kMaxMenuDepth) return;
  for (const vMenu* row = menu; row->label; ++row) {
    vControl c;
    c.role = vControl::MenuEntry;
    c.id = row->id;
    c.type = KIND_MENU;
    c.tableValue = row->id;
    c.sensitive = (row->flags & FLAG_SENSITIVE) ? 1 : 0;
    c.value = (row->flags & FLAG_CHECKED) ? 1 : 0;
    c.text = row->label;
    c.separator = row->id == CMD_SEPARATOR;
    c.hasSubMenu = row->subMenu != nullptr;
    c.row = row;
    items.push_back(c);
    if (row->subMenu) addMenuLevel(row->subMenu, depth + 1);
  }
}

void vControlStore::addStatus(const vStatus* status) {
  if (!status) return;
  for (const vStatus* row = status; row->label; ++row) {
    vControl c;
    c.role = vControl::StatusField;
    c.id = row->id;
    c.type = KIND_LABEL;
    c.attrs = row->attrs;
    c.sensitive = row->sensitive ? 1 : 0;
    c.text = row->label;
    c.row = row;
    items.push_back(c);
  }
}

vControl* vControlStore::findRole(int id, vControl::Role role) {
  // A linear scan that returns the first match.
  for (vControl& c : items)
    if (c.id == id && c.role == role) return &c;
  return nullptr;
}

const vControl* vControlStore::findRole(int id, vControl::Role role) const {
  return const_cast<vControlStore*>(this)->findRole(id, role);
}

// Role order decides which control wins when ids collide: command controls first, then menu
// entries, then status fields.
vControl* vControlStore::find(int id) {
  if (vControl* c = findRole(id, vControl::Command)) return c;
  if (vControl* c = findRole(id, vControl::MenuEntry)) return c;
  return findRole(id, vControl::StatusField);
}

const vControl* vControlStore::find(int id) const {
  return const_cast<vControlStore*>(this)->find(id);
}

const vControl* vControlStore::firstOfType(CmdType type) const {
  for (const vControl& c : items)
    if (c.role == vControl::Command && c.type == type) return &c;
  return nullptr;
}

int vControlStore::value(int id) const {
  const vControl* c = find(id);
  // An unknown id and a control holding 0 both read as 0.
  return c ? c->value : 0;
}

// Updates every matching control except status fields, not only the first. It returns true when at
// least one of them changed.
bool vControlStore::setValue(int id, int val) {
  bool changed = false;
  for (vControl& c : items) {
    if (c.id != id || c.role == vControl::StatusField) continue;
    if (c.role == vControl::MenuEntry) {
      c.value = val != 0 ? 1 : 0;  // a menu entry's value is its check mark
      changed = true;
      continue;
    }
    switch (c.type) {
      case KIND_TOGGLE:
      case KIND_TOGGLE_ICON:
        c.value = val != 0 ? 1 : 0;
        changed = true;
        break;
      case KIND_SLIDER:
        // Out of range: the slider stays where it is.
        if (val >= c.minValue && val <= c.maxValue) {
          c.value = val;
          changed = true;
        }
        break;
      case KIND_SPINNER:
        // A spinner without a string list accepts any index.
        if (!c.list || (val >= 0 && val < c.listCount)) {
          c.value = val;
          changed = true;
        }
        break;
      case KIND_BLANK:
      case KIND_LABEL:
        break;  // no value to show
      default:
        c.value = val;
        changed = true;
        break;
    }
  }
  return changed;
}

bool vControlStore::setChecked(int id, int on) {
  bool changed = false;
  for (vControl& c : items) {
    if (c.id != id) continue;
    // Only menu entries and toggles take a check; a slider with this id is left alone.
    if (c.role == vControl::MenuEntry || (c.role == vControl::Command && isToggle(c.type))) {
      c.value = on != 0 ? 1 : 0;
      changed = true;
    }
  }
  return changed;
}

bool vControlStore::setSensitive(int id, int on) {
  bool changed = false;
  for (vControl& c : items) {
    if (c.id != id) continue;
    // Applies to every role, status fields included.
    c.sensitive = on != 0 ? 1 : 0;
    changed = true;
  }
  return changed;
}

bool vControlStore::setText(int id, const char* text) {
  bool changed = false;
  for (vControl& c : items) {
    if (c.id != id) continue;
    c.text = text ? text : "";
    changed = true;
  }
  return changed;
}

void vshared_setValue(vBaseWindow* owner, int id, int val, ItemSetType setType) {
  vControlStore& store = vFramework::controls(owner);
  switch (setType) {
    case Value:
      // The display is updated only after the store accepts the value. It shows store.value(id),
      // the first match after normalising, so a check of 5 shows as 1.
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

void vshared_setString(vBaseWindow* owner, int id, const char* str) {
  if (!str) str = "";
  // A null string is stored and shown as empty text.
  if (vFramework::controls(owner).setText(id, str)) vplat::ControlShowString(owner, id, str);
}
