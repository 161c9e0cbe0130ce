// Links between the shared framework classes that are not part of the public
// API: a window leaving the application's registry when it is deleted, and the
// control setters that windows and dialogs share.
#pragma once

#include "v/v_defs.h"

class vWindow;
class vBaseWindow;

// SetValue/SetString of a window or dialog: store, then show what changed.
void vshared_setValue(vBaseWindow* owner, int id, int val, ItemSetType setType);
void vshared_setString(vBaseWindow* owner, int id, const char* str);

// Forgets win in theApp's registry (no-op when it is not registered).
void vapp_forgetWindow(vWindow* win);
