// Files that are not what they seem, through the real programs: a pipe with
// no writer and a link to /dev/zero chosen as universal files, a folder and
// a device named on the command line, a folder typed into the file
// selector. Each is answered at once (a notice, or the folder listed) and
// the program goes on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "e2e_driver.h"
#include "e2e_toolkit.h"
#include "scratch.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

constexpr int kMenuFile = 32000, kOpenUniversal = 103, kExit = 32108, kStatus = 152;

class HostileFilesE2E : public ::testing::TestWithParam<Program> {
 protected:
  void SetUp() override {
    fs::copy_file(fs::path(EXAMPLES_DIR) / "tower.unv", fs::path(dir) / "tower.unv");
    ASSERT_EQ(mkfifo((dir + "/pipe.unv").c_str(), 0600), 0);
    fs::create_symlink("/dev/zero", dir + "/zero.unv");
    fs::create_directory(dir + "/folder.cfg");
  }
  void TearDown() override {
    if (HasFailure() && s) printTail(*s);
    s.reset();
  }

  void start(const std::vector<std::string>& args) {
    s = std::make_unique<Session>(GetParam().exe, args, dir);
    Rect canvas;
    ASSERT_NO_FATAL_FAILURE(awaitStart(*s, &canvas, false));
  }

  void chooseMenu(int titleId, int entryId) { e2e::chooseMenu(*s, titleId, entryId); }

  // In the open file selector: clicks the row `name`, then OK.
  void pickFile(int from, const std::string& name, int* closedAt) {
    e2e::pickFile(*s, from, name, closedAt, fs::canonical(dir).string());
  }

  void acknowledge(int from, const std::string& text, int* closedAt) { e2e::acknowledge(*s, from, text, closedAt); }

  // File / "Open modal analysis (universal)" with these two files; the
  // notice that follows.
  void openUniversal(const std::string& geometry, const std::string& modal, const std::string& notice) {
    int m = s->mark();
    chooseMenu(kMenuFile, kOpenUniversal);
    int at = 0;
    ASSERT_NO_FATAL_FAILURE(pickFile(m, geometry, &at));
    ASSERT_NO_FATAL_FAILURE(acknowledge(at, "Now choose the uff modal file", &at));
    ASSERT_NO_FATAL_FAILURE(pickFile(at, modal, &at));
    ASSERT_NO_FATAL_FAILURE(acknowledge(at, notice, &at));
  }

  ovfiles::ScratchFolder scratch{"osv-hostile"};
  const std::string dir = scratch.path();
  std::unique_ptr<Session> s;
};

TEST_P(HostileFilesE2E, PipesAndDevicesAsUniversalFilesAndAFolderOnTheCommandLine) {
  // A folder as the view file named on the command line: ignored, the
  // program starts as usual.
  ASSERT_NO_FATAL_FAILURE(start({dir + "/folder.cfg"}));

  // A pipe without a writer and an endless device as the geometry file: told
  // at once, before the modal file is asked for.
  for (const char* geometry : {"pipe.unv", "zero.unv"}) {
    int m = s->mark();
    chooseMenu(kMenuFile, kOpenUniversal);
    int at = 0;
    ASSERT_NO_FATAL_FAILURE(pickFile(m, geometry, &at));
    ASSERT_NO_FATAL_FAILURE(acknowledge(at, "Cannot open geometry file", &at));
  }
  // ... and as the modal file, with no model shown: told, and the geometry
  // is shown without a mode.
  int m = s->mark();
  ASSERT_NO_FATAL_FAILURE(openUniversal("tower.unv", "zero.unv", "Cannot open modal file"));
  int st = s->waitString(kStatus, m);
  ASSERT_GE(st, 0);
  EXPECT_EQ(s->item(st).text, "Modal - No mode");
  m = s->mark();
  ASSERT_NO_FATAL_FAILURE(openUniversal("tower.unv", "pipe.unv", "Cannot open modal file"));
  // And the program still answers: a good pair opens with its first mode.
  m = s->mark();
  int at = 0;
  chooseMenu(kMenuFile, kOpenUniversal);
  ASSERT_NO_FATAL_FAILURE(pickFile(m, "tower.unv", &at));
  ASSERT_NO_FATAL_FAILURE(acknowledge(at, "Now choose the uff modal file", &at));
  ASSERT_NO_FATAL_FAILURE(pickFile(at, "tower.unv", &at));
  st = s->waitString(kStatus, at);
  ASSERT_GE(st, 0);
  EXPECT_EQ(s->item(st).text.compare(0, 17, "Modal - Freq(Hz)="), 0) << s->item(st).text;
  s->captureScreen().savePng(captureDir(GetParam()) + "/hostile-files-after.png");

  chooseMenu(kMenuFile, kExit);
  EXPECT_EQ(s->waitExit(), 0);
}

