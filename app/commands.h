// Command identifiers carried by the menus, command bars, status bar, timer
// and background colour dialog of the main window.
#pragma once

#include "v/v_defs.h"

enum : int {
  CMD_COLOR_LIST = 0,
  CMD_SPACER = 101,
  CMD_OPEN_VOL_VMO = 102,
  CMD_OPEN_UNIVERSAL = 103,
  CMD_START_VIEW = 104,
  CMD_ZOOM_IN = 105,
  CMD_ZOOM_OUT = 106,
  CMD_START_STOP = 107,
  CMD_NEXT_FRAME = 108,
  CMD_PREV_FRAME = 109,
  CMD_SKIP_MORE = 110,
  CMD_SKIP_LESS = 111,
  CMD_SHOW_NODES = 112,
  CMD_SHOW_EDGES = 113,
  CMD_SHOW_SIDES = 114,
  CMD_SHOW_MARKER = 115,
  CMD_MARKER_BIGGER = 116,
  CMD_MARKER_SMALLER = 117,
  CMD_NODES_BIGGER = 118,
  CMD_NODES_SMALLER = 119,
  CMD_EDGES_BIGGER = 120,
  CMD_EDGES_SMALLER = 121,
  CMD_VIEW_X_PLUS = 122,
  CMD_VIEW_X_MINUS = 123,
  CMD_VIEW_Y_PLUS = 124,
  CMD_VIEW_Y_MINUS = 125,
  CMD_VIEW_Z_PLUS = 126,
  CMD_VIEW_Z_MINUS = 127,
  CMD_CENTER_VIEW = 128,
  CMD_PHI_PLUS = 129,
  CMD_PHI_MINUS = 130,
  CMD_THETA_PLUS = 131,
  CMD_THETA_MINUS = 132,
  CMD_GAMMA_PLUS = 133,
  CMD_GAMMA_MINUS = 134,
  CMD_MOVE_UP = 139,
  CMD_MOVE_DOWN = 140,
  CMD_MOVE_LEFT = 141,
  CMD_MOVE_RIGHT = 142,
  CMD_MULTI_VIEW = 143,
  CMD_BACKGROUND_COLOR = 144,
  CMD_LOAD_MODE = 145,
  CMD_TIMER_TICK = 146,
  CMD_SPEED_LABEL = 147,
  CMD_SPEED = 148,
  CMD_PROGRESS_LABEL = 149,
  CMD_PROGRESS = 150,
  CMD_LOOP = 151,
  CMD_STATUS = 152,
  // Modes of the open modal model, to choose one (Options menu).
  CMD_MODES = 153,
  // The status bar's second field: image or mode shown, confirmations.
  CMD_STATUS_INFO = 154,
  // File menu: the canvas to a PNG file, the animation to a GIF file.
  CMD_SAVE_IMAGE = 160,
  CMD_SAVE_ANIMATION = 161,
  CMD_COLOR_LABEL = 1000,
  // The framework's Open entry opens a geometry file with its animation. The
  // other identifiers the framework reserves (CMD_FILE_MENU, CMD_OPTIONS_MENU,
  // CMD_SEPARATOR, CMD_SAVE_CONFIG, CMD_PRINT, CMD_EXIT, CMD_CLOSE, CMD_CANCEL,
  // CMD_OK) come with v/v_defs.h.
  CMD_OPEN_VOL_VAN = CMD_OPEN
};
