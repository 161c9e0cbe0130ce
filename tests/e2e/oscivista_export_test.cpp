// End-to-end: pictures out of oscivista (Athena) and oscivista-motif (Motif)
// under Xvfb, driven by real X input. A model named on the command line opens
// as the File menu would open it; File / "Save image..." writes the canvas as
// the window shows it; "Save animation..." writes one period of the mode;
// Cancel writes nothing; a wrong option ends the program with the usage.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "e2e_driver.h"
#include "e2e_toolkit.h"
#include "picture_decode.h"
#include "picture_png.h"
#include "scratch.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

const RGB kBlack{0, 0, 0};
enum { kMenuFile = 32000, kSaveImage = 160, kSaveAnimation = 161, kStatus = 152 };

// Pixels where a capture and a decoded picture differ.
long differing(const Shot& a, const Picture& b) {
  if (a.width() != b.width || a.height() != b.height) return (long)a.width() * a.height() + 1;
  long n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const unsigned char* p = b.pixel(x, y);
      n += a.at(x, y) != RGB{p[0], p[1], p[2]};
    }
  return n;
}

Shot toShot(const Picture& p) {
  Shot s(p.width, p.height);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) s.set(x, y, RGB{p.pixel(x, y)[0], p.pixel(x, y)[1], p.pixel(x, y)[2]});
  return s;
}

