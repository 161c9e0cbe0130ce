// Basic types, control kinds, attribute bits, reserved command identifiers
// and the table records (vMenu, CommandObject, vStatus) of the framework.
#pragma once

typedef int ItemVal;
typedef unsigned int vKey;

// Control kinds. Numbers are part of the table format.
enum CmdType {
  C_EndOfList = 0,
  C_Blank = 2,
  C_Button = 4,
  C_IconButton = 12,
  C_Label = 13,
  C_Menu = 15,
  C_Slider = 18,
  C_Spinner = 19,
  C_ToggleButton = 23,
  C_ToggleIconButton = 25
};

// Keys as KeyIn receives them (X key symbols), and its modifier bits.
enum {
  vk_Left = 0xff51,
  vk_Up = 0xff52,
  vk_Right = 0xff53,
  vk_Down = 0xff54,
  vk_KP_Add = 0xffab,
  vk_KP_Subtract = 0xffad
};
enum { VKM_Shift = 0x01, VKM_Ctrl = 0x04 };

// What SetValue sets.
enum ItemSetType { Checked = 1, Value = 2, Sensitive = 3 };

// Pane kinds.
enum PaneType { P_Canvas = 0, P_Menu = 1, P_Command = 2, P_Status = 3 };

// Control attribute bits.
enum {
  CA_None = 0x000,
  CA_MainMsg = 0x001,        // dialog control that shows the message of ShowDialog
  CA_DefaultButton = 0x002,  // Return presses it
  CA_Hidden = 0x010,
  CA_Horizontal = 0x020,
  CA_Vertical = 0x040,
  CA_Text = 0x200,           // spinner steps through a list of strings
  CA_NoBorder = 0x400        // status field without a border
};

// Sensitivity and check flags of menu entries and controls.
enum { notSens = 0, isSens = 1, notChk = 0, isChk = 2 };

// No layout reference: next in line.
enum { NoFrame = 0 };

// Identifiers the framework reserves.
enum {
  M_File = 32000,
  M_Options = 32005,
  M_Line = 32090,      // menu separator
  M_Open = 32101,
  M_SaveConfig = 32103,
  M_Print = 32105,
  M_Exit = 32108,      // vApp::AppCommand exits on it
  M_Close = 32109,
  M_Cancel = 32150,    // ends a modal dialog as cancelled
  M_Done = 32151,
  M_OK = 32152         // ends a modal dialog
};

// OpenGL canvas mode bits.
enum {
  vGL_RGB = 0x01,
  vGL_Double = 0x08,
  vGL_Depth = 0x80,
  vGL_Default = vGL_RGB | vGL_Double | vGL_Depth
};

// Menu entry. A table ends with a row whose label is null.
struct vMenu {
  const char* label;    // "&" marks the mnemonic; "-" with M_Line is a separator
  ItemVal id;
  int flags;            // isSens | isChk
  const char* keyLabel; // accelerator text, or null
  vKey accel;
  vMenu* SubMenu;
  unsigned int kShift;
};

// Control of a command bar or dialog. A table ends with a row of kind C_EndOfList.
struct CommandObject {
  CmdType cmdType;
  ItemVal cmdId;
  ItemVal retVal;        // initial value
  const char* title;
  void* itemList;        // vIcon* for icon buttons, const char** for spinners
  unsigned int attrs;
  int Sensitive;
  ItemVal cFrame;
  ItemVal cRightOf;
  ItemVal cBelow;
  int size;
  const char* tip;       // tooltip, or null/empty
};

// Status bar field. A table ends with a row whose label is null.
struct vStatus {
  const char* label;
  ItemVal statId;
  unsigned int attrs;
  int sensitive;
  int width;             // pixels
};

// Debug mask: trace lines are printed when every bit of their mask is set.
// Set from the command line with the framework option -vDebug MASK.
extern unsigned int DebugState;
inline bool vDebugOn(unsigned int mask) { return (DebugState & mask) == mask; }
