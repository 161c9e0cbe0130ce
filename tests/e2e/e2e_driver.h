// Drives a real program under its own Xvfb: starts the server and the
// program, reads the program's layout report from its standard error, sends
// real input through XTest and captures the screen.
#pragma once

#include <X11/Xlib.h>
#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

namespace e2e {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
  int cx() const { return x + w / 2; }
  int cy() const { return y + h / 2; }
};

// One "vlayout" line: kind, its key words (identifiers), rectangle, text.
struct Item {
  std::string kind;
  std::vector<std::string> keys;
  Rect r;
  std::string text;
  int line = -1;  // its index among lines()
  bool has(const std::string& key) const { return !keys.empty() && keys[0] == key; }
};

// One "myCmdWindow:State(...)" trace line (-vDebug 0x0420): the model's state
// after a command that changed it.
struct State {
  std::string kind;  // none, anim, mode
  int image = 0, images = 0;
  bool playing = false;
  int line = -1;  // its index among lines()
};

struct RGB {
  int r = 0, g = 0, b = 0;
  bool operator==(const RGB& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const RGB& o) const { return !(*this == o); }
};

class Shot {
 public:
  Shot() = default;
  Shot(int w, int h) : w_(w), h_(h), px_((size_t)w * h) {}
  RGB at(int x, int y) const { return px_[(size_t)y * w_ + x]; }
  void set(int x, int y, RGB c) { px_[(size_t)y * w_ + x] = c; }
  int width() const { return w_; }
  int height() const { return h_; }
  // Pixels of r that differ from c.
  int countNot(const Rect& r, RGB c) const;
  int countWhere(const Rect& r, const std::function<bool(RGB)>& f) const;
  bool savePng(const std::string& path) const;

 private:
  int w_ = 0, h_ = 0;
  std::vector<RGB> px_;
};

class Session {
 public:
  // Starts Xvfb (one screen of the given size and depth) and the program
  // with args (plus -vReportLayout) in cwd.
  explicit Session(const std::string& exe, std::vector<std::string> args = {}, const std::string& cwd = "",
                   const std::string& screen = "1024x768x24");
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  bool ok() const { return dpy_ != nullptr && appPid_ > 0; }
  Display* dpy() const { return dpy_; }

  // Waits for a layout line of kind (first key `key` when not empty) that
  // comes after line index `from`; returns its index or -1 on timeout.
  int waitItem(const std::string& kind, const std::string& key = "", int from = 0, int timeoutMs = 15000);
  // Waits for a "string" line (a control's new text) of control id after
  // line index `from`; returns its index or -1 on timeout.
  int waitString(int id, int from = 0, int timeoutMs = 15000) {
    return waitItem("string", std::to_string(id), from, timeoutMs);
  }
  // Waits for a raw standard-error line starting with prefix.
  int waitLine(const std::string& prefix, int from = 0, int timeoutMs = 15000);
  // Index of the next raw line (a mark for waitLine and waitState).
  int lineMark() const { return (int)lines_.size(); }
  // Waits for a state line after raw line `from` that passes `pred`; the
  // program must run with -vDebug 0x0420. False on timeout.
  bool waitState(int from, const std::function<bool(const State&)>& pred, State* out = nullptr,
                 int timeoutMs = 15000);
  // Every state line after raw line `from` reported so far.
  std::vector<State> statesAfter(int from) const;
  const Item& item(int index) const { return items_[(size_t)index]; }
  // The last item of kind / key reported so far.
  const Item* find(const std::string& kind, const std::string& key = "") const;
  std::vector<Item> all(const std::string& kind) const;
  int mark() const { return (int)items_.size(); }
  const std::vector<std::string>& lines() const { return lines_; }

  // Real input.
  void move(int x, int y);
  void press(int button = 1);
  void release(int button = 1);
  void click(int x, int y, int button = 1);
  void click(const Rect& r) { click(r.cx(), r.cy()); }
  // Presses at (x0, y0), moves in steps to (x1, y1) and releases there.
  void drag(int x0, int y0, int x1, int y1, int steps = 8, int button = 1);
  void key(const char* keysym, const char* modifier = nullptr);
  void type(const std::string& text);

  Shot capture(const Rect& r);
  Shot captureScreen();
  // Polls captures of r until pred holds; false on timeout.
  bool waitPixels(const Rect& r, const std::function<bool(const Shot&)>& pred, int timeoutMs = 10000);

