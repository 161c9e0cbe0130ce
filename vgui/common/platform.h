// The interface between the framework's shared code and a backend.
//
// The shared code (this folder) implements every public class of v/ and keeps
// all state a program can observe (control values and strings, pane lists,
// timer intervals). A backend (athena/, motif/, headless/) implements the
// functions below and reports user actions through the vevent_* functions at
// the end, never by calling application hooks itself.
#pragma once

#include "common/vframework.h"
#include "v/vgui.h"

// Framework option -vReportLayout: once a window is mapped, a backend that
// lays out real widgets prints each control's identifier and screen
// rectangle on standard error (end-to-end tests find the controls by it).
extern bool vOptReportLayout;

namespace vplat {

// --- Application -----------------------------------------------------------
// Initialises the toolkit and removes its own options from argv (argc updated).
// Returns false (after printing why) when the program cannot start.
bool Init(int& argc, char** argv, const char* appName);
// Runs the event loop until Quit; returns the exit status.
int MainLoop();
// Ends the program with status. Real backends do not return; the headless
// backend records the status and returns.
void Quit(int status);
// Dispatches the pending exposure events (repaints) and nothing else.
void CheckEvents();

// --- Windows ---------------------------------------------------------------
// Creates the backend record (vFramework::plat(w)). Panes are added afterwards.
void WindowCreate(vWindow* w);
// Builds the widgets of every pane of w->panes() in order (top to bottom),
// shows the window, and once each GL canvas's drawing area exists calls its
// graphicsInit(); then reports its size (Resize) and exposes (Redraw) as they come.
void WindowShow(vWindow* w, bool show);
// Destroys the widgets and the backend record and sets vFramework::plat(w) to null.
// Called by CloseWin and, if still needed, by ~vWindow: the window's panes may
// already be deleted then (they leave w->panes() when they are), so a backend
// reaches its pane records through its own bookkeeping, not through the panes.
void WindowDestroy(vWindow* w);
void WindowSetTitle(vWindow* w, const char* title);

// Shows a control's new value (toggle state, slider position, spinner index)
// or sensitivity, or a label's / status field's text. The shared code has
// already stored the value; these only update what the user sees. `owner` is
// a vWindow or a vDialog.
void ControlShowValue(vBaseWindow* owner, int id, int value);
void ControlShowSensitive(vBaseWindow* owner, int id, int on);
void ControlShowString(vBaseWindow* owner, int id, const char* text);

// --- GL canvases -----------------------------------------------------------
// Creates the context for the canvas's visual (chosen from glMode: RGBA,
// double buffer, depth >= 16; single-buffered fallback; prints
// "Can't create Visual for GL." when neither exists) and makes it current.
bool GLCreateContext(vBaseGLCanvasPane* c);
void GLMakeCurrent(vBaseGLCanvasPane* c);
void GLWaitWindowSystem(vBaseGLCanvasPane* c);  // glXWaitX or nothing
void GLPresent(vBaseGLCanvasPane* c);           // swap, or glFlush when single-buffered
int CanvasWidth(const vCanvasPane* c);
int CanvasHeight(const vCanvasPane* c);

// --- Timers ----------------------------------------------------------------
// Schedules one expiry of t after ms milliseconds (replacing a pending one);
// the backend calls vFramework::fired(t) when it expires.
void TimerSchedule(vTimer* t, long ms);
void TimerCancel(vTimer* t);
// Cancels the pending expiry of t until the next window-system event, when
// the backend calls vFramework::wake(t). Returns false (and changes nothing) when the
// backend cannot wake it that way: the timer then keeps ticking.
bool TimerDoze(vTimer* t);

// --- Dialogs ---------------------------------------------------------------
// Shows d (building it from d->commands() the first time, values from
// vFramework::controls(d)) and runs a nested event loop until vFramework::dialog(d).done; the parent
// window takes no input meanwhile. The shared code calls DialogHide after it
// returns (hiding twice must be harmless).
void DialogRunModal(vDialog* d);
void DialogHide(vDialog* d);
void DialogDestroy(vDialog* d);
int FileSelect(vBaseWindow* parent, const char* title, const char* caption, char* filename,
               int maxLen, const char* const* filter, int& filterIndex, int doOpen);
void Notice(vBaseWindow* parent, const char* title, const char* msg);
int Reply(vBaseWindow* parent, const char* title, const char* prompt, char* reply,
              int maxLen, const char* dflt);
// The list dialog: count lines (count > 0), `selected` marked at start (-1:
// none) and set to the line chosen when CMD_OK is returned.
int ListSelect(vBaseWindow* parent, const char* title, const char* prompt,
                   const char* const* items, int count, int& selected);

}  // namespace vplat

// --- Events a backend reports to the shared code ---------------------------
// A control was used: stores the value and calls WindowCommand/DialogCommand.
// For buttons pass the control's table value; for toggles the new state; for
// sliders the new position; menus go through vevent_Menu.
void vevent_Control(vBaseWindow* owner, int id, int value);
// A spinner was stepped by delta; the shared code clamps at both ends of its
// list, stores the index, shows it and sends the command.
void vevent_SpinnerStep(vBaseWindow* owner, int id, int delta);
// Return was pressed in a dialog: presses its default button, if any.
void vevent_DefaultButton(vDialog* d);
void vevent_Menu(vWindow* w, int id);
// The window manager asked to close the window (it is deleted on return:
// the backend must not touch w afterwards).
void vevent_CloseRequest(vWindow* w);
// A key was pressed in the window: goes to the window's KeyIn.
void vevent_Key(vWindow* w, unsigned int key, unsigned int shift);
// Pointer events on a canvas, in canvas pixels from the top left; shift holds
// the modifier bits (KEYMOD_SHIFT, KEYMOD_CTRL), timeMs the event's time in
// milliseconds (any clock that only moves forward): two presses of one button
// within 400 ms and 4 pixels make a double click. Buttons 1 to 3 only; the
// wheel goes through vevent_MouseWheel (steps > 0: away from the user).
void vevent_MouseDown(vCanvasPane* c, int x, int y, int button, unsigned int shift, unsigned long timeMs);
void vevent_MouseUp(vCanvasPane* c, int x, int y, int button, unsigned int shift);
// button: the lowest button held (1 to 3), or 0.
void vevent_MouseMove(vCanvasPane* c, int x, int y, int button, unsigned int shift);
void vevent_MouseWheel(vCanvasPane* c, int x, int y, int steps, unsigned int shift);
// Note for backends: every vevent_* call may run application code that
// deletes the owner (File/Exit, a close): touch nothing of the owner after it.
