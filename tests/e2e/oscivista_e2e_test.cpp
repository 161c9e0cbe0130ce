// End-to-end tests of the programs oscivista (Athena) and oscivista-motif
// (Motif), each under Xvfb and driven only by real X input: start-up look,
// tooltips, toggles, view commands, the colour dialog, the file selector,
// notice and reply boxes, and both ways of ending the program. Every test runs
// on each program built (names end in /athena, /motif).
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "e2e_driver.h"
#include "e2e_toolkit.h"
#include "scratch.h"

using namespace e2e;

namespace {

const RGB kBlack{0, 0, 0};
bool isFace(RGB p) { return p == kFace; }
bool isDark(RGB p) { return p.r + p.g + p.b < 150; }

class OscivistaE2E : public ::testing::TestWithParam<Program> {
 protected:
  void TearDown() override {
    if (HasFailure() && s) printTail(*s);
  }

  void start(std::vector<std::string> args = {}, const std::string& cwd = "") {
    s = std::make_unique<Session>(GetParam().exe, args, cwd);
    ASSERT_TRUE(s->ok()) << "could not start Xvfb or the program";
    ASSERT_GE(s->waitItem("ready", "window"), 0) << "the window never reported its layout";
    const Item* c = s->find("canvas");
    ASSERT_NE(c, nullptr);
    canvas = c->r;
    // The first frame: the marker in colour on black.
    ASSERT_TRUE(s->waitPixels(canvas, [](const Shot& sh) {
      return sh.countWhere(Rect{0, 0, sh.width(), sh.height()}, [](RGB p) { return p.r > 150 || p.b > 150; }) > 50;
    })) << "the marker was never drawn";
  }

  Rect control(int id) { return e2e::control(*s, id); }

  void save(const Shot& shot, const std::string& name) {
    shot.savePng(captureDir(GetParam()) + "/" + name + ".png");
  }
  // A capture of r once its drawing has settled (two captures agree).
  Shot settled(const Rect& r) {
    Shot last = s->capture(r);
    s->waitPixels(r, [&](const Shot& sh) {
      bool same = sh.width() == last.width();
      for (int y = 0; same && y < sh.height(); ++y)
        for (int x = 0; same && x < sh.width(); ++x) same = sh.at(x, y) == last.at(x, y);
      last = sh;
      return same && sh.countWhere(Rect{0, 0, sh.width(), sh.height()}, isDark) > 20;
    }, 3000);
    return last;
  }
  void save(const Rect& r, const std::string& name) { save(settled(r), name); }

  // Opens a menu by clicking its title and chooses an entry with a second click.
  void chooseMenu(int titleId, int entryId) { e2e::chooseMenu(*s, titleId, entryId); }

  // The toggle `id` shows released on screen.
  bool released(int id) { return tk.released(s->capture(control(id))); }
  bool waitReleased(int id, bool want) {
    Rect r = control(id);
    return s->waitPixels(r, [&](const Shot& sh) { return tk.released(sh) == want; });
  }

  const Toolkit& tk = *GetParam().toolkit;
  std::unique_ptr<Session> s;
  Rect canvas;
};

TEST_P(OscivistaE2E, StartsWithTheDeclaredWindow) {
  start();
  const Item* w = s->find("window");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->r.w, 700);
  EXPECT_EQ(w->r.h, 550);
  EXPECT_EQ(w->text.compare(0, 18, "Oscivista 1.3.1 - "), 0) << w->text;
  Window xw = s->findWindow("Oscivista 1.3.1 - ");
  ASSERT_NE(xw, 0u) << "no top-level window carries the default title";
  XWindowAttributes attrs;
  XGetWindowAttributes(s->dpy(), xw, &attrs);
  EXPECT_EQ(attrs.width, 700);
  EXPECT_EQ(attrs.height, 550);