  // The program's exit status, or -1 while it still runs after timeoutMs.
  int waitExit(int timeoutMs = 10000);
  Window findWindow(const std::string& titlePrefix);
  // The topmost mapped top-level window that holds r's centre, or 0.
  Window topLevelAt(const Rect& r);
  void sendDeleteWindow(Window w);

  static std::string artefactDir();

 private:
  void pump(int waitMs);
  pid_t xvfbPid_ = -1, appPid_ = -1;
  int errFd_ = -1;
  Display* dpy_ = nullptr;
  std::string partial_;
  std::vector<std::string> lines_;
  std::vector<Item> items_;
  int exitStatus_ = -1;
};

// --- Steps of a user, shared by the tests ---------------------------------------------
// Each reports what goes wrong as a failure of the running GoogleTest test;
// those that return nothing stop at a fatal failure (callers that go on
// afterwards use ASSERT_NO_FATAL_FAILURE).

// Pixels that differ between two captures (all of them when the sizes differ).
int differing(const Shot& a, const Shot& b);
// Pixels that are not `background`.
int lit(const Shot& sh, RGB background = RGB{0, 0, 0});

// Waits for the window's layout and, when `marker`, for the first picture
// (the marker drawn on black) in its canvas; `canvas` receives the canvas.
void awaitStart(Session& s, Rect* canvas, bool marker = true);
// The rectangle of control `id` (a failure when there is none).
Rect control(const Session& s, int id);
// Opens the menu `titleId` by clicking its title and clicks its entry `entryId`.
void chooseMenu(Session& s, int titleId, int entryId);
// In the file selector that opens after layout item `from`: clicks the row
// `name`, then OK; the selector must close with that file chosen (in
// `folder` when given). `closedAt` receives the index of its "closed" item.
void pickFile(Session& s, int from, const std::string& name, int* closedAt, const std::string& folder = "");
// In the file selector that opens after `from`: types `name` in its field
// and presses OK; `closedAt` receives the index of its "closed" item.
void typeFile(Session& s, int from, const std::string& name, int* closedAt);
// Waits for a notice after `from` that says `text` and closes it with OK;
// `closedAt` (when given) receives the index of its "closed" item.
void acknowledge(Session& s, int from, const std::string& text, int* closedAt = nullptr);
// Options / "Load mode..." answered with `answer` and OK; `closedAt`
// receives the index of the reply box's "closed" item.
void loadMode(Session& s, const std::string& answer, int* closedAt);
// Waits until a top-level window's title starts with `title`; false when
// none does within a few seconds.
bool hasTitle(Session& s, const std::string& title);
// Waits until `r` shows `shot` again (dialogs over it gone); false when it
// does not within a few seconds.
bool showsAgain(Session& s, const Rect& r, const Shot& shot);
// The text given to control `id` after item `from` (a failure when none came).
std::string stringAfter(Session& s, int id, int from);
// The text the program last gave control `id` ("" when none).
std::string lastString(const Session& s, int id);

// With -vDebug 0x0402 the program traces each command it runs.
std::string commandLine(int id);
// The raw line of layout item `index` (as returned by waitItem), or the next
// raw line when index is -1.
int lineOf(const Session& s, int index);
// Clicks the button `id` and waits for its command; returns the raw line of
// its trace (-1, and a failure, when it never came).
int command(Session& s, int id);
// Everything sent to the program so far has been handled: two presses of
// the toggle `loopId` (LOOP: they cancel each other) have both arrived.
// False when they did not (a modal dialog holds them back, or the program
// ended). Needs -vDebug 0x0402; only while the animation is stopped.
bool sync(Session& s, int loopId = 151);
// No dialog has opened since item `from`, once everything sent has been
// handled (sync); a failure names the dialog and its message.
void expectNoDialog(Session& s, int from, int loopId = 151);
// The picture in `canvas` of the first frame presented after raw line
// `from` (a command's trace, a dialog's "closed" line): the frame that shows
// what was done there. `what` names it in a failure.
Shot frameAfter(Session& s, const Rect& canvas, int from, const std::string& what);
// The first state line after raw line `from` that passes `pred` (-vDebug 0x0420).
State stateAfter(Session& s, int from, const std::function<bool(const State&)>& pred, const std::string& what);

// Files for a test: a copy of the models and view files (.vol .van .vmo .cfg
// .unv) of folder `from` in folder `to`.
void copyModels(const std::string& from, const std::string& to);
std::string slurp(const std::string& path);
// The number after `key` in a view configuration text, NaN when absent.
double configValue(const std::string& text, const std::string& key);
// The status bar's text for a mode of this frequency and damping ratio.
std::string modalText(float frequency, float damping);

}  // namespace e2e
