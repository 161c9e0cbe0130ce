// One store of control values on each Xt backend: what the program sets
// shows on the widgets, and what the user changes with real input (a click,
// a drag, a spinner's arrow) is what the program reads back. Runs the probe
// program of the resource test (its second window's toggle, slider and
// spinner, with Set and Read buttons).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "e2e_driver.h"
#include "e2e_toolkit.h"

using namespace e2e;

namespace {

struct Backend {
  const char* name;
  const char* probe;
  const Toolkit* toolkit;
};

std::vector<Backend> backends() {
  std::vector<Backend> b{{"athena", XT_PROBE_ATHENA_EXE, &athenaToolkit()}};
#ifdef XT_PROBE_MOTIF_EXE
  b.push_back({"motif", XT_PROBE_MOTIF_EXE, &motifToolkit()});
#endif
  return b;
}

// The slider's thumb on the first row, from the middle outwards, where the
// toolkit's finder sees one (the scale may sit higher than the middle of its
// widget in a bar of taller controls).
Rect thumbOf(const Toolkit& tk, const Shot& sh) {
  for (int d = 0; d < sh.height() / 2; ++d)
    for (int y : {sh.height() / 2 - d, sh.height() / 2 + d}) {
      if (y < 1 || y + 1 >= sh.height()) continue;
      Rect t = tk.thumb(crop(sh, Rect{0, y - 1, sh.width(), 3}));
      if (t.w >= 3 && t.w < sh.width() / 2) return Rect{t.x, y, t.w, 1};
    }
  return Rect{};
}

enum { kAgain = 1, kSet = 2, kRead = 3, kToggle = 12, kSpin = 13, kSlider = 14 };

class XtStore : public ::testing::TestWithParam<Backend> {
 protected:
  void TearDown() override {
    if (HasFailure() && s) printTail(*s);
    s.reset();
  }
  Rect control(int id) {
    const Item* it = s->find("control", std::to_string(id));
    EXPECT_NE(it, nullptr) << "no control " << id;
    return it ? it->r : Rect{};
  }
  // Clicks Read; the line the program printed.
  std::string read() {
    int from = s->lineMark();
    s->click(control(kRead));
    int at = s->waitLine("probe read ", from);
    EXPECT_GE(at, 0) << "Read did not answer";
    return at >= 0 ? s->lines()[(size_t)at] : "";
  }
  std::unique_ptr<Session> s;
};

TEST_P(XtStore, WhatTheProgramSetsShowsAndWhatTheUserChangesIsRead) {
  const Toolkit& tk = *GetParam().toolkit;
  s = std::make_unique<Session>(GetParam().probe);
  ASSERT_TRUE(s->ok()) << "could not start Xvfb or the probe";
  ASSERT_GE(s->waitItem("ready", "window"), 0);
  int m = s->mark();
  s->click(control(kAgain));
  ASSERT_GE(s->waitItem("ready", "window", m), 0) << "the second window did not open";
  const Rect toggle = control(kToggle), slider = control(kSlider), spin = control(kSpin);
  const Item* down = s->find("spindown", std::to_string(kSpin));
  ASSERT_NE(down, nullptr);
  const Rect spinDown = down->r;

  // The table's values, as the widgets show them.
  EXPECT_EQ(read(), "probe read toggle=0 slider=30 spin=1");
  EXPECT_TRUE(tk.released(s->capture(toggle)));
  const Shot spinBefore = s->capture(spin);

  // Set by the program: the widgets show it.
  int from = s->lineMark();
  s->click(control(kSet));
  ASSERT_GE(s->waitLine("probe set", from), 0);
  EXPECT_TRUE(s->waitPixels(toggle, [&](const Shot& sh) { return !tk.released(sh); }))
      << "the toggle set by the program does not look pressed";
  EXPECT_TRUE(s->waitPixels(slider, [&](const Shot& sh) {
    Rect t = thumbOf(tk, sh);
    return t.w > 0 && t.x + t.w / 2 > slider.w * 6 / 10;
  })) << "the slider set to 80 does not show its thumb on the right";
  EXPECT_TRUE(s->waitPixels(spin, [&](const Shot& sh) {
    for (int y = 0; y < sh.height(); ++y)
      for (int x = 0; x < sh.width(); ++x)
        if (sh.at(x, y) != spinBefore.at(x, y)) return true;
    return false;
  })) << "the spinner set to its third string still shows the second";
  s->captureScreen().savePng(captureDir(Program{GetParam().name, GetParam().probe, GetParam().toolkit}) +
                             "/probe-values-set.png");
  EXPECT_EQ(read(), "probe read toggle=1 slider=80 spin=2");

  // Changed by the user: the program reads what the user did.
  from = s->lineMark();
  s->click(toggle);
  ASSERT_GE(s->waitLine("probe command 12 0", from), 0) << "the toggle's press was not sent";
  Rect thumb = thumbOf(tk, s->capture(slider));
  ASSERT_GT(thumb.w, 0);
  // From the thumb (where both toolkits take it) past the left end, along
  // the row the thumb was found on.
  s->drag(slider.x + thumb.x + thumb.w / 2, slider.y + thumb.y, slider.x - 40, slider.y + thumb.y, 12);
  ASSERT_GE(s->waitLine("probe command 14 0", from), 0) << "the slider's drag to its left end was not sent";
  s->click(spinDown);
  ASSERT_GE(s->waitLine("probe command 13 1", from), 0) << "the spinner's step was not sent";
  EXPECT_EQ(read(), "probe read toggle=0 slider=0 spin=1");
  EXPECT_TRUE(tk.released(s->capture(toggle)));
}

struct BackendName {
  std::string operator()(const ::testing::TestParamInfo<Backend>& info) const { return info.param.name; }
};

INSTANTIATE_TEST_SUITE_P(Backends, XtStore, ::testing::ValuesIn(backends()), BackendName());

}  // namespace