  // Panes top to bottom: menu bar, canvas, three bars, status bar.
  const Item* file = s->find("menu", "32000");
  const Item* options = s->find("menu", "32005");
  ASSERT_TRUE(file && options);
  EXPECT_EQ(file->text, "File");
  EXPECT_EQ(options->text, "Options");
  EXPECT_LT(file->r.y + file->r.h, canvas.y + 2);
  EXPECT_EQ(canvas.w, 700);
  Rect zoom = control(105), start = control(104), speed = control(148), status = control(152);
  EXPECT_LT(canvas.y + canvas.h, zoom.y);
  EXPECT_LT(zoom.y, start.y);
  EXPECT_LT(start.y, speed.y);
  EXPECT_LT(speed.y, status.y);
  EXPECT_EQ(status.w, 500);
  EXPECT_EQ(speed.w, 110);
  EXPECT_EQ(control(150).w, 110);
  EXPECT_LE(status.y + status.h, 550);

  Shot shot = settled(w->r);
  save(shot, "startup");
  // The marker on black: the canvas is black but for the marker's lines.
  Rect local{canvas.x - w->r.x, canvas.y - w->r.y, canvas.w, canvas.h};
  int black = shot.countWhere(local, [](RGB p) { return p == kBlack; });
  EXPECT_GT(black, canvas.w * canvas.h * 9 / 10);
  EXPECT_GT(shot.countWhere(local, [](RGB p) { return p.r > 150 && p.g < 80; }), 20) << "no red axis";
  EXPECT_GT(shot.countWhere(local, [](RGB p) { return p.b > 150 && p.g < 80; }), 20) << "no blue axis";

  // All 34 icons are shown, each with colours of its own on the button face.
  int icons = 0;
  for (const Item& c : s->all("control")) {
    if (c.keys[1] != "12" && c.keys[1] != "25") continue;
    ++icons;
    const int in = tk.buttonInset;
    Rect r{c.r.x - w->r.x + in, c.r.y - w->r.y + in, c.r.w - 2 * in, c.r.h - 2 * in};
    RGB face = shot.at(r.x, r.y);
    EXPECT_GT(shot.countNot(r, face), 8) << "icon " << c.keys[0] << " shows nothing";
  }
  EXPECT_EQ(icons, 34);
  // Text is drawn in the menu titles, the LOOP toggle and the status field.
  for (Rect r : {file->r, options->r, control(151), status}) {
    Rect l{r.x - w->r.x + 2, r.y - w->r.y + 2, r.w - 4, r.h - 4};
    EXPECT_GT(shot.countWhere(l, isDark), 10);
  }
  EXPECT_EQ(s->find("control", "151")->text, "LOOP");
  EXPECT_EQ(s->find("control", "152")->text, "No application yet");
  // Initial toggles: Show nodes and MDI released, marker, edges and sides pressed.
  auto releasedIn = [&](int id) {
    Rect r = control(id);
    return tk.released(crop(shot, Rect{r.x - w->r.x, r.y - w->r.y, r.w, r.h}));
  };
  EXPECT_TRUE(releasedIn(112));
  EXPECT_TRUE(releasedIn(143));
  for (int id : {115, 113, 114}) EXPECT_FALSE(releasedIn(id)) << id;
}

TEST_P(OscivistaE2E, TooltipAppearsOverZoomPlus) {
  start();
  Rect zoom = control(105);
  int m = s->mark();
  s->move(zoom.cx(), zoom.cy());
  int i = s->waitItem("tip", "", m, 5000);
  ASSERT_GE(i, 0) << "no tooltip";
  const Item tip = s->item(i);
  EXPECT_EQ(tip.text, "Zoom +");
  EXPECT_GT(tip.r.y, zoom.y);
  ASSERT_TRUE(s->waitPixels(tip.r, [](const Shot& sh) {
    return sh.countWhere(Rect{1, 1, sh.width() - 2, sh.height() - 2}, isDark) > 10;
  })) << "the tooltip has no text on screen";
  save(Rect{0, 0, 700, 550}, "tooltip");
}

