// X resources given back: the server's count of a program's resources (the
// X-Resource extension: pixmaps, colormaps, GCs, windows, ...) is the same
// after windows and dialogs were opened and closed again as before. On each
// Xt backend: a probe program that opens and closes a window with icon
// buttons, icon toggles, a spinner and a GL canvas; and the real program
// opening and cancelling its colour dialog (a spinner with arrow buttons).
#include <gtest/gtest.h>
// After gtest: Xlib's macros (None, Bool) would clash with its names.
#include <X11/Xlib.h>
#include <X11/extensions/XRes.h>
#include <sys/types.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "e2e_driver.h"
#include "e2e_toolkit.h"

using namespace e2e;

namespace {

using Counts = std::map<std::string, int>;

int count(const Counts& c, const std::string& type) {
  auto it = c.find(type);
  return it == c.end() ? 0 : it->second;
}

std::string show(const Counts& c) {
  std::ostringstream os;
  for (const auto& kv : c) os << kv.first << "=" << kv.second << " ";
  return os.str();
}

// The resources of the client that created window w, by type, as the
// server counts them.
Counts clientResources(Display* dpy, Window w) {
  Counts out;
  int evBase = 0, errBase = 0;
  if (!XResQueryExtension(dpy, &evBase, &errBase)) {
    ADD_FAILURE() << "the X server has no X-Resource extension";
    return out;
  }
  int n = 0;
  XResClient* clients = nullptr;
  if (!XResQueryClients(dpy, &n, &clients)) return out;
  XID base = 0;
  bool found = false;
  for (int i = 0; i < n; ++i)
    if ((w & ~clients[i].resource_mask) == clients[i].resource_base) {
      base = clients[i].resource_base;
      found = true;
    }
  XFree(clients);
  if (!found) {
    ADD_FAILURE() << "no client owns window " << w;
    return out;
  }
  int nt = 0;
  XResType* types = nullptr;
  if (!XResQueryClientResources(dpy, base, &nt, &types)) return out;
  for (int i = 0; i < nt; ++i) {
    char* name = XGetAtomName(dpy, types[i].resource_type);
    out[name ? name : "?"] = (int)types[i].count;
    if (name) XFree(name);
  }
  XFree(types);
  return out;
}

struct Probe {
  const char* name;
  const char* probe;    // the probe program on this backend
  const char* program;  // the real program on this backend
};

std::vector<Probe> probes() {
  std::vector<Probe> p{{"athena", XT_PROBE_ATHENA_EXE, OSCIVISTA_EXE}};
#ifdef XT_PROBE_MOTIF_EXE
  p.push_back({"motif", XT_PROBE_MOTIF_EXE, OSCIVISTA_MOTIF_EXE});
#endif
  return p;
}

class XtResources : public ::testing::TestWithParam<Probe> {
 protected:
  void TearDown() override {
    if (HasFailure() && s) printTail(*s);
    s.reset();
  }
  std::unique_ptr<Session> s;
};

// Rounds before the first count: the toolkits build some things once, on
// first use (translation tables, shared GCs, tool-tip shells).
constexpr int kWarmRounds = 2;
constexpr int kRounds = 4;

TEST_P(XtResources, AClosedWindowGivesBackItsIconsArrowsAndGLColormap) {
  s = std::make_unique<Session>(GetParam().probe);
  ASSERT_TRUE(s->ok()) << "could not start Xvfb or the probe";
  ASSERT_GE(s->waitItem("ready", "window"), 0) << "the probe's window never reported its layout";
  const Item* again = s->find("control", "1");
  ASSERT_NE(again, nullptr);
  const Rect button = again->r;
  Window probeWin = s->findWindow("probe");
  ASSERT_NE(probeWin, 0u);
  Counts before;
  for (int round = 1; round <= kWarmRounds + kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int from = s->lineMark();
    int m = s->mark();
    s->click(button);
    ASSERT_GE(s->waitLine("probe opened " + std::to_string(round), from), 0);
    ASSERT_GE(s->waitItem("ready", "window", m), 0) << "the second window never reported its layout";
    // Its canvas presented a frame: the GL context and the kept frame exist.
    ASSERT_GE(s->waitLine("vlayout frame ", from), 0) << "the second window's canvas never presented";
    if (round == kWarmRounds + 1) {
      // While open, the window holds what the test expects back.
      Counts open = clientResources(s->dpy(), probeWin);
      EXPECT_GT(count(open, "PIXMAP"), count(before, "PIXMAP")) << show(open);
      EXPECT_GT(count(open, "COLORMAP"), count(before, "COLORMAP")) << show(open);
    }
    const Item* close = s->find("control", "1");  // the second window's, reported last
    ASSERT_NE(close, nullptr);
    from = s->lineMark();
    s->click(close->r);
    // The backend waits for the server to have destroyed the window before
    // the probe prints this.
    ASSERT_GE(s->waitLine("probe closed " + std::to_string(round), from), 0);
    Counts now = clientResources(s->dpy(), probeWin);
    if (round == kWarmRounds) {
      before = now;
      EXPECT_GT(count(before, "WINDOW"), 0) << show(before);
    } else if (round > kWarmRounds) {
      EXPECT_EQ(now, before) << "after: " << show(now) << "\nbefore: " << show(before);
    }
  }
}

TEST_P(XtResources, TheColourDialogGivesBackWhatItTook) {
  s = std::make_unique<Session>(GetParam().program, std::vector<std::string>{"-vDebug", "0x0402"});
  ASSERT_TRUE(s->ok()) << "could not start Xvfb or the program";
  ASSERT_GE(s->waitItem("ready", "window"), 0) << "the window never reported its layout";
  Window win = s->topLevelAt(s->find("canvas")->r);
  ASSERT_NE(win, 0u);
  const Rect canvas = s->find("canvas")->r;
  Counts before;
  for (int round = 1; round <= kWarmRounds + kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const Item* options = s->find("menu", "32005");
    ASSERT_NE(options, nullptr);
    int m = s->mark();
    s->click(options->r);
    ASSERT_GE(s->waitItem("ready", "menu", m), 0) << "the Options menu did not open";
    const Item* entry = s->find("entry", "144");
    ASSERT_NE(entry, nullptr);
    s->move(entry->r.cx(), entry->r.cy() - 1);
    m = s->mark();
    s->click(entry->r);
    ASSERT_GE(s->waitItem("ready", "dialog", m), 0) << "the colour dialog did not open";
    const Item* cancel = s->find("control", "32150");
    ASSERT_NE(cancel, nullptr);
    m = s->mark();
    s->click(cancel->r);
    ASSERT_GE(s->waitItem("closed", "dialog", m), 0) << "the dialog did not close";
    // A key that turns the view presents a frame: the program waits for the
    // server, which then has done all it was asked before, the dialog's end
    // included. (A click on a button would show its tooltip, with resources
    // of its own.)
    s->move(canvas.cx(), canvas.cy());
    int from = s->lineMark();
    s->key("Left");
    ASSERT_GE(s->waitLine("vlayout frame ", from), 0) << "no frame after the key";
    Counts now = clientResources(s->dpy(), win);
    if (round == kWarmRounds) {
      before = now;
      EXPECT_GT(count(before, "WINDOW"), 0) << show(before);
    } else if (round > kWarmRounds) {
      EXPECT_EQ(now, before) << "after: " << show(now) << "\nbefore: " << show(before);
    }
  }
}

struct ProbeName {
  std::string operator()(const ::testing::TestParamInfo<Probe>& info) const { return info.param.name; }
};

INSTANTIATE_TEST_SUITE_P(Backends, XtResources, ::testing::ValuesIn(probes()), ProbeName());

}  // namespace
