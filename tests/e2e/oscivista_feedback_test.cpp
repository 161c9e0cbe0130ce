// End-to-end tests of what both programs show and keep: tooltips at the size
// of their text, the Start/Stop face after the last image, the status field
// after a shrink and a grow, the first frame after a resize, the speed thumb
// at its left end, too-long names and paths in the file selector, a failed
// open that keeps the model, the title and the second status field, and the
// list of modes. Every test runs on each program built (names end in
// /athena, /motif).
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>

#include "e2e_driver.h"
#include "e2e_toolkit.h"
#include "scratch.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

const RGB kBlack{0, 0, 0};

enum {
  kMenuFile = 32000, kMenuOptions = 32005,
  kOpenAnim = 32101, kOpenModal = 102, kOpenUniversal = 103, kSaveConfig = 32103, kClose = 32109,
  kModes = 153,
  kZoomIn = 105, kMarkerBigger = 116, kStartStop = 107, kNext = 108, kSpeed = 148, kLoop = 151,
  kShowNodes = 112, kStatus = 152, kInfo = 154,
};

bool isDark(RGB p) { return p.r + p.g + p.b < 150; }

// The rightmost column holding a dark pixel, -1 when none.
int rightmostDark(const Shot& sh) {
  for (int x = sh.width() - 1; x >= 0; --x)
    for (int y = 0; y < sh.height(); ++y)
      if (isDark(sh.at(x, y))) return x;
  return -1;
}

class Feedback : public ::testing::TestWithParam<Program> {
 protected:
  void SetUp() override { copyModels(EXAMPLES_DIR, dir); }
  void TearDown() override {
    if (HasFailure() && s) printTail(*s);
    s.reset();
  }

  // The program traces its commands and its state (-vDebug 0x0422): what
  // did not happen is checked once later commands have run (sync).
  void start(const std::string& cwd = "", const std::vector<std::string>& more = {}) {
    std::vector<std::string> args{"-vDebug", "0x0422"};
    args.insert(args.end(), more.begin(), more.end());
    s = std::make_unique<Session>(GetParam().exe, args, cwd.empty() ? dir : cwd);
    ASSERT_NO_FATAL_FAILURE(awaitStart(*s, &canvas));
  }

  Rect control(int id) { return e2e::control(*s, id); }

  void save(const Shot& shot, const std::string& name) {
    shot.savePng(captureDir(GetParam()) + "/" + name + ".png");
  }

  void chooseMenu(int titleId, int entryId) { e2e::chooseMenu(*s, titleId, entryId); }

  // In an open file selector: types `name` in its field and presses OK.
  // `closedAt` receives the index of the selector's "closed" line.
  void typeFile(int from, const std::string& name, int* closedAt) { e2e::typeFile(*s, from, name, closedAt); }

  void openFile(int command, const std::string& name, int* closedAt) {
    int m = s->mark();
    chooseMenu(kMenuFile, command);
    typeFile(m, name, closedAt);
  }

  void acknowledge(int from, const std::string& text, int* closedAt = nullptr) {
    e2e::acknowledge(*s, from, text, closedAt);
  }

  std::string stringAfter(int id, int from) { return e2e::stringAfter(*s, id, from); }
  // The text the program last gave control id.
  std::string lastString(int id) { return e2e::lastString(*s, id); }
  int command(int id) { return e2e::command(*s, id); }
  bool sync() { return e2e::sync(*s, kLoop); }

  bool hasTitle(const std::string& title) { return e2e::hasTitle(*s, title); }

  // Waits until the second status field was last given `text`.
  bool waitInfo(const std::string& text) {
    for (int i = 0; i < 100; ++i) {
      if (lastString(kInfo) == text) return true;
      s->waitLine("never", 0, 50);
    }
    ADD_FAILURE() << "the second field reads \"" << lastString(kInfo) << "\", not \"" << text << "\"";
    return false;
  }
  // Saves the window once no dialog covers it: the status fields show text
  // and the window's bars look as at start.
  void saveWindowOnceSettled(const std::string& name) {
    Rect bars{0, canvas.y + canvas.h, 700, 550 - canvas.y - canvas.h};
    Rect info = control(kInfo);
    s->waitPixels(bars, [&](const Shot& sh) {
      Shot field = crop(sh, Rect{info.x, info.y - bars.y, info.w, info.h});
      return field.countWhere(Rect{0, 0, field.width(), field.height()}, isDark) > 20 &&
             sh.at(sh.width() - 3, 3) == kFace;
    }, 5000);
    save(s->capture(Rect{0, 0, 700, 550}), name);
  }
  bool showsAgain(const Shot& shot) { return e2e::showsAgain(*s, canvas, shot); }

