// Headless backend, test side: drive a program built on the framework without
// a display. Windows and controls live in memory, dialogs answer from scripts,
// timers tick when the test says so, GL canvases draw into real Mesa
// offscreen buffers, and Quit is recorded instead of ending the process.
//
// What a test reads is what a user would see: control values, sensitivity
// and texts as the framework last showed them (before a window is realised,
// the framework's stored values), the picture last presented on a canvas.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "v/vgui.h"

namespace vheadless {

// --- Program ------------------------------------------------------------------
// vplat::Quit was called (File/Exit, last window closed); its status. The
// process goes on so the test can look at what is left.
bool ExitRequested();
int ExitStatus();
int QuitCount();
// Makes the next vplat::Init fail (a display that cannot be opened).
void FailInit(bool fail);
// Forgets scripts, logs, counters, quit state and options; windows and timers stay.
void Reset();

// --- Windows ------------------------------------------------------------------
// The first window created and not yet destroyed, or null.
vWindow* MainWindow();
// Windows created and not yet closed or deleted, in creation order.
std::vector<vWindow*> Windows();
int WindowDestroyCount();
bool IsShown(vWindow* w = nullptr);
std::string WindowTitle(vWindow* w = nullptr);
// Width and height the window was created with.
int WindowWidth(vWindow* w = nullptr);
int WindowHeight(vWindow* w = nullptr);

// --- Controls (owner null: the main window) -------------------------------------
bool HasControl(int id, vBaseWindow* owner = nullptr);
int ValueOf(int id, vBaseWindow* owner = nullptr);
std::string StringOf(int id, vBaseWindow* owner = nullptr);
bool IsSensitive(int id, vBaseWindow* owner = nullptr);
// A menu entry's check mark / sensitivity (menu entries and controls may share ids).
bool MenuSensitive(int id, vWindow* w = nullptr);

// User actions. Each returns false, and sends nothing, when the control does
// not exist, cannot be used that way or is greyed out.
// Button: sends its table value. Toggle: flips. Slider/spinner/label: false.
bool Click(int id, vBaseWindow* owner = nullptr);
// Drags a slider to v (0..100); no command when v is where it already is.
bool SetSlider(int id, int v, vBaseWindow* owner = nullptr);
// Steps a spinner by delta (clamped by the framework at both ends).
bool StepSpinner(int id, int delta, vBaseWindow* owner = nullptr);
bool ChooseMenu(int id, vWindow* w = nullptr);
void PressKey(unsigned int key, unsigned int shift = 0, vWindow* w = nullptr);
// The window manager's close button (the window is deleted on return).
void CloseWindow(vWindow* w = nullptr);

// --- GL canvases (canvas null: the first canvas of the main window) ---------------
// Size given to canvases realised from now on (default 640 x 400).
void SetCanvasSize(int width, int height);
// With defer on, ShowWindow shows the window but realises no canvas (no
// graphicsInit) until Realize(): lets a test send resizes and exposes first.
void DeferRealize(bool defer);
// Realises every shown window: each GL canvas gets its context and
// graphicsInit, then Resize and Redraw with its size.
void Realize();
// Resizes the canvas (its offscreen buffer too, once it has one) and calls Resize.
void ResizeCanvas(int width, int height, vCanvasPane* canvas = nullptr);
// Calls Redraw with the whole canvas.
void Expose(vCanvasPane* canvas = nullptr);
// Makes GLCreateContext fail ("Can't create Visual for GL.").
void FailGLContext(bool fail);

vCanvasPane* Canvas(vWindow* w = nullptr);
bool CanvasRealized(vCanvasPane* canvas = nullptr);
int ContextCount();  // contexts created so far
struct GLCounts {
  int makeCurrent = 0;
  int waitWindowSystem = 0;
  int present = 0;
  int misuse = 0;  // GL requests for a canvas that has no context
};
GLCounts GLCallCounts(vCanvasPane* canvas = nullptr);
int PresentCount(vCanvasPane* canvas = nullptr);

struct Rgb {
  unsigned char r = 0, g = 0, b = 0;
  bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};
struct Image {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;  // rows from the top, 3 bytes a pixel
  Rgb at(int x, int y) const;
};
// The last presented frame, (0, 0) the top-left pixel as the user sees it;
// black before the first present. Outside the canvas: black.
Rgb ScreenPixel(int x, int y, vCanvasPane* canvas = nullptr);
Image ScreenImage(vCanvasPane* canvas = nullptr);
// The back buffer now (what the next present would show), same coordinates.
Rgb BackPixel(int x, int y, vCanvasPane* canvas = nullptr);

// --- Pointer on a canvas (canvas null: the first canvas of the main window) -------
// Positions in canvas pixels from the top left; buttons 1 to 3; shift holds
// KEYMOD_SHIFT / KEYMOD_CTRL. Each press happens a second after the one before, so
// presses never make a double click unless DoubleClick asks for one.
void PointerDown(int x, int y, int button = 1, unsigned int shift = 0, vCanvasPane* canvas = nullptr);
void PointerMove(int x, int y, int button = 0, unsigned int shift = 0, vCanvasPane* canvas = nullptr);
void PointerUp(int x, int y, int button = 1, unsigned int shift = 0, vCanvasPane* canvas = nullptr);
// Press at (x0, y0), moves in `steps` equal steps to (x1, y1), release there.
void PointerDrag(int x0, int y0, int x1, int y1, int button = 1, unsigned int shift = 0, int steps = 8,
                 vCanvasPane* canvas = nullptr);
// Two presses and releases of the button 100 ms apart.
void DoubleClick(int x, int y, int button = 1, unsigned int shift = 0, vCanvasPane* canvas = nullptr);
// Wheel notches: > 0 away from the user.
void Wheel(int x, int y, int steps, unsigned int shift = 0, vCanvasPane* canvas = nullptr);

// --- Timers ----------------------------------------------------------------------
// Fires every pending timer once, n times over; returns the number of ticks.
int TickTimers(int n = 1);
std::vector<vTimer*> PendingTimers();
bool TimerPending(const vTimer* t);
// Interval of the pending timeout of t, -1 when none is pending.
long PendingInterval(const vTimer* t);
int TimerScheduleCount();

// --- Dialogs ---------------------------------------------------------------------
// Each modal request takes the next item of its own queue; a request with an
// empty queue is answered Cancel (OK for notices) and logged as unscripted.
// `ticks` timer rounds run while the dialog is open, before it is answered.
void QueueFileSelect(const std::string& path, int filterIndexOut = -1, int ticks = 0);
void QueueFileSelectCancel(int ticks = 0);
void QueueReply(const std::string& text, int ticks = 0);
void QueueReplyCancel(int ticks = 0);
// Steps the dialog's first spinner by each delta in turn, then presses buttonId.
void QueueModal(const std::vector<int>& spinnerSteps, int buttonId, int ticks = 0);
// The same, then presses Return (the default button).
void QueueModalReturn(const std::vector<int>& spinnerSteps, int ticks = 0);
// Anything: runs while the dialog is open; a dialog the action leaves open is cancelled.
void QueueModalAction(std::function<void(vDialog*)> action);
// Timer rounds that run while each notice is open.
void SetTicksDuringNotices(int ticks);
// The vModalDialog open now (innermost), or null.
vDialog* OpenDialog();
// How many modal dialogs of any kind (file selector, notice, reply, vModalDialog) are open.
int OpenDialogDepth();

struct FileSelectCall {
  std::string title, caption, startPath;
  std::vector<std::string> filters;
  int filterIndex = 0;  // as received
  int maxLen = 0;
  int doOpen = 0;
  bool scripted = false;
  bool accepted = false;
};
struct ReplyCall {
  std::string title, prompt, dflt;
  int maxLen = 0;
  bool scripted = false;
  bool accepted = false;
};
struct ModalCall {
  std::string title, message;
  int endId = 0;
  bool scripted = false;
};
struct NoticeCall {
  std::string title, message;
};
// List dialogs (vListDialog): the next one chooses line `row` with OK, or is
// cancelled.
void QueueListSelect(int row, int ticks = 0);
void QueueListSelectCancel(int ticks = 0);
struct ListSelectCall {
  std::string title, prompt;
  std::vector<std::string> items;
  int selected = -1;  // the line marked when it opened
  bool scripted = false;
  bool accepted = false;
};
const std::vector<ListSelectCall>& ListSelectLog();
const std::vector<FileSelectCall>& FileSelectLog();
const std::vector<ReplyCall>& ReplyLog();
const std::vector<ModalCall>& ModalLog();
const std::vector<NoticeCall>& NoticeLog();
// Notice texts in order.
std::vector<std::string> Notices();
// Every dialog request in order: "FileSelect: <caption>", "Notice: <text>",
// "Reply: <prompt>", "Modal: <title>", "List: <prompt>".
const std::vector<std::string>& DialogLog();
int UnscriptedCount();
// Script items not used yet (all queues).
int PendingScriptItems();

}  // namespace vheadless