// Through the menus a folder is never handed to a reader: a folder's name
// typed into the selector opens that folder in the selector, which stays
// open without a notice; a file chosen there then opens as usual.
TEST_P(HostileFilesE2E, AFolderTypedInTheSelectorIsListedNotOpened) {
  fs::create_directory(dir + "/sub");
  fs::copy_file(fs::path(EXAMPLES_DIR) / "tower.unv", fs::path(dir) / "sub" / "inside.unv");
  ASSERT_NO_FATAL_FAILURE(start({}));
  int m = s->mark();
  chooseMenu(kMenuFile, kOpenUniversal);
  ASSERT_GE(s->waitItem("ready", "dialog", m), 0) << "no file selector";
  ASSERT_EQ(s->find("dialog")->text, "File Select");
  Rect field = s->find("item", "field")->r;
  s->move(field.cx(), field.cy());
  s->type("sub");
  m = s->mark();
  s->key("Return");
  const int listed = s->waitItem("ready", "list", m);
  ASSERT_GE(listed, 0) << "the folder was not listed";
  std::vector<std::string> rows;
  for (int i = m; i < listed; ++i) {
    const Item& it = s->item(i);
    EXPECT_NE(it.kind, "closed") << "the selector closed on a folder: " << it.text;
    if (it.kind == "row") rows.push_back(it.text);
  }
  EXPECT_NE(std::find(rows.begin(), rows.end(), "inside.unv"), rows.end());
  EXPECT_EQ(std::find(rows.begin(), rows.end(), "tower.unv"), rows.end()) << "still the folder above";
  s->captureScreen().savePng(captureDir(GetParam()) + "/hostile-folder-typed.png");

  // The file inside, as the geometry and as the modal file.
  const Item* row = nullptr;
  for (int i = m; i < listed; ++i)
    if (s->item(i).kind == "row" && s->item(i).text == "inside.unv") row = &s->item(i);
  ASSERT_NE(row, nullptr);
  const std::string inside = fs::canonical(dir).string() + "/sub/inside.unv";
  Rect rr = row->r;
  s->click(rr.cx(), rr.cy());
  m = s->mark();
  s->click(s->find("item", "ok")->r);
  int at = s->waitItem("closed", "File Select", m);
  ASSERT_GE(at, 0) << "the selector did not close";
  EXPECT_EQ(s->item(at).text, "File Select ok 0 " + inside);
  ASSERT_NO_FATAL_FAILURE(acknowledge(at, "Now choose the uff modal file", &at));
  // The second selector opens in the folder of the first choice.
  ASSERT_GE(s->waitItem("ready", "dialog", at), 0) << "no second file selector";
  EXPECT_EQ(s->find("item", "folder")->text, fs::canonical(dir).string() + "/sub");
  row = nullptr;
  for (int i = at; i < s->mark(); ++i)
    if (s->item(i).kind == "row" && s->item(i).text == "inside.unv") row = &s->item(i);
  ASSERT_NE(row, nullptr) << "no row inside.unv";
  rr = row->r;
  s->click(rr.cx(), rr.cy());
  m = s->mark();
  s->click(s->find("item", "ok")->r);
  at = s->waitItem("closed", "File Select", m);
  ASSERT_GE(at, 0) << "the selector did not close";
  EXPECT_EQ(s->item(at).text, "File Select ok 0 " + inside);
  const int st = s->waitString(kStatus, at);
  ASSERT_GE(st, 0);
  EXPECT_EQ(s->item(st).text.compare(0, 17, "Modal - Freq(Hz)="), 0) << s->item(st).text;

  chooseMenu(kMenuFile, kExit);
  EXPECT_EQ(s->waitExit(), 0);
}

TEST_P(HostileFilesE2E, AnEndlessDeviceOnTheCommandLineDoesNotStopTheStart) {
  ASSERT_NO_FATAL_FAILURE(start({"/dev/zero"}));
  chooseMenu(kMenuFile, kExit);
  EXPECT_EQ(s->waitExit(), 0);
}

INSTANTIATE_TEST_SUITE_P(Programs, HostileFilesE2E, ::testing::ValuesIn(programs()), ProgramName());

}  // namespace