  ovfiles::ScratchFolder scratch{"osv-feedback"};
  const std::string dir = scratch.path();
  std::unique_ptr<Session> s;
  Rect canvas;
  const Toolkit& tk = *GetParam().toolkit;
};

// --- The toolkits ---------------------------------------------------------------------

// A tooltip shown after a shorter one takes the size of its own text.
TEST_P(Feedback, TooltipShowsItsWholeTextAfterAShorterOne) {
  start();
  Rect shortOne = control(kZoomIn), longOne = control(kMarkerBigger);
  int m = s->mark();
  s->move(shortOne.cx(), shortOne.cy());
  int i = s->waitItem("tip", "", m, 5000);
  ASSERT_GE(i, 0) << "no tooltip over Zoom +";
  const Item first = s->item(i);
  EXPECT_EQ(first.text, "Zoom +");

  s->move(10, 300);  // off the bars, so that the tooltip goes
  m = s->mark();
  s->move(longOne.cx(), longOne.cy());
  i = s->waitItem("tip", "", m, 5000);
  ASSERT_GE(i, 0) << "no tooltip over Increase size of marker";
  const Item second = s->item(i);
  EXPECT_EQ(second.text, "Increase size of marker");
  // 23 characters against 6: the box is far wider, and the text ends
  // inside it, short of its right edge.
  EXPECT_GT(second.r.w, first.r.w * 5 / 2) << first.r.w << " then " << second.r.w;
  Shot tip;
  ASSERT_TRUE(s->waitPixels(second.r, [&](const Shot& sh) {
    tip = sh;
    return sh.countWhere(Rect{1, 1, sh.width() - 2, sh.height() - 2}, isDark) > 40;
  })) << "the tooltip has no text on screen";
  int right = rightmostDark(crop(tip, Rect{1, 1, tip.width() - 2, tip.height() - 2}));
  EXPECT_GT(right, tip.width() * 2 / 3) << "the text does not reach across the box";
  Shot window = s->capture(Rect{0, 0, 700, std::max(550, second.r.y + second.r.h + 10)});
  save(window, "tooltip-long");
  save(tip, "tooltip-long-box");
}

// After the animation stops at its last image, the Start/Stop button keeps
// its picture on every capture while the timer goes on ticking.
TEST_P(Feedback, StartStopKeepsItsFaceAfterTheLastImage) {
  start();
  int at = 0;
  ASSERT_NO_FATAL_FAILURE(openFile(kOpenAnim, "frame.vol", &at));
  EXPECT_EQ(stringAfter(kStatus, at), "Anim - Number of images=   2");
  EXPECT_EQ(stringAfter(kInfo, at), "image 0 / 2");
  Rect button = control(kStartStop);
  auto face = [](const Shot& sh) {
    int red = 0, green = 0;
    for (int y = 0; y < sh.height(); ++y)
      for (int x = 0; x < sh.width(); ++x) {
        RGB p = sh.at(x, y);
        red += p.r > 150 && p.g < 90 && p.b < 90;
        green += p.g > 120 && p.r < 90 && p.b < 90;
      }
    return red >= 4 && green >= 4;
  };
  ASSERT_TRUE(s->waitPixels(button, face, 5000)) << "no picture on Start/Stop";
  int m = s->mark();
  s->click(button);
  // Plays to image 2 and stops there by itself.
  ASSERT_GE(s->waitItem("string", std::to_string(kInfo), m), 0);
  ASSERT_TRUE(s->waitPixels(button, [&](const Shot& sh) { return tk.released(sh) && face(sh); }, 20000))
      << "the animation did not stop at its last image";
  EXPECT_TRUE(waitInfo("image 2 / 2"));
  int blank = 0;
  const int samples = 200;
  for (int k = 0; k < samples; ++k) blank += !face(s->capture(button));
  EXPECT_EQ(blank, 0) << blank << " of " << samples << " captures show Start/Stop without its picture";
  save(s->capture(Rect{0, 0, 700, 550}), "start-stop-after-the-end");
}