TEST_P(OscivistaE2E, ShowNodesStaysPressedAndEdgesRelease) {
  start();
  ASSERT_TRUE(released(112));
  ASSERT_FALSE(released(113));
  s->click(control(112));
  ASSERT_TRUE(waitReleased(112, false)) << "Show nodes did not stay pressed";
  s->move(10, 200);  // away from the button: it stays pressed
  EXPECT_FALSE(released(112));
  s->click(control(113));
  EXPECT_TRUE(waitReleased(113, true)) << "Show edges was not released";
}

TEST_P(OscivistaE2E, ZoomPlusChangesThePicture) {
  start();
  auto lit = [](const Shot& sh) {
    return sh.countWhere(Rect{0, 0, sh.width(), sh.height()}, [](RGB p) { return p != kBlack; });
  };
  Shot before = s->capture(canvas);
  int litBefore = lit(before);
  auto changed = [&](const Shot& sh) {
    int diff = 0;
    for (int y = 0; y < sh.height(); ++y)
      for (int x = 0; x < sh.width(); ++x) diff += sh.at(x, y) != before.at(x, y);
    return diff > 30;
  };
  s->click(control(105));
  ASSERT_TRUE(s->waitPixels(canvas, changed)) << "Zoom + did not change the picture";
  // Zooming in makes the marker longer on screen.
  EXPECT_TRUE(s->waitPixels(canvas, [&](const Shot& sh) { return lit(sh) > litBefore; }));
  save(Rect{0, 0, 700, 550}, "zoomed");
}

TEST_P(OscivistaE2E, SpeedSliderFollowsADragWithButton1) {
  start({"-vDebug", "0x0402"});
  Rect speed = control(148);
  int from = (int)s->lines().size();
  int grab = grabX(*s, tk, speed, speed.x + speed.w - 6);
  s->move(grab, speed.cy());
  s->press(1);
  // Each step of the drag is awaited until its command arrives (a busy
  // program would otherwise see the steps merged into fewer moves).
  int sent = 0, at = from;
  for (int x = grab - 4; x >= speed.x + speed.w / 2; x -= 8) {
    s->move(x, speed.cy());
    int c = s->waitLine("myCmdWindow:WindowCommand(148)", at, 5000);
    if (c >= 0) ++sent, at = c + 1;
  }
  s->release(1);
  ASSERT_GT(sent, 0) << "the drag sent nothing";
  EXPECT_GE(sent, 3) << "the slider did not follow the drag";
  // The thumb now sits near the middle of the slider.
  Shot sh = s->capture(speed);
  save(sh, "speed-slider");
  Rect thumb = tk.thumb(sh);
  EXPECT_GT(thumb.w, 3);
  EXPECT_LE(thumb.x + thumb.w, sh.width() * 3 / 4) << "thumb at " << thumb.x << " width " << thumb.w;
}

TEST_P(OscivistaE2E, CanvasTakesTheRoomWhenTheWindowGrows) {
  start();
  Window w = s->findWindow("Oscivista 1.3.1 - ");
  ASSERT_NE(w, 0u);
  Rect below{0, 600, 700, 50};
  ASSERT_EQ(s->capture(below).countWhere(Rect{0, 0, 700, 50}, isFace), 0);
  XResizeWindow(s->dpy(), w, 800, 650);
  XSync(s->dpy(), False);
  // The bars move down with the bottom edge; the canvas fills what is above.
  EXPECT_TRUE(s->waitPixels(below, [](const Shot& sh) {
    return sh.countWhere(Rect{0, 0, sh.width(), sh.height()}, isFace) > 5000;
  })) << "the status bar did not follow the bottom edge";
  Rect canvasNow{20, 300, 760, 100};
  EXPECT_TRUE(s->waitPixels(canvasNow, [](const Shot& sh) {
    return sh.countWhere(Rect{0, 0, sh.width(), sh.height()}, [](RGB p) { return p == kBlack; }) >
           sh.width() * sh.height() * 9 / 10;
  })) << "the canvas did not grow";
  save(Rect{0, 0, 800, 650}, "resized");
}

