// End-to-end, on the installed programs under Xvfb: the way in of a file
// manager. Each menu entry's Exec line, expanded as a file manager expands it
// for a file whose folder and name hold spaces and accented letters, opens
// that model with its companion files; a file:// URI of such a file (what a
// desktop passes for a URI) opens it with the notices the File menu gives for
// the same file. The installed app-defaults files are the ones found.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "e2e_driver.h"
#include "e2e_toolkit.h"
#include "install_support.h"

using namespace e2e;
namespace fs = std::filesystem;

namespace {

enum { kMenuFile = 32000, kOpenAnimation = 32101, kLoop = 151, kStatus = 152 };

struct Installed {
  const char* name;     // test names
  const char* program;  // its menu entry is <program>.desktop
};
void PrintTo(const Installed& p, std::ostream* os) { *os << p.name; }

// What one opening showed: the notices in turn, then the status bar.
struct Opened {
  std::vector<std::string> notices;
  std::string status;
  bool operator==(const Opened& o) const { return notices == o.notices && status == o.status; }
};
std::ostream& operator<<(std::ostream& os, const Opened& o) {
  os << "status \"" << o.status << "\", notices:";
  for (const std::string& n : o.notices) os << " \"" << n << "\"";
  return os;
}

class FileManager : public ::testing::TestWithParam<Installed> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tree.ok()) << tree.log();
    // The installed X resources, as the toolkit finds them under /usr.
    const char* old = getenv("XFILESEARCHPATH");
    if (old) oldSearchPath = old;
    hadSearchPath = old != nullptr;
    setenv("XFILESEARCHPATH", (tree("etc/X11") + "/%T/%N%S").c_str(), 1);
    top = install::TempFolder("osv-file-manager");
    ASSERT_FALSE(top.empty());
    folder = top + "/Modèles d'essai (été 2026)";
    fs::create_directories(folder);
    entry = install::DesktopEntry(tree(std::string("share/applications/") + GetParam().program + ".desktop"));
    ASSERT_FALSE(entry["Exec"].empty()) << "no Exec line";
  }
  void TearDown() override {
    if (HasFailure() && s) printTail(*s);
    s.reset();
    if (hadSearchPath) setenv("XFILESEARCHPATH", oldSearchPath.c_str(), 1);
    else unsetenv("XFILESEARCHPATH");
    if (!HasFailure()) fs::remove_all(top);
    else std::printf("folder kept: %s\n", top.c_str());
  }

  // Copies example files into the folder under new names.
  void copy(const std::vector<std::pair<std::string, std::string>>& files) {
    for (const auto& f : files) fs::copy_file(fs::path(EXAMPLES_DIR) / f.first, fs::path(folder) / f.second);
  }

  // The Exec line for `path`, as a file manager runs it: the program found
  // among the installed ones (PATH holds their folder), its arguments.
  std::vector<std::string> execLine(const std::string& path) {
    std::vector<std::string> argv = install::ExpandExec(entry["Exec"], {path, install::FileUri(path), "", "", ""});
    EXPECT_GE(argv.size(), 2u) << entry["Exec"];
    if (argv.empty()) return argv;
    EXPECT_EQ(argv[0].find('/'), std::string::npos) << "the entry names a path, not a program";
    argv[0] = tree("bin/" + argv[0]);
    EXPECT_TRUE(fs::exists(argv[0])) << argv[0];
    return argv;
  }

  // Starts the installed program (tracing its commands and state) with
  // `args` after the framework's options, in the folder.
  void start(const std::string& exe, const std::vector<std::string>& args, bool marker) {
    std::vector<std::string> all{"-vDebug", "0x0422"};
    all.insert(all.end(), args.begin(), args.end());
    s = std::make_unique<Session>(exe, all, folder);
    ASSERT_NO_FATAL_FAILURE(awaitStart(*s, &canvas, marker));
  }
  void start(const std::vector<std::string>& argv) {
    ASSERT_GE(argv.size(), 2u) << "no program and file to run";
    start(argv[0], std::vector<std::string>(argv.begin() + 1, argv.end()), false);
  }

  // After item `from`: the status bar's text once a model is open, and every
  // notice until the program is back at its window (its LOOP button, pressed
  // twice, answers: a notice holds those presses back).
  Opened opened(int from) {
    Opened o;
    int at = s->waitString(kStatus, from);
    while (at >= 0 && s->item(at).text.rfind("Anim", 0) != 0 && s->item(at).text.rfind("Modal", 0) != 0)
      at = s->waitString(kStatus, at + 1);
    EXPECT_GE(at, 0) << "no model was opened";
    if (at < 0) return o;
    for (int round = 0; round < 10; ++round) {
      const int line = s->lineMark();
      const Rect loop = control(*s, kLoop);
      s->click(loop);
      s->click(loop);
      int notice = -1, first = -1, second = -1;
      for (int wait = 0; wait < 300 && notice < 0 && second < 0; ++wait) {
        notice = s->waitItem("ready", "dialog", at, 50);
        if (first < 0) first = s->waitLine(commandLine(kLoop), line, 0);
        if (first >= 0) second = s->waitLine(commandLine(kLoop), first + 1, 0);
      }
      if (notice < 0) {
        EXPECT_GE(second, 0) << "the program never came back to its window";
        break;
      }
      EXPECT_EQ(s->find("dialog")->text, "Notice");
      o.notices.push_back(s->find("item", "message")->text);
      const int m = s->mark();
      s->click(s->find("item", "ok")->r);
      at = s->waitItem("closed", "Notice", m);
      EXPECT_GE(at, 0) << "the notice did not close";
      if (at < 0) break;
    }
    o.status = lastString(*s, kStatus);
    return o;
  }

  install::ScratchInstall tree;
  std::string top, folder, oldSearchPath;
  bool hadSearchPath = false;
  std::map<std::string, std::string> entry;
  std::unique_ptr<Session> s;
  Rect canvas;
};