// Made tiny and large again, the window gives the status field back its width.
TEST_P(Feedback, StatusFieldRegainsItsWidthAfterAShrinkAndAGrow) {
  start();
  Rect field = control(kStatus);
  // The status bar paints on its own exposure, which may come after the
  // canvas's first frame: its text, once two captures agree.
  Shot before = s->capture(field);
  s->waitPixels(field, [&](const Shot& sh) {
    const bool same = differing(sh, before) == 0;
    before = sh;
    return same && rightmostDark(sh) > 90;
  }, 5000);
  int textEnd = rightmostDark(before);
  ASSERT_GT(textEnd, 90) << "\"No application yet\" is not shown whole at start";
  Window w = s->findWindow("Oscivista 1.3.1 - ");
  ASSERT_NE(w, 0u);
  XResizeWindow(s->dpy(), w, 100, 80);
  XSync(s->dpy(), False);
  Rect small{0, 0, 100, 80};
  s->waitPixels(Rect{0, 0, 200, 200}, [](const Shot& sh) { return sh.at(150, 150) != kFace && sh.at(150, 150) != kBlack; }, 3000);
  XResizeWindow(s->dpy(), w, 700, 550);
  XSync(s->dpy(), False);
  (void)small;
  Shot after;
  bool same = s->waitPixels(field, [&](const Shot& sh) {
    after = sh;
    return rightmostDark(sh) == textEnd && differing(sh, before) == 0;
  }, 8000);
  save(s->capture(Rect{0, 0, 700, 550}), "status-after-shrink-and-grow");
  EXPECT_TRUE(same) << "the status text ends at " << rightmostDark(after) << ", not " << textEnd;
}

// The first frame after a resize fills the new canvas, the model in it as a
// redraw at that size shows it: no band of the window's face beside it, no
// model cut at its old place. (Drawn into buffers of the old size, with the
// model stopped, that frame stayed on the screen until the next action.)
TEST_P(Feedback, TheFirstFrameAfterAResizeFillsTheNewCanvas) {
  ASSERT_NO_FATAL_FAILURE(start("", {"building.vol"}));
  ASSERT_TRUE(s->waitPixels(canvas, [](const Shot& sh) { return lit(sh) > sh.width() * sh.height() / 12; }))
      << "the building was not drawn";
  Window w = s->findWindow("Oscivista 1.3.1 - ");
  ASSERT_NE(w, 0u);
  ASSERT_NE(s->find("window"), nullptr);
  const Rect window = s->find("window")->r;
  struct Size {
    const char* name;
    int width, height;
  };
  const Size sizes[] = {{"smaller", 600, 470}, {"larger", 900, 720}, {"wide and low", 980, 500}};
  // Ticks 201 ms apart (speed 0): each frame stays on the screen long enough
  // to be looked at before the next tick could present another.
  Rect speed = control(kSpeed);
  dragSlider(*s, tk, speed, speed.x + speed.w - 8, speed.x - 60);
  ASSERT_TRUE(s->waitPixels(speed, [&](const Shot& sh) {
    Rect thumb = tk.thumb(sh);
    return thumb.w > 3 && thumb.x <= 3;
  }, 5000)) << "the speed did not go to 0";
  for (const Size& size : sizes) {
    SCOPED_TRACE(size.name);
    ASSERT_TRUE(sync()) << "the program did not settle";  // at the start size
    int from = s->lineMark();
    XResizeWindow(s->dpy(), w, (unsigned)size.width, (unsigned)size.height);
    XSync(s->dpy(), False);
    // The bars keep their height and follow the bottom edge: the canvas
    // takes all the change.
    const int dy = size.height - window.h;
    Rect now{canvas.x, canvas.y, size.width, canvas.h + dy};
    Shot first = frameAfter(*s, now, from, "the resize");
    const std::string name = std::to_string(size.width) + "x" + std::to_string(size.height);
    save(first, "first-frame-after-resize-to-" + name);
    save(s->capture(Rect{0, 0, size.width, size.height}), "window-after-resize-to-" + name);
    EXPECT_EQ(first.countWhere(Rect{0, 0, first.width(), first.height()}, [](RGB p) { return p == kFace; }), 0)
        << "the window's face shows in the canvas";
    // The same picture drawn again at this size: nodes off and on.
    int again = -1;
    for (int k = 0; k < 2; ++k) {
      Rect nodes = control(kShowNodes);
      nodes.y += dy;
      int before = s->lineMark();
      s->click(nodes);
      again = s->waitLine(commandLine(kShowNodes), before);
      ASSERT_GE(again, 0) << "Show nodes did not arrive";
    }
    Shot redrawn = frameAfter(*s, now, again, "the second Show nodes");
    EXPECT_EQ(differing(first, redrawn), 0) << "the first frame is not the picture of the new size";
    from = s->lineMark();
    XResizeWindow(s->dpy(), w, (unsigned)window.w, (unsigned)window.h);
    XSync(s->dpy(), False);
    ASSERT_GE(s->waitLine("vlayout frame ", from), 0) << "no frame after the window took its start size again";
    if (HasFailure()) break;
  }
}