TEST_P(OscivistaE2E, ColourDialogStepsToWhite) {
  start();
  chooseMenu(32005, 144);
  int d = s->waitItem("ready", "dialog");
  ASSERT_GE(d, 0) << "the colour dialog did not open";
  const Item* spinText = s->find("control", "0");
  const Item* up = s->find("spinup", "0");
  const Item* down = s->find("spindown", "0");
  const Item* ok = s->find("control", "32152");
  ASSERT_TRUE(spinText && up && down && ok);
  EXPECT_EQ(spinText->text, "Black");
  s->click(down->r);  // already at "Black": stays there
  for (int i = 0; i < 18; ++i) s->click(up->r);  // past "White": stops there
  Rect textRect = spinText->r;
  save(Rect{0, 0, 700, 550}, "colour-dialog");
  int m = s->mark();
  s->click(ok->r);
  int closed = s->waitItem("closed", "dialog", m);
  ASSERT_GE(closed, 0);
  EXPECT_EQ(s->item(closed).text, "dialog 32152");
  (void)textRect;
  // The next redraw (Zoom + redraws at once) clears to white.
  s->click(control(105));
  Rect corner{canvas.x + 5, canvas.y + 5, 20, 20};
  EXPECT_TRUE(s->waitPixels(corner, [](const Shot& sh) { return sh.at(0, 0) == (RGB{255, 255, 255}); }))
      << "the background did not turn white";
  save(Rect{0, 0, 700, 550}, "white-background");
}

TEST_P(OscivistaE2E, ModalDialogBlocksTheWindowWhileTicksGoOn) {
  start({"-vDebug", "0x0402"});
  chooseMenu(32005, 144);
  ASSERT_GE(s->waitItem("ready", "dialog"), 0);
  int from = (int)s->lines().size();
  // Ticks keep arriving while the dialog is up (an idle timer waits for the
  // next event of the window system, and each click is one)...
  s->click(control(112));
  int tick = s->waitLine("myCmdWindow:WindowCommand(146)", from, 5000);
  ASSERT_GE(tick, 0) << "no timer tick during the modal dialog";
  s->click(control(112));
  EXPECT_GE(s->waitLine("myCmdWindow:WindowCommand(146)", tick + 1, 5000), 0);
  // ...but the window took no input.
  for (size_t i = (size_t)from; i < s->lines().size(); ++i)
    EXPECT_NE(s->lines()[i], "myCmdWindow:WindowCommand(112)");
  EXPECT_TRUE(released(112));
  int m = s->mark();
  s->key("Escape");
  int c = s->waitItem("closed", "dialog", m);
  ASSERT_GE(c, 0);
  EXPECT_EQ(s->item(c).text, "dialog 32150");
}

TEST_P(OscivistaE2E, ArrowKeysStepTheColourListInItsDialog) {
  start({"-vDebug", "0x0402"});
  chooseMenu(32005, 144);
  ASSERT_GE(s->waitItem("ready", "dialog"), 0);
  int from = (int)s->lines().size();
  for (const char* k : {"Up", "Right", "Up", "Down", "Left"}) s->key(k);
  int m = s->mark();
  s->key("Return");
  ASSERT_GE(s->waitItem("closed", "dialog", m), 0);
  // Up and Right step forward, Down and Left back, one entry per key.
  std::vector<std::string> steps;
  const std::string prefix = "myModalDialog::DialogCommand(id:0, ";
  for (size_t i = (size_t)from; i < s->lines().size(); ++i)
    if (s->lines()[i].compare(0, prefix.size(), prefix) == 0) steps.push_back(s->lines()[i].substr(prefix.size()));
  EXPECT_EQ(steps, (std::vector<std::string>{"val:1)", "val:2)", "val:3)", "val:2)", "val:1)"}));
}