TEST_P(FileManager, TheEntrysExecLineOpensAModelWhoseNameHoldsSpacesAndAccents) {
  struct Model {
    std::vector<std::pair<std::string, std::string>> files;  // example, name here
    const char* status;                                      // how the status bar starts
  };
  const Model models[] = {
      // With its recorded animation and its view file, found by its name.
      {{{"building.vol", "Bâtiment à 10 étages.vol"},
        {"building.van", "Bâtiment à 10 étages.van"},
        {"building.cfg", "Bâtiment à 10 étages.cfg"}},
       "Anim - Number of images="},
      {{{"tower.unv", "Tour en treillis n°2 — essai.unv"}}, "Modal - Freq(Hz)="},
  };
  for (const Model& model : models) {
    SCOPED_TRACE(model.files[0].second);
    copy(model.files);
    ASSERT_NO_FATAL_FAILURE(start(execLine(folder + "/" + model.files[0].second)));
    const Opened o = opened(0);
    EXPECT_TRUE(o.notices.empty()) << o;
    EXPECT_EQ(o.status.rfind(model.status, 0), 0u) << o;
    // The model is drawn.
    EXPECT_TRUE(s->waitPixels(canvas, [](const Shot& sh) { return lit(sh) > sh.width() * sh.height() / 20; }))
        << "the model was not drawn";
    s->capture(canvas).savePng(captureDir(Program{GetParam().name, "", nullptr}) + "/file-manager-" +
                               (model.status[0] == 'A' ? "building" : "tower") + ".png");
    s.reset();
  }
}

TEST_P(FileManager, AFileUriOpensTheFileWithTheNoticesOfTheMenus) {
  // A model without its view file: it opens, with a notice.
  const std::string name = "Bâtiment sans vue.vol";
  copy({{"building.vol", name}, {"building.van", "Bâtiment sans vue.van"}});
  const std::string path = folder + "/" + name;
  const std::string exe = tree(std::string("bin/") + GetParam().program);

  // File / "Open animation (vol-van)", the file chosen in the selector.
  ASSERT_NO_FATAL_FAILURE(start(exe, {}, true));
  int m = s->mark();
  ASSERT_NO_FATAL_FAILURE(chooseMenu(*s, kMenuFile, kOpenAnimation));
  int closed = -1;
  ASSERT_NO_FATAL_FAILURE(pickFile(*s, m, name, &closed, fs::canonical(folder).string()));
  const Opened menus = opened(closed);
  ASSERT_FALSE(menus.notices.empty()) << menus;
  EXPECT_EQ(menus.notices[0], "Configuration (cfg) file not found or not conform");

  // Its file:// URI, every byte outside the unreserved characters encoded.
  const std::string uri = install::FileUri(path);
  EXPECT_NE(uri.find("%20"), std::string::npos);
  EXPECT_NE(uri.find("%C3%A2"), std::string::npos);
  ASSERT_NO_FATAL_FAILURE(start(exe, {uri}, false));
  EXPECT_EQ(opened(0), menus) << "the URI " << uri;

  // The entry's Exec line with the path.
  ASSERT_NO_FATAL_FAILURE(start(execLine(path)));
  EXPECT_EQ(opened(0), menus) << "the Exec line";
}

TEST_P(FileManager, AUriOfAnotherMachineEndsWithOneLineAndTheUsage) {
  s = std::make_unique<Session>(tree(std::string("bin/") + GetParam().program),
                                std::vector<std::string>{"file://server/models/b%20c.vol"}, folder);
  ASSERT_TRUE(s->ok());
  EXPECT_EQ(s->waitExit(15000), 2);
  EXPECT_GE(s->waitLine(std::string(GetParam().program) +
                            ": 'file://server/models/b%20c.vol' names a file on another machine",
                        0, 2000),
            0);
  EXPECT_GE(s->waitLine("Usage: ", 0, 2000), 0);
}

std::vector<Installed> InstalledPrograms() {
  std::vector<Installed> p{{"athena", "oscivista"}};
#ifdef OSCIVISTA_MOTIF_INSTALLED
  p.push_back({"motif", "oscivista-motif"});
#endif
  return p;
}

INSTANTIATE_TEST_SUITE_P(Programs, FileManager, ::testing::ValuesIn(InstalledPrograms()),
                         [](const ::testing::TestParamInfo<Installed>& i) { return std::string(i.param.name); });

}  // namespace
