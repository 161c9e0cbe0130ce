// The control store: value, sensitivity and text of every control, menu entry
// and status field of a window or dialog, kept by the shared code so that
// every backend shows the same state and tests can read it without a display.
#pragma once

#include <string>
#include <vector>

#include "v/v_defs.h"

struct vControl {
  enum Role { Command, MenuEntry, StatusField };

  Role role = Command;
  int id = 0;
  CmdType type = KIND_BLANK;     // KIND_MENU for menu entries, KIND_LABEL for status fields
  int value = 0;              // toggle 0/1, slider position, spinner index, button table value
  int sensitive = 1;
  std::string text;           // title of a control, label of a menu entry or status field
  unsigned int attrs = 0;
  int tableValue = 0;     // the table's initial value (what a button sends)
  const char* const* list = nullptr;  // strings of a text spinner
  int listCount = 0;
  int minValue = 0;           // slider range
  int maxValue = 100;
  bool separator = false;     // menu separator line
  bool hasSubMenu = false;    // menu title of a pull-down
  const void* row = nullptr;  // the table row it was built from

  // Controls that never send a command: spacers, labels, separators, menu titles.
  bool sendsCommands() const;
};

struct vControlStore {
  std::vector<vControl> items;

  // Adds the rows of a table (and of every submenu), in table order.
  void addCommands(const CommandObject* cmds);
  void addMenu(const vMenu* menu);
  void addStatus(const vStatus* status);

  // First match by identifier: command-bar/dialog controls first, then menu
  // entries, then status fields. Several spacers share one identifier; the
  // first one found stands for all of them.
  vControl* find(int id);
  const vControl* find(int id) const;
  vControl* findRole(int id, vControl::Role role);
  const vControl* findRole(int id, vControl::Role role) const;
  // First control of a kind (for example the spinner or default button of a dialog).
  const vControl* firstOfType(CmdType type) const;

  // Current value of id, 0 when unknown.
  int value(int id) const;

  // Stores a value as SetValue does. Returns false (and changes nothing)
  // when id is unknown or the value is out of the control's range (a
  // slider outside 0..100, a spinner index past its list).
  bool setValue(int id, int val);
  bool setChecked(int id, int on);
  bool setSensitive(int id, int on);
  // Text of labels, status fields, buttons and menu entries; false when unknown.
  bool setText(int id, const char* text);

 private:
  void addMenuLevel(const vMenu* menu, int depth);
};

// Bound of a spinner's string list: a list without its null end stops here.
constexpr int kMaxSpinnerItems = 4096;