// The window manager closes the colour dialog itself, each time it is shown:
// one close is one Cancel, however often the dialog was shown before.
TEST_P(OscivistaE2E, ClosingTheColourDialogThroughTheWindowManagerCancelsOnce) {
  start({"-vDebug", "0x0402"});
  const int rounds = 3;
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE(round);
    int m = s->mark();
    chooseMenu(32005, 144);
    int d = s->waitItem("dialog", "", m);
    ASSERT_GE(d, 0) << "the colour dialog did not open";
    ASSERT_GE(s->waitItem("ready", "dialog", d), 0);
    Window dw = s->topLevelAt(s->item(d).r);
    ASSERT_NE(dw, 0u);
    m = s->mark();
    s->sendDeleteWindow(dw);
    int c = s->waitItem("closed", "dialog", m);
    ASSERT_GE(c, 0) << "the dialog did not close";
    EXPECT_EQ(s->item(c).text, "dialog 32150");
  }
  chooseMenu(32000, 32108);
  EXPECT_EQ(s->waitExit(), 0);
  int cancels = 0;
  for (const std::string& l : s->lines())
    if (l.compare(0, 42, "myModalDialog::DialogCommand(id:32150, val") == 0) ++cancels;
  EXPECT_EQ(cancels, rounds);
}

// The window manager closes the main window while a modal dialog (one built
// from a table, or the file selector) waits for an answer.
TEST_P(OscivistaE2E, ClosingTheWindowDuringAModalDialogEndsWithStatus0) {
  const struct {
    int menu, entry;
  } dialogs[] = {{32005, 144}, {32000, 32101}};
  for (const auto& d : dialogs) {
    SCOPED_TRACE(d.entry);
    start();
    // Found first: the colour dialog carries the window's title too.
    Window w = s->findWindow("Oscivista 1.3.1 - ");
    ASSERT_NE(w, 0u);
    chooseMenu(d.menu, d.entry);
    ASSERT_GE(s->waitItem("ready", "dialog"), 0);
    s->sendDeleteWindow(w);
    EXPECT_EQ(s->waitExit(), 0);
  }
}

TEST_P(OscivistaE2E, ExitFromTheFileMenuByKeyboardEndsWithStatus0) {
  start();
  s->move(canvas.cx(), canvas.cy());
  int m = s->mark();
  s->key("f", "Alt_L");
  ASSERT_GE(s->waitItem("ready", "menu", m), 0) << "Alt+F did not open the File menu";
  const Item* print = s->find("entry", "32105");
  ASSERT_NE(print, nullptr);
  save(s->find("popup")->r, "file-menu");
  s->key("x");
  EXPECT_EQ(s->waitExit(), 0);
}

TEST_P(OscivistaE2E, ExitFromTheFileMenuByMouseEndsWithStatus0) {
  start();
  chooseMenu(32000, 32108);
  EXPECT_EQ(s->waitExit(), 0);
}

TEST_P(OscivistaE2E, PrintIsGreyedAndInert) {
  start({"-vDebug", "0x0402"});  // commands traced: sync() below
  const Item* title = s->find("menu", "32000");
  s->click(title->r);
  ASSERT_GE(s->waitItem("ready", "menu"), 0);
  const Item* print = s->find("entry", "32105");
  const Item* exit = s->find("entry", "32108");
  ASSERT_TRUE(print && exit);
  Rect all{0, 0, print->r.w, print->r.h};
  // Greyed: no fully dark text pixels, where Exit has some.
  ASSERT_TRUE(s->waitPixels(exit->r, [&](const Shot& sh) {
    return sh.countWhere(all, [](RGB p) { return p == kBlack; }) > 10;
  })) << "the menu was not drawn";
  Shot shot = s->capture(print->r), shotExit = s->capture(exit->r);
  save(shot, "print-entry");
  save(shotExit, "exit-entry");
  EXPECT_TRUE(tk.greyedText(shot)) << "Print is not shown greyed";
  EXPECT_TRUE(tk.plainText(shotExit)) << "Exit is not shown plain";
  int m = s->mark();
  s->move(print->r.cx(), print->r.cy());
  s->click(print->r);
  s->click(10, 300);  // closes the menu if it is still open
  // Commands sent after Print have run: Print's effect, if any, came first.
  EXPECT_TRUE(sync(*s)) << "the program did not come back to its window after Print";
  EXPECT_EQ(s->waitExit(0), -1) << "choosing Print ended the program";
  EXPECT_EQ(s->waitItem("ready", "dialog", m, 0), -1) << "Print opened something";
}

