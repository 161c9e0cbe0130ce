// The installed app-defaults files against the resources compiled into each
// backend: each program, started with its installed file found, ends up with
// the same X resource database as with its compiled-in resources alone, so
// the two cannot drift apart. Checked through the X toolkit itself, under
// Xvfb, with a probe program on each backend that prints its database.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "e2e_driver.h"
#include "install_support.h"

namespace fs = std::filesystem;

namespace {

struct Backend {
  const char* name;
  const char* probe;   // the probe program on this backend
  const char* xclass;  // the class its program and the probe share: the file's name
};
void PrintTo(const Backend& b, std::ostream* os) { *os << b.name; }

std::vector<Backend> Backends() {
  std::vector<Backend> b{{"athena", XT_DUMP_ATHENA_EXE, "Oscivista"}};
#ifdef XT_DUMP_MOTIF_EXE
  b.push_back({"motif", XT_DUMP_MOTIF_EXE, "OscivistaMotif"});
#endif
  return b;
}

// Sets an environment variable for the programs started while it lives.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = getenv(name)) {
      had_ = true;
      old_ = old;
    }
    setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (had_) setenv(name_, old_.c_str(), 1);
    else unsetenv(name_);
  }

 private:
  const char* name_;
  bool had_ = false;
  std::string old_;
};

class AppDefaults : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(tree.ok()) << tree.log();
    home = install::TempFolder("osv-home");
    ASSERT_FALSE(home.empty());
  }
  void TearDown() override {
    if (!HasFailure()) fs::remove_all(home);
  }

  // The probe's resource database when app-defaults files are looked up
  // along `searchPath` (XFILESEARCHPATH) and nowhere of the user's.
  std::set<std::string> Database(const std::string& searchPath) {
    ScopedEnv files("XFILESEARCHPATH", searchPath), user("XUSERFILESEARCHPATH", home + "/none/%N"),
        homeDir("HOME", home), applDir("XAPPLRESDIR", home + "/none/"), environment("XENVIRONMENT", home + "/none");
    e2e::Session s(GetParam().probe);
    std::set<std::string> entries;
    EXPECT_TRUE(s.ok());
    if (!s.ok()) return entries;
    const int end = s.waitLine("resource end");
    EXPECT_GE(end, 0) << "the probe printed no database";
    EXPECT_EQ(s.waitExit(), 0);
    for (int i = 0; i < end; ++i)
      if (s.lines()[i].rfind("resource ", 0) == 0) entries.insert(s.lines()[i].substr(9));
    return entries;
  }

  install::ScratchInstall tree;
  std::string home;
};

TEST_P(AppDefaults, HoldTheResourcesCompiledIntoTheProgram) {
  const std::set<std::string> compiled = Database(home + "/nowhere/%T/%N%S");
  EXPECT_GT(compiled.size(), 10u) << "the backend's own resources are missing";
  const std::set<std::string> installed = Database(tree("etc/X11") + "/%T/%N%S");
  EXPECT_EQ(installed, compiled);

  // The installed file, one line added, in a place of its own: the toolkit
  // reads that file under the class name instead of the compiled-in
  // resources (else the equality above would hold whatever the file said).
  const std::string other = home + "/other";
  fs::create_directories(other + "/app-defaults");
  const std::string file = tree(std::string("etc/X11/app-defaults/") + GetParam().xclass);
  ASSERT_TRUE(fs::exists(file));
  std::ofstream(other + "/app-defaults/" + GetParam().xclass) << install::ReadFile(file) << "*probeMark: found\n";
  std::set<std::string> marked = Database(other + "/%T/%N%S");
  EXPECT_EQ(marked.erase("*probeMark: found"), 1u) << "the file was not read";
  EXPECT_EQ(marked, compiled);
}

INSTANTIATE_TEST_SUITE_P(Backends, AppDefaults, ::testing::ValuesIn(Backends()),
                         [](const ::testing::TestParamInfo<Backend>& i) { return std::string(i.param.name); });

}  // namespace