// Dragged past its left end, the speed thumb sits at the left end (value 0).
TEST_P(Feedback, SpeedThumbSitsAtTheLeftEndWhenDraggedPastIt) {
  start();
  Rect speed = control(kSpeed);
  Rect start = tk.thumb(s->capture(speed));
  ASSERT_GT(start.x, speed.w / 2) << "the speed thumb does not start at its right end";
  int grab = grabX(*s, tk, speed, speed.x + start.x + start.w / 2);
  s->drag(grab, speed.cy(), speed.x - 60, speed.cy(), 12);
  Rect thumb;
  bool left = s->waitPixels(speed, [&](const Shot& sh) {
    thumb = tk.thumb(sh);
    return thumb.w > 3 && thumb.x <= 3;
  }, 5000);
  save(s->capture(speed), "speed-at-zero");
  EXPECT_TRUE(left) << "thumb at " << thumb.x << " (width " << thumb.w << ") of " << speed.w;
}

// A name longer than the system allows gets a notice that says so; the
// selector stays open for another try.
TEST_P(Feedback, TooLongANameInTheFileSelectorIsTold) {
  start();
  int m = s->mark();
  chooseMenu(kMenuFile, kOpenAnim);
  ASSERT_GE(s->waitItem("ready", "dialog", m), 0) << "no file selector";
  Rect field = s->find("item", "field")->r;
  s->move(field.cx(), field.cy());
  s->type(std::string(300, 'n') + ".vol");
  m = s->mark();
  s->click(s->find("item", "ok")->r);
  int d = s->waitItem("ready", "dialog", m);
  ASSERT_GE(d, 0) << "nothing said";
  ASSERT_EQ(s->find("dialog")->text, "Notice");
  EXPECT_EQ(s->find("item", "message")->text,
            "File name too long: 304 characters in one name, the system allows 255");
  save(s->capture(s->find("dialog")->r), "too-long-notice");
  m = s->mark();
  s->click(s->find("item", "ok")->r);
  ASSERT_GE(s->waitItem("closed", "Notice", m), 0);
  // Still in the selector: Cancel ends it, nothing opened.
  // The first "closed" line of the selector since the notice is Cancel's.
  s->click(s->find("item", "cancel")->r);
  int c = s->waitItem("closed", "File Select", m);
  ASSERT_GE(c, 0) << "Cancel did not close the selector";
  EXPECT_EQ(s->item(c).text.compare(0, 18, "File Select cancel"), 0) << "the selector closed before Cancel: "
                                                                     << s->item(c).text;
  EXPECT_EQ(lastString(kStatus), "");
}

// A folder `length` characters long below `root`, made of names the system
// allows (at most 250 characters each).
std::string deepFolder(const std::string& root, size_t length) {
  std::string path = root;
  while (path.size() < length) {
    size_t name = std::min<size_t>(250, length - path.size() - 1);
    path += "/" + std::string(name, 'd');
    fs::create_directory(path);
  }
  return path;
}