TEST_P(OscivistaE2E, ClosingThroughTheWindowManagerEndsWithStatus0) {
  start();
  Window w = s->findWindow("Oscivista 1.3.1 - ");
  ASSERT_NE(w, 0u);
  s->sendDeleteWindow(w);
  EXPECT_EQ(s->waitExit(), 0);
}

class OscivistaE2ENoGL : public ::testing::TestWithParam<Program> {};

TEST_P(OscivistaE2ENoGL, ScreenWithoutAGLVisualIsReportedAndTheProgramRuns) {
  Session s(GetParam().exe, {"-vDebug", "0x0402"}, "", "1024x768x8");  // 8-bit: no RGBA visual
  ASSERT_TRUE(s.ok());
  ASSERT_GE(s.waitItem("ready", "window"), 0);
  EXPECT_GE(s.waitLine("Can't create Visual for GL.", 0, 2000), 0);
  // It goes on taking commands.
  EXPECT_TRUE(sync(s)) << "the program does not answer its buttons";
  EXPECT_EQ(s.waitExit(0), -1) << "the program stopped";
  Window w = s.findWindow("Oscivista 1.3.1 - ");
  ASSERT_NE(w, 0u);
  s.sendDeleteWindow(w);
  EXPECT_EQ(s.waitExit(), 0);
}

// Models and other files in `tree`, for the file selector; its path.
std::string makeTree(const ovfiles::ScratchFolder& tree) {
  const std::string root = tree.path();
  mkdir((root + "/models").c_str(), 0755);
  mkdir((root + "/models/older").c_str(), 0755);
  std::ofstream(root + "/models/beam.vol") << "not a model\n";
  std::ofstream(root + "/models/notes.txt") << "x\n";
  std::ofstream(root + "/top.vol") << "x\n";
  return root;
}

TEST_P(OscivistaE2E, FileSelectorListsFoldersFirstAndFilters) {
  ovfiles::ScratchFolder tree("osv-e2e");
  std::string root = makeTree(tree);
  start({}, root);
  chooseMenu(32000, 32101);
  ASSERT_GE(s->waitItem("ready", "dialog"), 0);
  const Item* dlg = s->find("dialog");
  EXPECT_EQ(dlg->text, "File Select");
  EXPECT_EQ(s->find("item", "filter")->text, "*.vol");
  EXPECT_EQ(s->find("item", "folder")->text, root);
  std::vector<std::string> rows;
  for (const Item& r : s->all("row")) rows.push_back(r.text);
  EXPECT_EQ(rows, (std::vector<std::string>{"../", "models/", "top.vol"}));
  save(dlg->r, "file-select");

  // Double-click a folder: its listing, folders first, filtered on *.vol.
  bool found = false;
  Rect mr;
  for (const Item& r : s->all("row"))
    if (r.text == "models/") mr = r.r, found = true;
  ASSERT_TRUE(found);
  int m = s->mark();
  s->click(mr.cx(), mr.cy());
  s->click(mr.cx(), mr.cy());
  ASSERT_GE(s->waitItem("ready", "list", m), 0) << "double-click did not enter the folder";
  rows.clear();
  for (size_t i = (size_t)m; i < (size_t)s->mark(); ++i)
    if (s->item((int)i).kind == "row") rows.push_back(s->item((int)i).text);
  EXPECT_EQ(rows, (std::vector<std::string>{"../", "older/", "beam.vol"}));

  // The way up, then Cancel: nothing is opened.
  m = s->mark();
  const Item* up = s->find("item", "up");
  ASSERT_NE(up, nullptr);
  Rect upRect = up->r;
  for (int i = 0; i < tk.upClicks; ++i) s->click(upRect);
  ASSERT_GE(s->waitItem("ready", "list", m), 0);
  rows.clear();
  for (size_t i = (size_t)m; i < (size_t)s->mark(); ++i)
    if (s->item((int)i).kind == "row") rows.push_back(s->item((int)i).text);
  EXPECT_EQ(rows, (std::vector<std::string>{"../", "models/", "top.vol"}));
  m = s->mark();
  s->click(s->find("item", "cancel")->r);
  int c = s->waitItem("closed", "File Select", m);
  ASSERT_GE(c, 0);
  EXPECT_EQ(s->item(c).text.compare(0, 18, "File Select cancel"), 0) << s->item(c).text;
}

