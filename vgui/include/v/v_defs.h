// Basic types, control kinds, attribute bits, reserved command identifiers
// and the table records (vMenu, CommandObject, vStatus) of the framework.
#pragma once

// Command identifiers and control values are plain ints, keys are X key
// symbols (unsigned int).

// Control kinds. Numbers are part of the table format.
enum CmdType {
  KIND_END = 0,
  KIND_BLANK = 2,
  KIND_BUTTON = 4,
  KIND_ICON_BUTTON = 12,
  KIND_LABEL = 13,
  KIND_MENU = 15,
  KIND_SLIDER = 18,
  KIND_SPINNER = 19,
  KIND_TOGGLE = 23,
  KIND_TOGGLE_ICON = 25
};

// Keys as KeyIn receives them (X key symbols), and its modifier bits.
enum {
  KEY_LEFT_ARROW = 0xff51,
  KEY_UP_ARROW = 0xff52,
  KEY_RIGHT_ARROW = 0xff53,
  KEY_DOWN_ARROW = 0xff54,
  KEY_PAD_PLUS = 0xffab,
  KEY_PAD_MINUS = 0xffad
};
enum { KEYMOD_SHIFT = 0x01, KEYMOD_CTRL = 0x04 };

// What SetValue sets.
enum ItemSetType { Checked = 1, Value = 2, Sensitive = 3 };

// Pane kinds.
enum PaneType { PANE_CANVAS = 0, PANE_MENU = 1, PANE_COMMAND = 2, PANE_STATUS = 3 };

// Control attribute bits.
enum {
  ATTR_NONE = 0x000,
  ATTR_MESSAGE = 0x001,         // dialog control that shows the message of ShowDialog
  ATTR_DEFAULT_BUTTON = 0x002,  // Return presses it
  ATTR_HIDDEN = 0x010,
  ATTR_HORIZONTAL = 0x020,
  ATTR_VERTICAL = 0x040,
  ATTR_STRING_LIST = 0x200,     // spinner steps through a list of strings
  ATTR_NO_BORDER = 0x400        // status field without a border
};

// Sensitivity and check flags of menu entries and controls.
enum { FLAG_INSENSITIVE = 0, FLAG_SENSITIVE = 1, FLAG_UNCHECKED = 0, FLAG_CHECKED = 2 };

// No layout reference: next in line.
enum { LAYOUT_NEXT = 0 };

// Identifiers the framework reserves (the File and Options menus, their
// standard entries, the buttons that end a modal dialog).
enum {
  CMD_FILE_MENU = 32000,
  CMD_OPTIONS_MENU = 32005,
  CMD_SEPARATOR = 32090,     // menu separator, never sent
  CMD_OPEN = 32101,
  CMD_SAVE_CONFIG = 32103,
  CMD_PRINT = 32105,
  CMD_EXIT = 32108,          // vApp::AppCommand exits on it
  CMD_CLOSE = 32109,
  CMD_CANCEL = 32150,        // ends a modal dialog as cancelled
  CMD_DONE = 32151,          // ends a modal dialog
  CMD_OK = 32152             // ends a modal dialog
};

// OpenGL canvas mode bits.
enum {
  CANVAS_RGB = 0x01,
  CANVAS_DOUBLE = 0x08,
  CANVAS_DEPTH = 0x80,
  CANVAS_DEFAULT = CANVAS_RGB | CANVAS_DOUBLE | CANVAS_DEPTH
};

// Menu entry. A table ends with a row whose label is null.
struct vMenu {
  const char* label;      // "&" marks the mnemonic; "-" with CMD_SEPARATOR is a separator
  int id;
  int flags;              // FLAG_SENSITIVE | FLAG_CHECKED
  const char* keyLabel;   // accelerator text, or null
  unsigned int accel;     // accelerator key
  vMenu* subMenu;         // pull-down menu, or null
  unsigned int accelShift;
};

// Control of a command bar or dialog. A table ends with a row of kind KIND_END.
struct CommandObject {
  CmdType kind;
  int id;
  int value;              // initial value
  const char* title;
  void* items;            // vIcon* for icon buttons, const char** for spinners
  unsigned int attrs;
  int sensitive;
  int frame;              // layout references: identifiers, or LAYOUT_NEXT
  int rightOf;
  int below;
  int size;
  const char* tip;        // tooltip, or null/empty
};

// Status bar field. A table ends with a row whose label is null.
struct vStatus {
  const char* label;
  int id;
  unsigned int attrs;
  int sensitive;
  int width;              // pixels
};

// Debug mask: trace lines are printed when every bit of their mask is set.
// Set from the command line with the framework option -vDebug MASK.
extern unsigned int DebugState;
inline bool vDebugOn(unsigned int mask) { return (DebugState & mask) == mask; }
