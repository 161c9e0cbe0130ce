// The end-to-end driver: a private Xvfb per session, the program under test
// with its layout report, XTest input, screen captures and exit status.
// GoogleTest before the driver's X11 headers, whose macros (None, Bool)
// would break it.
#include <gtest/gtest.h>

#include "e2e_driver.h"
#include "picture_png.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {
// Windows that vanished are expected (see where the display is opened); any other X
// error is told on standard error and the test goes on to its assertions.
int ReportXError(Display* dpy, XErrorEvent* e) {
  // Vanished windows are dropped silently. Any handler that returns keeps Xlib's default handler
  // from ending the process, so other errors are only printed.
  if (e->error_code == BadWindow || e->error_code == BadDrawable) return 0;
  char text[160] = "";
  XGetErrorText(dpy, e->error_code, text, sizeof text);
  std::fprintf(stderr, "e2e: X error %s (request %d)\n", text, e->request_code);
  return 0;
}
}  // namespace

namespace e2e {

namespace {

using Clock = std::chrono::steady_clock;

// Uses the steady clock, so wall-clock changes cannot stretch or cut short the timeouts built on
// it.
long msSince(Clock::time_point t0) {
  return (long)std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count();
}

// Words of a layout line before its rectangle, by kind.
int keyCount(const std::string& kind) {
  // Counts the words between the kind and the rectangle. Any kind not named here has none, so its
  // x y w h follow the kind directly.
  if (kind == "control" || kind == "spinup" || kind == "spindown") return 2;
  if (kind == "menu" || kind == "entry" || kind == "item" || kind == "row" || kind == "string") return 1;
  return 0;
}

// Accepts only lines with the "vlayout " prefix. On false, *out is left untouched.
bool parseItem(const std::string& line, Item* out) {
  const std::string tag = "vlayout ";
  if (line.compare(0, tag.size(), tag) != 0) return false;
  std::istringstream in(line.substr(tag.size()));
  Item it;
  in >> it.kind;
  // For these kinds the rest of the line is the text, minus its separating space. For example,
  // "vlayout closed File Select ok 0 /d/f" gives the text "File Select ok 0 /d/f", which is the
  // prefix form waitItem matches.
  if (it.kind == "ready" || it.kind == "closed") {  // no rectangle
    std::string rest;
    std::getline(in, rest);
    it.text = rest.empty() ? "" : rest.substr(1);
    *out = it;
    return true;
  }
  // Words are split on whitespace. has() looks only at the first one.
  for (int i = 0; i < keyCount(it.kind); ++i) {
    std::string k;
    in >> k;
    it.keys.push_back(k);
  }
  // A "string" line carries the control's new text right after its identifiers.
  if (it.kind == "string") {  // no rectangle: the text follows the identifier
    std::string rest;
    std::getline(in, rest);
    it.text = rest.empty() ? "" : rest.substr(1);
    *out = it;
    return true;
  }
  in >> it.r.x >> it.r.y >> it.r.w >> it.r.h;
  // If any of the four numbers is missing or unreadable, the whole line is rejected, so it never
  // becomes an item.
  if (!in) return false;
  std::string rest;
  std::getline(in, rest);
  // A rest of a single space yields an empty text.
  it.text = rest.size() > 1 ? rest.substr(1) : "";
  *out = it;
  return true;
}

// For example, "myCmdWindow:State(mode image 3 of 50, playing)" gives kind "mode", image 3, images
// 50 and playing true. Any other lower-case word before ')' leaves playing false. All four fields
// must convert.
bool parseState(const std::string& line, State* out) {
  const std::string tag = "myCmdWindow:State(";
  if (line.compare(0, tag.size(), tag) != 0) return false;
  // Sixteen bytes hold the 15 characters the formats allow plus the terminator.
  char kind[16] = "", play[16] = "";
  State st;
  if (std::sscanf(line.c_str() + tag.size(), "%15s image %d of %d, %15[a-z])", kind, &st.image, &st.images,
                  play) != 4)
    return false;
  st.kind = kind;
  st.playing = std::string(play) == "playing";
  *out = st;
  return true;
}

}  // namespace

int Shot::countNot(const Rect& r, RGB c) const {
  return countWhere(r, [c](RGB p) { return p != c; });
}

// Clips r to the shot, so a rectangle partly outside counts only the pixels it shares with the
// shot.
int Shot::countWhere(const Rect& r, const std::function<bool(RGB)>& f) const {
  int n = 0;
  for (int y = r.y; y < r.y + r.h; ++y)
    for (int x = r.x; x < r.x + r.w; ++x)
      if (x >= 0 && y >= 0 && x < w_ && y < h_ && f(at(x, y))) ++n;
  return n;
}

// Packs the pixels row by row, three bytes each, with each channel truncated to unsigned char.
bool Shot::savePng(const std::string& path) const {
  Picture picture;
  picture.width = w_;
  picture.height = h_;
  picture.rgb.resize((size_t)w_ * h_ * 3);
  for (size_t i = 0; i < px_.size(); ++i) {
    picture.rgb[i * 3] = (unsigned char)px_[i].r;
    picture.rgb[i * 3 + 1] = (unsigned char)px_[i].g;
    picture.rgb[i * 3 + 2] = (unsigned char)px_[i].b;
  }
  return WritePng(path, picture);
}

// The result of mkdir is ignored, so a directory that already exists is used as is.
std::string Session::artefactDir() {
  std::string d = E2E_ARTEFACTS;
  mkdir(d.c_str(), 0755);
  return d;
}

// Every early return leaves the display or the program's pid unset, so ok() reports the failure.
Session::Session(const std::string& exe, std::vector<std::string> args, const std::string& cwd,
                 const std::string& screen) {
  // Xvfb picks a free display and tells us which (-displayfd).
  int dfd[2];
  if (pipe(dfd) != 0) return;
  xvfbPid_ = fork();
  // This branch runs in the child, which becomes Xvfb.
  if (xvfbPid_ == 0) {
    // Never outlive the test: a test killed by its timeout takes Xvfb along.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    close(dfd[0]);
    // Xvfb's own output goes to /dev/null and stays out of the test log.
    int devnull = open("/dev/null", O_WRONLY);
    dup2(devnull, 1);
    dup2(devnull, 2);
    // -displayfd takes the descriptor number. Xvfb writes its display number and a newline there.
    std::string fd = std::to_string(dfd[1]);
    execl(XVFB_EXE, "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
          (char*)nullptr);
    // _exit runs in the child only if exec failed. It skips the test process's exit handlers and
    // the copies of its stdio buffers.
    _exit(127);
  }
  // With the write end closed in the parent, the read returns 0 if Xvfb dies before writing.
  close(dfd[1]);
  std::string number;
  auto t0 = Clock::now();
  // Reads one byte at a time for up to 15 s. For example, "99\n" gives the display ":99".
  while (msSince(t0) < 15000) {
    pollfd p{dfd[0], POLLIN, 0};
    if (poll(&p, 1, 100) > 0) {
      char c;
      ssize_t n = read(dfd[0], &c, 1);
      if (n <= 0 || c == '\n') break;
      number += c;
    }
  }
  close(dfd[0]);
  if (number.empty()) return;
  std::string display = ":" + number;
  // Up to 100 tries 50 ms apart, about 5 s, while Xvfb begins accepting clients.
  for (int i = 0; i < 100 && !dpy_; ++i) {
    dpy_ = XOpenDisplay(display.c_str());
    if (!dpy_) usleep(50000);
  }
  if (!dpy_) return;
  // The program's windows come and go while the driver looks at them (a
  // dialog closing between the listing of the windows and the reading of a
  // name): an X error then must not end the test process.
  XSetErrorHandler(ReportXError);

  // This pipe carries the program's standard error: the layout report and the traces.
  int efd[2];
  if (pipe(efd) != 0) return;
  // Naming the file after the display keeps concurrent sessions from writing the same file.
  std::string outPath = artefactDir() + "/stdout-" + number + ".txt";
  appPid_ = fork();
  if (appPid_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    close(efd[0]);
    dup2(efd[1], 2);
    int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // If the file cannot be opened, the child keeps the inherited standard output.
    if (out >= 0) dup2(out, 1);
    setenv("DISPLAY", display.c_str(), 1);
    setenv("LANG", "C.UTF-8", 1);
    // Exit code 126 tells a bad working folder apart from 127, a failed exec. waitExit returns
    // either one.
    if (!cwd.empty() && chdir(cwd.c_str()) != 0) _exit(126);
    std::vector<char*> argv;
    // argv is the executable, then -vReportLayout, then the caller's arguments, ended by a null
    // pointer.
    argv.push_back((char*)exe.c_str());
    std::string report = "-vReportLayout";
    argv.push_back((char*)report.c_str());
    for (auto& a : args) argv.push_back((char*)a.c_str());
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  close(efd[1]);
  errFd_ = efd[0];
  // Non-blocking, so pump can read until the pipe is empty without stalling.
  fcntl(errFd_, F_SETFL, O_NONBLOCK);
}

Session::~Session() {
  // Acts only while the program has not been reaped. It sends SIGTERM, waits up to 40 × 25 ms (1
  // s), then sends SIGKILL and waits without limit.
  if (appPid_ > 0 && exitStatus_ < 0) {
    kill(appPid_, SIGTERM);
    for (int i = 0; i < 40; ++i) {
      if (waitpid(appPid_, nullptr, WNOHANG) == appPid_) {
        appPid_ = -1;
        break;
      }
      usleep(25000);
    }
    if (appPid_ > 0) {
      kill(appPid_, SIGKILL);
      waitpid(appPid_, nullptr, 0);
    }
  }
  // The connection is closed before Xvfb is stopped and reaped.
  if (dpy_) XCloseDisplay(dpy_);
  if (errFd_ >= 0) close(errFd_);
  if (xvfbPid_ > 0) {
    kill(xvfbPid_, SIGTERM);
    waitpid(xvfbPid_, nullptr, 0);
  }
}

// Without a pipe this only sleeps. Otherwise it waits up to waitMs for output and reads all that
// is there. Each complete line goes to lines_, and each layout line also goes to items_. An
// unfinished tail stays in partial_ until its newline arrives.
void Session::pump(int waitMs) {
  if (errFd_ < 0) {
    if (waitMs > 0) usleep(waitMs * 1000);
    return;
  }
  pollfd p{errFd_, POLLIN, 0};
  // The poll result is ignored. A non-blocking read with nothing to read just ends the loop.
  poll(&p, 1, waitMs);
  char buf[4096];
  for (;;) {
    ssize_t n = read(errFd_, buf, sizeof buf);
    if (n <= 0) break;
    partial_.append(buf, (size_t)n);
  }
  size_t nl;
  while ((nl = partial_.find('\n')) != std::string::npos) {
    std::string line = partial_.substr(0, nl);
    partial_.erase(0, nl + 1);
    lines_.push_back(line);
    Item it;
    if (parseItem(line, &it)) {
      // Item indices and raw line indices differ, because lines_ also holds lines that are not
      // layout lines.
      it.line = (int)lines_.size() - 1;
      items_.push_back(it);
    }
  }
}

// Each round scans from `from` and only then checks the clock. A timeout of 0 thus gives exactly
// one scan without reading more. For "ready" and "closed", which have no keys, `key` matches as a
// text prefix: "File Select" matches "File Select ok 0 …".
int Session::waitItem(const std::string& kind, const std::string& key, int from, int timeoutMs) {
  auto t0 = Clock::now();
  for (;;) {
    for (size_t i = (size_t)from; i < items_.size(); ++i)
      if (items_[i].kind == kind && (key.empty() || items_[i].has(key) ||
                                     ((kind == "ready" || kind == "closed") &&
                                      items_[i].text.compare(0, key.size(), key) == 0)))
        return (int)i;
    if (msSince(t0) > timeoutMs) return -1;
    pump(50);
  }
}

// Works like waitItem, but on raw lines matched by prefix.
int Session::waitLine(const std::string& prefix, int from, int timeoutMs) {
  auto t0 = Clock::now();
  for (;;) {
    for (size_t i = (size_t)from; i < lines_.size(); ++i)
      if (lines_[i].compare(0, prefix.size(), prefix) == 0) return (int)i;
    if (msSince(t0) > timeoutMs) return -1;
    pump(50);
  }
}

// A negative `from` counts as 0. Lines are parsed again each round, so the earliest line that
// passes wins.
bool Session::waitState(int from, const std::function<bool(const State&)>& pred, State* out, int timeoutMs) {
  auto t0 = Clock::now();
  for (;;) {
    for (size_t i = (size_t)std::max(from, 0); i < lines_.size(); ++i) {
      State st;
      if (!parseState(lines_[i], &st)) continue;
      st.line = (int)i;
      if (pred(st)) {
        if (out) *out = st;
        return true;
      }
    }
    if (msSince(t0) > timeoutMs) return false;
    pump(50);
  }
}

// Reads no new output; it sees only lines already pumped.
std::vector<State> Session::statesAfter(int from) const {
  std::vector<State> out;
  for (size_t i = (size_t)std::max(from, 0); i < lines_.size(); ++i) {
    State st;
    if (!parseState(lines_[i], &st)) continue;
    st.line = (int)i;
    out.push_back(st);
  }
  return out;
}

// Searches backwards, so the newest match wins, for example the most recent dialog. The pointer
// points into items_ and holds only until a later pump appends to it.
const Item* Session::find(const std::string& kind, const std::string& key) const {
  for (size_t i = items_.size(); i-- > 0;)
    if (items_[i].kind == kind && (key.empty() || items_[i].has(key))) return &items_[i];
  return nullptr;
}

std::vector<Item> Session::all(const std::string& kind) const {
  std::vector<Item> out;
  for (const Item& i : items_)
    if (i.kind == kind) out.push_back(i);
  return out;
}

void Session::move(int x, int y) {
  // Screen -1 means the current screen. XSync makes the server take the event before the 20 ms of
  // output are read.
  XTestFakeMotionEvent(dpy_, -1, x, y, CurrentTime);
  XSync(dpy_, False);
  pump(20);
}

void Session::press(int button) {
  XTestFakeButtonEvent(dpy_, (unsigned)button, True, CurrentTime);
  XSync(dpy_, False);
  pump(20);
}

void Session::release(int button) {
  XTestFakeButtonEvent(dpy_, (unsigned)button, False, CurrentTime);
  XSync(dpy_, False);
  pump(20);
}

void Session::click(int x, int y, int button) {
  move(x, y);
  press(button);
  release(button);
}

// Intermediate points use integer division. From x 0 to 10 in 8 steps the pointer visits 1, 2, 3,
// 5, 6, 7, 8, 10, and the last step lands on the end point.
void Session::drag(int x0, int y0, int x1, int y1, int steps, int button) {
  move(x0, y0);
  press(button);
  for (int i = 1; i <= steps; ++i) move(x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps);
  release(button);
}

// The modifier is held around the key's press and release. A modifier that maps to no keycode
// sends no modifier events.
void Session::key(const char* keysym, const char* modifier) {
  KeyCode mod = modifier ? XKeysymToKeycode(dpy_, XStringToKeysym(modifier)) : 0;
  KeyCode k = XKeysymToKeycode(dpy_, XStringToKeysym(keysym));
  if (mod) XTestFakeKeyEvent(dpy_, mod, True, CurrentTime);
  XTestFakeKeyEvent(dpy_, k, True, CurrentTime);
  XTestFakeKeyEvent(dpy_, k, False, CurrentTime);
  if (mod) XTestFakeKeyEvent(dpy_, mod, False, CurrentTime);
  XSync(dpy_, False);
  pump(20);
}

// Each character is looked up as the keysym of the same name. The four characters mapped here have
// longer keysym names.
void Session::type(const std::string& text) {
  for (char c : text) {
    char name[2] = {c, 0};
    const char* ks = name;
    if (c == '/') ks = "slash";
    else if (c == '.') ks = "period";
    else if (c == '-') ks = "minus";
    else if (c == ' ') ks = "space";
    key(ks);
  }
}

// If XGetImage fails, a black shot of r's size comes back. With masks 0xff0000, 0x00ff00 and
// 0x0000ff, the pixel 0x336699 becomes RGB{0x33, 0x66, 0x99}.
Shot Session::capture(const Rect& r) {
  Shot s(r.w, r.h);
  Window root = DefaultRootWindow(dpy_);
  XImage* img = XGetImage(dpy_, root, r.x, r.y, (unsigned)r.w, (unsigned)r.h, AllPlanes, ZPixmap);
  if (!img) return s;
  for (int y = 0; y < r.h; ++y)
    for (int x = 0; x < r.w; ++x) {
      unsigned long p = XGetPixel(img, x, y);
      s.set(x, y, RGB{(int)((p & img->red_mask) >> 16), (int)((p & img->green_mask) >> 8),
                      (int)(p & img->blue_mask)});
    }
  XDestroyImage(img);
  return s;
}

Shot Session::captureScreen() {
  Screen* scr = DefaultScreenOfDisplay(dpy_);
  return capture(Rect{0, 0, WidthOfScreen(scr), HeightOfScreen(scr)});
}

// Captures before checking the clock, so a predicate already true returns at once. The pump
// between captures keeps standard error drained.
bool Session::waitPixels(const Rect& r, const std::function<bool(const Shot&)>& pred, int timeoutMs) {
  auto t0 = Clock::now();
  for (;;) {
    if (pred(capture(r))) return true;
    if (msSince(t0) > timeoutMs) return false;
    pump(40);
  }
}

// The status is cached after the first reap. Death by a signal gives 128 plus its number, for
// example 137 for SIGKILL. pump(0) collects the last lines, and -1 leaves the program to the
// destructor.
int Session::waitExit(int timeoutMs) {
  if (exitStatus_ >= 0) return exitStatus_;
  auto t0 = Clock::now();
  for (;;) {
    int st = 0;
    if (waitpid(appPid_, &st, WNOHANG) == appPid_) {
      exitStatus_ = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
      pump(0);
      return exitStatus_;
    }
    if (msSince(t0) > timeoutMs) return -1;
    pump(30);
  }
}

// Looks only at the root's direct children, bottom to top, and returns the first whose WM_NAME
// starts with the prefix, or 0.
Window Session::findWindow(const std::string& titlePrefix) {
  Window root = DefaultRootWindow(dpy_), parent, *kids = nullptr;
  unsigned n = 0;
  Window found = 0;
  if (XQueryTree(dpy_, root, &root, &parent, &kids, &n)) {
    for (unsigned i = 0; i < n && !found; ++i) {
      char* name = nullptr;
      if (XFetchName(dpy_, kids[i], &name) && name) {
        if (std::string(name).compare(0, titlePrefix.size(), titlePrefix) == 0) found = kids[i];
        XFree(name);
      }
    }
    if (kids) XFree(kids);
  }
  return found;
}

Window Session::topLevelAt(const Rect& r) {
  Window root = DefaultRootWindow(dpy_), parent, *kids = nullptr;
  unsigned n = 0;
  Window found = 0;
  // Children come bottom to top: the last one that holds the point is on top.
  if (XQueryTree(dpy_, root, &root, &parent, &kids, &n)) {
    for (unsigned i = 0; i < n; ++i) {
      XWindowAttributes at;
      // Unmapped or unreadable windows are skipped.
      if (!XGetWindowAttributes(dpy_, kids[i], &at) || at.map_state != IsViewable) continue;
      if (r.cx() >= at.x && r.cx() < at.x + at.width && r.cy() >= at.y && r.cy() < at.y + at.height) found = kids[i];
    }
    if (kids) XFree(kids);
  }
  return found;
}

// Sends the WM_DELETE_WINDOW protocol message a window manager's close button would send, straight
// to the window's client. It does not pump.
void Session::sendDeleteWindow(Window w) {
  XEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ev.xclient.type = ClientMessage;
  ev.xclient.window = w;
  ev.xclient.message_type = XInternAtom(dpy_, "WM_PROTOCOLS", False);
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = (long)XInternAtom(dpy_, "WM_DELETE_WINDOW", False);
  ev.xclient.data.l[1] = CurrentTime;
  XSendEvent(dpy_, w, False, NoEventMask, &ev);
  XSync(dpy_, False);
}

// --- Steps of a user, shared by the tests ---------------------------------------------

int differing(const Shot& a, const Shot& b) {
  // A size mismatch counts every pixel of a.
  if (a.width() != b.width() || a.height() != b.height()) return a.width() * a.height();
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.at(x, y) != b.at(x, y);
  return n;
}

int lit(const Shot& sh, RGB background) { return sh.countNot(Rect{0, 0, sh.width(), sh.height()}, background); }

// Fatal assertions return from this function early, leaving *canvas unset when no canvas came. The
// marker counts as drawn once more than 50 canvas pixels are not black.
void awaitStart(Session& s, Rect* canvas, bool marker) {
  ASSERT_TRUE(s.ok()) << "could not start Xvfb or the program";
  ASSERT_GE(s.waitItem("ready", "window"), 0) << "the window never reported its layout";
  const Item* c = s.find("canvas");
  ASSERT_NE(c, nullptr) << "no canvas";
  *canvas = c->r;
  if (marker) {
    ASSERT_TRUE(s.waitPixels(c->r, [](const Shot& sh) { return lit(sh) > 50; })) << "the marker was never drawn";
  }
}

Rect control(const Session& s, int id) {
  const Item* it = s.find("control", std::to_string(id));
  // EXPECT rather than ASSERT, because the function returns a value. A missing control yields an
  // empty Rect, whose centre is (0, 0).
  EXPECT_NE(it, nullptr) << "no control " << id;
  return it ? it->r : Rect{};
}

void chooseMenu(Session& s, int titleId, int entryId) {
  const Item* title = s.find("menu", std::to_string(titleId));
  ASSERT_NE(title, nullptr) << "no menu " << titleId;
  // Marked before the click, so only a menu opened by this click counts.
  int m = s.mark();
  s.click(title->r);
  ASSERT_GE(s.waitItem("ready", "menu", m), 0) << "menu " << titleId << " did not open";
  const Item* e = s.find("entry", std::to_string(entryId));
  ASSERT_NE(e, nullptr) << "no entry " << entryId;
  // Moves one pixel above the entry's centre first, so the click's own move is a one-pixel motion
  // within the entry.
  s.move(e->r.cx(), e->r.cy() - 1);
  s.click(e->r);
}

void pickFile(Session& s, int from, const std::string& name, int* closedAt, const std::string& folder) {
  int d = s.waitItem("ready", "dialog", from);
  ASSERT_GE(d, 0) << "no file selector";
  ASSERT_EQ(s.find("dialog")->text, "File Select");
  if (!folder.empty()) {
    EXPECT_EQ(s.find("item", "folder")->text, folder);
  }
  // The rows reported with this selector: after its "dialog" line.
  int first = d;
  while (first > 0 && s.item(first).kind != "dialog") --first;
  const Item* row = nullptr;
  for (int i = first; i < s.mark(); ++i)
    if (s.item(i).kind == "row" && s.item(i).text == name) row = &s.item(i);
  ASSERT_NE(row, nullptr) << "no row " << name;
  Rect r = row->r;
  s.click(r.cx(), r.cy());
  int m = s.mark();
  s.click(s.find("item", "ok")->r);
  int c = s.waitItem("closed", "File Select", m);
  ASSERT_GE(c, 0) << "the selector did not close";
  if (!folder.empty()) {
    // Expects the closed text to be "File Select ok 0 " followed by folder/name.
    EXPECT_EQ(s.item(c).text, "File Select ok 0 " + folder + "/" + name);
  }
  *closedAt = c;
}

void typeFile(Session& s, int from, const std::string& name, int* closedAt) {
  ASSERT_GE(s.waitItem("ready", "dialog", from), 0) << "no file selector";
  ASSERT_EQ(s.find("dialog")->text, "File Select");
  Rect field = s.find("item", "field")->r;
  // The pointer rests on the field before the keystrokes are sent.
  s.move(field.cx(), field.cy());
  s.type(name);
  int m = s.mark();
  s.click(s.find("item", "ok")->r);
  int c = s.waitItem("closed", "File Select", m);
  ASSERT_GE(c, 0) << "the selector did not close";
  *closedAt = c;
}

void acknowledge(Session& s, int from, const std::string& text, int* closedAt) {
  int d = s.waitItem("ready", "dialog", from);
  ASSERT_GE(d, 0) << "no notice \"" << text << "\"";
  ASSERT_EQ(s.find("dialog")->text, "Notice");
  EXPECT_EQ(s.find("item", "message")->text, text);
  int m = s.mark();
  s.click(s.find("item", "ok")->r);
  int c = s.waitItem("closed", "Notice", m);
  ASSERT_GE(c, 0) << "the notice did not close";
  // closedAt may be null.
  if (closedAt) *closedAt = c;
}

void loadMode(Session& s, const std::string& answer, int* closedAt) {
  int m = s.mark();
  chooseMenu(s, 32005, 145);
  ASSERT_GE(s.waitItem("ready", "dialog", m), 0) << "no reply box";
  ASSERT_EQ(s.find("dialog")->text, "Reply");
  Rect field = s.find("item", "field")->r;
  s.move(field.cx(), field.cy());
  s.type(answer);
  m = s.mark();
  s.click(s.find("item", "ok")->r);
  int c = s.waitItem("closed", "Reply", m);
  ASSERT_GE(c, 0);
  // The reply box echoes the typed answer after "Reply ok ".
  EXPECT_EQ(s.item(c).text, "Reply ok " + answer);
  *closedAt = c;
}

bool hasTitle(Session& s, const std::string& title) {
  // Gives 100 tries, about 5 s. waitLine on a prefix that no line is expected to start with serves
  // as a 50 ms pause that keeps reading output.
  for (int i = 0; i < 100; ++i) {
    if (s.findWindow(title) != 0) return true;
    s.waitLine("never", 0, 50);
  }
  return false;
}

bool showsAgain(Session& s, const Rect& r, const Shot& shot) {
  // Requires an exact pixel match, with 5 s allowed.
  return s.waitPixels(r, [&](const Shot& sh) { return differing(sh, shot) == 0; }, 5000);
}

std::string stringAfter(Session& s, int id, int from) {
  int i = s.waitString(id, from);
  EXPECT_GE(i, 0) << "control " << id << " was not set";
  return i >= 0 ? s.item(i).text : "";
}

std::string lastString(const Session& s, int id) {
  const Item* it = s.find("string", std::to_string(id));
  return it ? it->text : "";
}

// The closing parenthesis in the prefix keeps command 15 from matching the trace of 151.
std::string commandLine(int id) { return "myCmdWindow:WindowCommand(" + std::to_string(id) + ")"; }

// Turns an item index into its raw line index. For -1 it gives the next raw line to come.
int lineOf(const Session& s, int index) { return index >= 0 ? s.item(index).line : s.lineMark(); }

int command(Session& s, int id) {
  // Marked before the click, so earlier traces of the same command do not count.
  int from = s.lineMark();
  s.click(control(s, id));
  int c = s.waitLine(commandLine(id), from);
  EXPECT_GE(c, 0) << "command " << id << " did not arrive";
  return c;
}

bool sync(Session& s, int loopId) {
  int from = s.lineMark();
  Rect loop = control(s, loopId);
  s.click(loop);
  s.click(loop);
  int first = s.waitLine(commandLine(loopId), from);
  // The second trace is searched from after the first, so both presses must arrive.
  return first >= 0 && s.waitLine(commandLine(loopId), first + 1) >= 0;
}

void expectNoDialog(Session& s, int from, int loopId) {
  EXPECT_TRUE(sync(s, loopId)) << "the program did not come back to its window";
  // One scan without waiting is enough here, because sync has already read everything the program
  // wrote.
  int d = s.waitItem("ready", "dialog", from, 0);
  EXPECT_EQ(d, -1) << "an unexpected dialog: " << (d >= 0 ? s.find("dialog")->text : "");
  if (d >= 0 && s.find("item", "message")) ADD_FAILURE() << "it says: " << s.find("item", "message")->text;
}

Shot frameAfter(Session& s, const Rect& canvas, int from, const std::string& what) {
  // The capture is taken even when the frame line never came.
  EXPECT_GE(s.waitLine("vlayout frame ", from), 0) << "no frame was presented after " << what;
  return s.capture(canvas);
}

State stateAfter(Session& s, int from, const std::function<bool(const State&)>& pred, const std::string& what) {
  State st;
  // On timeout this returns a default State: empty kind and line -1.
  EXPECT_TRUE(s.waitState(from, pred, &st)) << "the program never reported " << what;
  return st;
}

void copyModels(const std::string& from, const std::string& to) {
  namespace fs = std::filesystem;
  for (const auto& e : fs::directory_iterator(from)) {
    std::string ext = e.path().extension().string();
    // Only these extensions are copied. With default options, copy_file throws if a target file
    // already exists.
    if (ext == ".vol" || ext == ".van" || ext == ".vmo" || ext == ".cfg" || ext == ".unv")
      fs::copy_file(e.path(), fs::path(to) / e.path().filename());
  }
}

// A file that cannot be opened gives an empty string.
std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

double configValue(const std::string& text, const std::string& key) {
  std::istringstream in(text);
  std::string word;
  // Only the first occurrence of key is used. For example, "zoom 1.5" with key "zoom" gives 1.5. A
  // non-number after it fails the stream, which ends the scan and gives NaN.
  while (in >> word)
    if (word == key) {
      double v;
      if (in >> v) return v;
    }
  return NAN;
}

std::string modalText(float frequency, float damping) {
  char text[96];
  // The damping ratio is shown in percent. Frequency 12.5 with damping 0.02 gives "Modal -
  // Freq(Hz)= 12.5000 Damp(%)=  2.0000".
  std::snprintf(text, sizeof text, "Modal - Freq(Hz)=%8.4f Damp(%%)=%8.4f", frequency, damping * 100.f);
  return text;
}

}  // namespace e2e