TEST_P(OscivistaE2E, FileSelectorTakesATypedPathAndTheNoticeReportsIt) {
  ovfiles::ScratchFolder tree("osv-e2e");
  std::string root = makeTree(tree);
  start({}, root);
  chooseMenu(32000, 32101);
  ASSERT_GE(s->waitItem("ready", "dialog"), 0);
  Rect field = s->find("item", "field")->r;
  s->move(field.cx(), field.cy());
  // Longer than 99 characters: the selector takes the whole path.
  std::string typed = "/no/such/folder/" + std::string(100, 'a') + ".vol";
  int m = s->mark();
  s->type(typed);
  s->key("Return");
  int c = s->waitItem("closed", "File Select", m);
  ASSERT_GE(c, 0);
  EXPECT_EQ(s->item(c).text, "File Select ok 0 " + typed);

  // The reader cannot open it: a notice, titled "Notice", one OK.
  int n = s->waitItem("ready", "dialog", c);
  ASSERT_GE(n, 0) << "no notice";
  const Item* dlg = s->find("dialog");
  EXPECT_EQ(dlg->text, "Notice");
  EXPECT_EQ(s->find("item", "message")->text, "Image (vol) file not found or corrupted");
  save(dlg->r, "notice");
  m = s->mark();
  s->key("Return");
  ASSERT_GE(s->waitItem("closed", "Notice", m), 0) << "Return did not close the notice";
}

// "Load mode..." asks only with modes open: the frame's, from the command line.
const std::string kFrameModes = std::string(EXAMPLES_DIR) + "/frame.vol";

TEST_P(OscivistaE2E, ReplyBoxKeepsNineCharacters) {
  start({kFrameModes, "--modes"});
  chooseMenu(32005, 145);
  ASSERT_GE(s->waitItem("ready", "dialog"), 0);
  const Item* dlg = s->find("dialog");
  EXPECT_EQ(dlg->text, "Reply");
  EXPECT_EQ(s->find("item", "prompt")->text, "Enter mode number");
  Rect field = s->find("item", "field")->r;
  s->move(field.cx(), field.cy());
  s->type("123456789012");
  save(dlg->r, "reply");
  int m = s->mark();
  s->key("Return");
  int c = s->waitItem("closed", "Reply", m);
  ASSERT_GE(c, 0);
  EXPECT_EQ(s->item(c).text, "Reply ok 123456789");
}

TEST_P(OscivistaE2E, ReplyBoxCancelLeavesNothing) {
  start({"-vDebug", "0x0402", kFrameModes, "--modes"});  // commands traced: expectNoDialog() below
  chooseMenu(32005, 145);
  ASSERT_GE(s->waitItem("ready", "dialog"), 0);
  int m = s->mark();
  s->click(s->find("item", "cancel")->r);
  int c = s->waitItem("closed", "Reply", m);
  ASSERT_GE(c, 0);
  EXPECT_EQ(s->item(c).text.compare(0, 12, "Reply cancel"), 0);
  expectNoDialog(*s, c);  // a cancelled reply leads to no dialog
}

INSTANTIATE_TEST_SUITE_P(Programs, OscivistaE2E, ::testing::ValuesIn(programs()), ProgramName());
INSTANTIATE_TEST_SUITE_P(Programs, OscivistaE2ENoGL, ::testing::ValuesIn(programs()), ProgramName());

}  // namespace