// The selector gives back a path the program can open, at most as long as
// the program allows (the system's limit here). A name typed in a folder
// below the current one, whose whole path is longer, comes back as a path
// from the current folder: the file the user chose is the one opened.
TEST_P(Feedback, TypedNameWhosePathIsTooLongComesBackFromTheCurrentFolder) {
  const size_t limit = PATH_MAX - 1;
  const std::string current = deepFolder(dir, limit - 10);
  const std::string chosen = "sub/building.vol";
  ASSERT_GT(current.size() + 1 + chosen.size(), limit);
  // The files are out of reach of whole paths: made from the folder itself.
  struct InFolder {
    explicit InFolder(const std::string& d) : back(fs::current_path()) { fs::current_path(d); }
    ~InFolder() { fs::current_path(back); }
    fs::path back;
  };
  {
    InFolder in(current);
    fs::create_directory("sub");
    for (const char* f : {"building.vol", "building.van", "building.cfg"}) fs::copy_file(dir + "/" + f, std::string("sub/") + f);
  }
  struct Remove {
    ~Remove() {
      InFolder in(folder);
      fs::remove_all("sub");
    }
    std::string folder;
  } remove{current};

  start(current);
  int m = s->mark();
  chooseMenu(kMenuFile, kOpenAnim);
  ASSERT_GE(s->waitItem("ready", "dialog", m), 0) << "no file selector";
  EXPECT_EQ(s->find("item", "folder")->text, current);
  Rect field = s->find("item", "field")->r;
  Rect ok = s->find("item", "ok")->r;
  s->move(field.cx(), field.cy());
  s->type("sub");
  m = s->mark();
  s->click(ok);
  ASSERT_GE(s->waitItem("ready", "list", m), 0) << "the selector did not show the folder typed";
  s->click(field);  // OK took the keyboard (Motif)
  s->type("building.vol");
  m = s->mark();
  s->click(ok);
  int closed = s->waitItem("closed", "File Select", m);
  ASSERT_GE(closed, 0) << "the selector did not close";
  EXPECT_EQ(s->item(closed).text, "File Select ok 0 " + chosen);
  EXPECT_EQ(stringAfter(kStatus, closed), "Anim - Number of images= 250") << "not the file chosen";
  expectNoDialog(*s, closed, kLoop);
  s.reset();
}

// --- Workflows ---------------------------------------------------------------------------

// A typing mistake in the selector leaves the open model on screen, named in
// the title, with its status; the second field follows the images.
TEST_P(Feedback, AFailedOpenKeepsTheModelOnScreen) {
  start();
  int at = 0;
  ASSERT_NO_FATAL_FAILURE(openFile(kOpenAnim, "building.vol", &at));
  EXPECT_EQ(stringAfter(kStatus, at), "Anim - Number of images= 250");
  EXPECT_TRUE(hasTitle("Oscivista 1.3.1 - building.vol")) << "the title does not name the model";
  int nextAt = command(kNext);
  ASSERT_GE(s->waitString(kInfo, at), 0);
  Shot shown = frameAfter(*s, canvas, nextAt, "Next Frame");

  // The second field during the animation.
  s->click(control(kLoop));
  int m = s->mark();
  s->click(control(kStartStop));
  int i = -1;
  for (int k = 0; k < 50 && (i = s->waitString(kInfo, m)) >= 0; ++k) m = i + 1;
  EXPECT_EQ(s->item(i >= 0 ? i : m - 1).text.compare(0, 6, "image "), 0);
  saveWindowOnceSettled("second-field-animation");
  Rect info = control(kInfo);
  save(s->capture(Rect{0, info.y - 4, 700, info.h + 8}), "status-bar-animation");
  // Stopped: the picture of the image reached, presented by the clock tick
  // that reached it, before the stop.
  int stopAt = command(kStartStop);
  stateAfter(*s, stopAt, [](const State& st) { return !st.playing; }, "the animation stopped");
  ASSERT_TRUE(s->waitPixels(control(kStartStop), [&](const Shot& sh) { return tk.released(sh); }));
  shown = s->capture(canvas);
  const std::string status = lastString(kStatus);

  m = s->mark();
  ASSERT_NO_FATAL_FAILURE(openFile(kOpenAnim, "buidling.vol", &at));
  ASSERT_NO_FATAL_FAILURE(acknowledge(at, "Image (vol) file not found or corrupted"));
  EXPECT_TRUE(showsAgain(shown)) << "the picture changed";
  EXPECT_EQ(lastString(kStatus), status);
  EXPECT_TRUE(hasTitle("Oscivista 1.3.1 - building.vol"));

  // A universal geometry file that is not there: told at once, no second selection.
  ASSERT_NO_FATAL_FAILURE(openFile(kOpenUniversal, "towr.unv", &at));
  ASSERT_NO_FATAL_FAILURE(acknowledge(at, "Cannot open geometry file", &at));
  expectNoDialog(*s, at, kLoop);  // nothing more was asked
  EXPECT_TRUE(showsAgain(shown)) << "the picture changed";

  // Save Config says where the view went; Close empties both fields.
  m = s->mark();
  chooseMenu(kMenuFile, kSaveConfig);
  EXPECT_EQ(stringAfter(kInfo, m), "saved to building.cfg");
  m = s->mark();
  chooseMenu(kMenuFile, kClose);
  EXPECT_EQ(stringAfter(kStatus, m), "No application yet");
  EXPECT_TRUE(hasTitle("Oscivista 1.3.1 - (")) << "the default title did not come back";
}

