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

}  // namespace e2e