std::set<std::string> listing(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

class ExportE2E : public ::testing::TestWithParam<Program> {
 protected:
  void SetUp() override {
    for (const char* f : {"building.vol", "building.vmo", "building.van", "building.cfg"})
      fs::copy_file(fs::path(EXAMPLES_DIR) / f, fs::path(dir) / f);
  }
  void TearDown() override {
    if (HasFailure() && s) printTail(*s);
    s.reset();
  }

  void start(std::vector<std::string> args) {
    s = std::make_unique<Session>(GetParam().exe, args, dir);
    ASSERT_NO_FATAL_FAILURE(awaitStart(*s, &canvas, false));
  }

  void chooseMenu(int titleId, int entryId) {
    e2e::chooseMenu(*s, titleId, entryId);
    const Item* e = s->find("entry", std::to_string(entryId));
    if (e) {
      EXPECT_EQ(e->text, entryId == kSaveImage ? "Save image..." : "Save animation...");
    }
  }

  // Opens the entry's file selector and checks what it proposes: the
  // model's name with the format's ending, in the model's folder. Returns
  // the index of the selector's "ready" line.
  int openSelector(int entryId, const std::string& caption, const std::string& proposed) {
    int m = s->mark();
    chooseMenu(kMenuFile, entryId);
    int d = s->waitItem("ready", "dialog", m);
    EXPECT_GE(d, 0) << "no file selector";
    if (d < 0) return -1;
    EXPECT_EQ(s->find("dialog")->text, "File Select");
    EXPECT_EQ(s->find("item", "caption")->text, caption);
    const std::string field = s->find("item", "field")->text;
    EXPECT_EQ(fs::path(field).filename().string(), proposed) << field;
    return d;
  }

  // Presses OK and waits for the selector to close with a path ending in `name`.
  int pressOk(const std::string& name) {
    int m = s->mark();
    s->click(s->find("item", "ok")->r);
    int c = s->waitItem("closed", "File Select", m);
    EXPECT_GE(c, 0) << "the selector did not close";
    if (c >= 0) {
      const std::string t = s->item(c).text;
      EXPECT_EQ(t.rfind("File Select ok ", 0), 0u) << t;
      EXPECT_EQ(fs::path(t.substr(t.find_last_of(' ') + 1)).filename().string(), name) << t;
    }
    return c;
  }

  // The canvas once it shows `expected` again (a dialog over it gone and its
  // part of the picture back), or as it is when it never does (a failure
  // saying `what`).
  Shot showsAgain(const Shot& expected, const std::string& what) {
    EXPECT_TRUE(s->waitPixels(canvas, [&](const Shot& sh) { return differing(sh, expected) == 0; }))
        << what;
    return s->capture(canvas);
  }

  // Waits until the file is in place (renamed there whole).
  bool waitFile(const std::string& path) {
    for (int i = 0; i < 200; ++i) {
      if (fs::exists(path)) return true;
      usleep(50000);
    }
    return false;
  }

  ovfiles::ScratchFolder scratch{"osv-export"};
  const std::string dir = scratch.path();
  std::unique_ptr<Session> s;
  Rect canvas;
};

TEST_P(ExportE2E, SaveImageWritesTheCanvasAsShownAndSaveAnimationOnePeriod) {
  // The model on the command line, as File / "Open modal analysis (vol-vmo)" opens it.
  ASSERT_NO_FATAL_FAILURE(start({"building.vol", "--modes", "--mode", "2"}));
  const int modeText = s->waitString(kStatus);
  ASSERT_GE(modeText, 0) << "the status bar never showed the mode";
  // Mode 1 first, then mode 2 as "Load mode..." answered 2 would.
  int second = s->waitString(kStatus, modeText + 1);
  ASSERT_GE(second, 0) << "mode 2 was not loaded";
  const std::string status = s->item(second).text;
  EXPECT_EQ(status.rfind("Modal - Freq(Hz)=", 0), 0u) << status;
  EXPECT_NE(status, s->item(modeText).text) << "mode 2 shows mode 1's frequency";
  // The animation is stopped: the frame presented after mode 2's text is the
  // picture that stays on screen.
  const Shot shown = frameAfter(*s, canvas, lineOf(*s, second), "loading mode 2");
  ASSERT_GT(shown.countNot(Rect{0, 0, shown.width(), shown.height()}, kBlack), shown.width() * shown.height() / 10)
      << "the building was not drawn";
  shown.savePng(captureDir(GetParam()) + "/export-shown.png");

  // Save image: the proposed name, OK, the file equals the canvas.
  int d = openSelector(kSaveImage, "Save image", "building.png");
  ASSERT_GE(d, 0);
  EXPECT_EQ(s->find("item", "filter")->text, "*.png");
  ASSERT_GE(pressOk("building.png"), 0);
  ASSERT_TRUE(waitFile(dir + "/building.png")) << "no building.png";
  Picture image;
  ASSERT_TRUE(ReadPng(dir + "/building.png", image));
  EXPECT_EQ(image.width, canvas.w);
  EXPECT_EQ(image.height, canvas.h);
  const Shot after = showsAgain(shown, "saving changed the picture on screen");
  EXPECT_EQ(differing(after, image), 0) << "the PNG is not the canvas as shown";
  toShot(image).savePng(captureDir(GetParam()) + "/export-saved-image.png");

  // Save animation: progress in the status bar, then the mode's text again.
  d = openSelector(kSaveAnimation, "Save animation", "building.gif");
  ASSERT_GE(d, 0);
  EXPECT_EQ(s->find("item", "filter")->text, "*.gif");
  const int closed = pressOk("building.gif");
  ASSERT_GE(closed, 0);
  const int progress = s->waitString(kStatus, closed);
  ASSERT_GE(progress, 0);
  EXPECT_EQ(s->item(progress).text.rfind("Saving animation: image 1 of ", 0), 0u) << s->item(progress).text;
  const int images = std::stoi(s->item(progress).text.substr(s->item(progress).text.rfind(' ') + 1));
  int back = progress;
  while ((back = s->waitString(kStatus, back + 1)) >= 0 && s->item(back).text != status) {
  }
  ASSERT_GE(back, 0) << "the status bar never came back to the mode";
  ASSERT_TRUE(waitFile(dir + "/building.gif"));
  DecodedGif gif;
  ASSERT_TRUE(DecodeGif(dir + "/building.gif", gif)) << gif.error;
  EXPECT_EQ((int)gif.frames.size(), images);
  EXPECT_GT(images, 10);
  EXPECT_EQ(gif.width, canvas.w);
  EXPECT_EQ(gif.height, canvas.h);
  ASSERT_FALSE(gif.frames.empty());
  EXPECT_EQ(differing(shown, gif.frames[0]), 0) << "the animation does not start on the picture shown";
  for (size_t i = 1; i < gif.frames.size(); ++i)
    EXPECT_GT(DifferingPixels(gif.frames[i], gif.frames[i - 1]), 20) << "frame " << i;
  // Back where it was.
  showsAgain(shown, "the picture did not come back after saving");
  EXPECT_EQ(listing(dir), (std::set<std::string>{"building.vol", "building.vmo", "building.van", "building.cfg",
                                                 "building.png", "building.gif"}));
}

TEST_P(ExportE2E, CancelWritesNothing) {
  ASSERT_NO_FATAL_FAILURE(start({"building.vol", "--modes"}));
  ASSERT_GE(s->waitString(kStatus), 0);
  const std::set<std::string> before = listing(dir);
  for (int entry : {kSaveImage, kSaveAnimation}) {
    int d = openSelector(entry, entry == kSaveImage ? "Save image" : "Save animation",
                         entry == kSaveImage ? "building.png" : "building.gif");
    ASSERT_GE(d, 0);
    int m = s->mark();
    s->click(s->find("item", "cancel")->r);
    int c = s->waitItem("closed", "File Select", m);
    ASSERT_GE(c, 0) << "the selector did not close";
    EXPECT_EQ(s->item(c).text.rfind("File Select cancel", 0), 0u) << s->item(c).text;
  }
  // A command after the cancels has run: nothing was left in between.
  int m = s->mark();
  chooseMenu(kMenuFile, kSaveImage);
  ASSERT_GE(s->waitItem("ready", "dialog", m), 0);
  EXPECT_EQ(listing(dir), before);
}

TEST_P(ExportE2E, AMissingModelOnTheCommandLineGivesTheMenusNotice) {
  ASSERT_NO_FATAL_FAILURE(start({"nowhere.vol"}));
  int d = s->waitItem("ready", "dialog");
  ASSERT_GE(d, 0) << "no notice";
  EXPECT_EQ(s->find("dialog")->text, "Notice");
  EXPECT_EQ(s->find("item", "message")->text, "Image (vol) file not found or corrupted");
}

TEST_P(ExportE2E, AWrongOptionEndsWithTheUsageAndStatus2) {
  s = std::make_unique<Session>(GetParam().exe, std::vector<std::string>{"-bogus", "building.vol"}, dir);
  ASSERT_TRUE(s->ok());
  EXPECT_EQ(s->waitExit(15000), 2);
  EXPECT_GE(s->waitLine(fs::path(GetParam().exe).filename().string() + ": unknown option '-bogus'", 0, 2000), 0);
  EXPECT_GE(s->waitLine("Usage: ", 0, 2000), 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, ExportE2E, ::testing::ValuesIn(programs()), ProgramName());

}  // namespace