// Options / Modes... lists the modes of the open modal model; arrows and
// Return choose one, a double click another; each is loaded as Load mode would.
TEST_P(Feedback, ModesDialogListsTheModesAndLoadsTheOneChosen) {
  start();
  int at = 0;
  ASSERT_NO_FATAL_FAILURE(openFile(kOpenModal, "building.vol", &at));
  EXPECT_EQ(stringAfter(kStatus, at), modalText(0.92f, 0.02f));
  EXPECT_EQ(stringAfter(kInfo, at), "mode 1 / 6");

  int m = s->mark();
  chooseMenu(kMenuOptions, kModes);
  int d = s->waitItem("ready", "dialog", m);
  ASSERT_GE(d, 0) << "no list of modes";
  EXPECT_EQ(s->find("dialog")->text, "Modes");
  std::vector<Item> rows;
  for (int k = m; k < s->mark(); ++k)
    if (s->item(k).kind == "row") rows.push_back(s->item(k));
  ASSERT_EQ(rows.size(), 6u);
  EXPECT_NE(rows[0].text.find("0.9200 Hz"), std::string::npos) << rows[0].text;
  EXPECT_NE(rows[2].text.find("1.6100 Hz"), std::string::npos) << rows[2].text;
  EXPECT_NE(rows[0].text.find("real"), std::string::npos);
  Rect dialog = s->find("dialog")->r;
  Rect list = s->find("item", "list")->r;
  EXPECT_TRUE(s->waitPixels(list, [](const Shot& sh) {
    return sh.countWhere(Rect{0, 0, sh.width(), sh.height()}, isDark) > 200;
  })) << "the list shows no text";
  save(s->capture(dialog), "modes-dialog");
  // Keyboard: two down from mode 1, Return.
  s->move(list.cx(), list.cy());
  s->key("Down");
  s->key("Down");
  m = s->mark();
  s->key("Return");
  int c = s->waitItem("closed", "List", m);
  ASSERT_GE(c, 0) << "Return did not close the list";
  EXPECT_EQ(s->item(c).text, "List ok 2");
  EXPECT_EQ(stringAfter(kStatus, c), modalText(1.61f, 0.025f));
  EXPECT_EQ(stringAfter(kInfo, c), "mode 3 / 6");
  saveWindowOnceSettled("second-field-mode");

  // Mouse: a double click on the second line.
  m = s->mark();
  chooseMenu(kMenuOptions, kModes);
  ASSERT_GE(s->waitItem("ready", "dialog", m), 0);
  rows.clear();
  for (int k = m; k < s->mark(); ++k)
    if (s->item(k).kind == "row") rows.push_back(s->item(k));
  ASSERT_EQ(rows.size(), 6u);
  Rect row = rows[1].r;
  s->move(row.cx(), row.cy());
  m = s->mark();
  s->click(row.cx(), row.cy());
  s->click(row.cx(), row.cy());
  c = s->waitItem("closed", "List", m);
  ASSERT_GE(c, 0) << "a double click did not close the list";
  EXPECT_EQ(s->item(c).text, "List ok 1");
  EXPECT_EQ(stringAfter(kInfo, c), "mode 2 / 6");

  // Escape leaves everything as it was.
  m = s->mark();
  chooseMenu(kMenuOptions, kModes);
  ASSERT_GE(s->waitItem("ready", "dialog", m), 0);
  s->move(list.cx(), list.cy());
  m = s->mark();
  s->key("Escape");
  c = s->waitItem("closed", "List", m);
  ASSERT_GE(c, 0) << "Escape did not close the list";
  EXPECT_EQ(s->item(c).text, "List cancel -1");
  EXPECT_TRUE(sync()) << "the program did not come back to its window";
  EXPECT_EQ(s->waitString(kInfo, c, 0), -1) << "a mode was loaded: " << lastString(kInfo);
}

INSTANTIATE_TEST_SUITE_P(Programs, Feedback, ::testing::ValuesIn(programs()), ProgramName());

}  // namespace
