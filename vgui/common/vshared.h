// Links between the shared framework classes that are not part of the public
// API: a window leaving the application's registry when it is deleted.
#pragma once

class vWindow;

// Forgets win in theApp's registry (no-op when it is not registered).
void vapp_forgetWindow(vWindow* win);
