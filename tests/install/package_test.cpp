// The Debian package, made from this build as scripts/package.sh makes it
// (cpack -G DEB): it holds what the install rules install, under /usr and
// /etc; its dependencies cover every shared library the programs link; it
// installs into a scratch root with dpkg, where the programs print their
// version and export an example model, and it goes again without a trace.
// With OSCIVISTA_TEST_SYSTEM_INSTALL=1 (CI, a throwaway machine, as root)
// it is also installed on the machine itself with apt-get, used from
// /usr/bin, then purged.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "install_support.h"
#include "picture_decode.h"

using namespace install;
namespace fs = std::filesystem;

namespace {

const char* const kPrograms[] = {
    "oscivista",
#ifdef OSCIVISTA_MOTIF_INSTALLED
    "oscivista-motif",
#endif
};

class Package : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir = new std::string(TempFolder("osv-package"));
    const Result r = RunProgram({CPACK_EXE, "-G", "DEB", "--config", std::string(BUILD_DIR) + "/CPackConfig.cmake", "-B",
                          *dir},
                         {}, *dir, 600);
    *log = r.out + r.err;
    for (const std::string& f : FilesUnder(*dir))
      if (f.find('/') == std::string::npos && f.size() > 4 && f.compare(f.size() - 4, 4, ".deb") == 0)
        *deb = *dir + "/" + f;
  }
  static void TearDownTestSuite() {
    if (!::testing::UnitTest::GetInstance()->Failed()) fs::remove_all(*dir);
    else std::printf("package folder kept: %s\n", dir->c_str());
  }
  void SetUp() override { ASSERT_FALSE(deb->empty()) << "no package was made:\n" << *log; }

  static std::string Field(const std::string& name) {
    Result r = RunProgram({"dpkg-deb", "-f", *deb, name});
    while (!r.out.empty() && r.out.back() == '\n') r.out.pop_back();
    return r.out;
  }

  static std::string* dir;
  static std::string* deb;
  static std::string* log;
};
std::string* Package::dir = nullptr;
std::string* Package::deb = new std::string;
std::string* Package::log = new std::string;

// The files (not the folders) of a `dpkg-deb -c` listing, as absolute paths.
std::set<std::string> FilesOfListing(const std::string& listing) {
  std::set<std::string> files;
  std::istringstream in(listing);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == 'd') continue;
    const size_t dot = line.find(" ./");
    if (dot != std::string::npos) files.insert(line.substr(dot + 2));
  }
  return files;
}

TEST_F(Package, HoldsWhatTheInstallRulesInstallUnderUsrAndEtc) {
  std::string arch = RunProgram({"dpkg", "--print-architecture"}).out;
  if (!arch.empty() && arch.back() == '\n') arch.pop_back();
  EXPECT_EQ(fs::path(*deb).filename().string(), std::string("oscivista_") + PROJECT_VERSION_TEXT + "_" + arch + ".deb");
  EXPECT_EQ(Field("Package"), "oscivista");
  EXPECT_EQ(Field("Version"), PROJECT_VERSION_TEXT);
  EXPECT_FALSE(Field("Maintainer").empty());
  EXPECT_FALSE(Field("Description").empty());
  const Result info = RunProgram({"dpkg-deb", "-I", *deb});
  EXPECT_EQ(info.status, 0) << info.err;

  const Result contents = RunProgram({"dpkg-deb", "-c", *deb});
  ASSERT_EQ(contents.status, 0) << contents.err;
  const std::set<std::string> files = FilesOfListing(contents.out);
  // The same rules into a scratch root with /usr as the prefix, as dpkg
  // will put them.
  const std::string root = TempFolder("osv-destdir");
  const Result install = RunProgram({CMAKE_EXE, "--install", BUILD_DIR, "--prefix", "/usr"}, {"DESTDIR=" + root});
  ASSERT_EQ(install.status, 0) << install.out << install.err;
  std::set<std::string> expected;
  for (const std::string& f : FilesUnder(root)) expected.insert("/" + f);
  fs::remove_all(root);
  EXPECT_EQ(files, expected);
  for (const char* p : kPrograms) EXPECT_EQ(files.count(std::string("/usr/bin/") + p), 1u) << p;
  EXPECT_EQ(files.count("/etc/X11/app-defaults/Oscivista"), 1u);
  EXPECT_EQ(files.count("/usr/share/oscivista/examples/building.vol"), 1u);
  // The X resources are kept as configuration.
  const Result conffiles = RunProgram({"dpkg-deb", "-I", *deb, "conffiles"});
  std::string appDefaults;
  for (const std::string& f : files)
    if (f.rfind("/etc/", 0) == 0) appDefaults += f + "\n";
  EXPECT_EQ(conffiles.out, appDefaults);
}

// The alternatives of a Depends field, each a set of package names.
std::vector<std::set<std::string>> Dependencies(const std::string& depends) {
  std::vector<std::set<std::string>> out;
  std::stringstream in(depends);
  std::string item;
  const std::regex name("([a-z0-9][a-z0-9+.-]+)");
  while (std::getline(in, item, ',')) {
    std::set<std::string> alternatives;
    std::stringstream alt(item);
    std::string one;
    while (std::getline(alt, one, '|')) {
      std::smatch m;
      if (std::regex_search(one, m, name)) alternatives.insert(m[1]);
    }
    out.push_back(alternatives);
  }
  return out;
}

TEST_F(Package, DependsOnThePackageOfEverySharedLibraryTheProgramsLink) {
  const auto depends = Dependencies(Field("Depends"));
  ASSERT_GE(depends.size(), 5u) << Field("Depends");
  const std::string root = TempFolder("osv-unpacked");
  ASSERT_EQ(RunProgram({"dpkg-deb", "-x", *deb, root}).status, 0);
  std::set<std::string> libraries;
  for (const char* p : kPrograms) {
    const std::string exe = root + "/usr/bin/" + p;
    // The libraries it names, and where the loader finds them here.
    const Result needed = RunProgram({"readelf", "-d", exe});
    ASSERT_EQ(needed.status, 0) << needed.err;
    const Result ldd = RunProgram({"ldd", exe});
    ASSERT_EQ(ldd.status, 0) << ldd.err;
    const std::regex entry("\\(NEEDED\\)[^\\[]*\\[([^\\]]+)\\]");
    for (std::sregex_iterator it(needed.out.begin(), needed.out.end(), entry), end; it != end; ++it) {
      const std::string lib = (*it)[1];
      const size_t at = ldd.out.find("\t" + lib + " => ");
      ASSERT_NE(at, std::string::npos) << lib << " is not found by the loader";
      const size_t from = at + lib.size() + 5;
      libraries.insert(ldd.out.substr(from, ldd.out.find(' ', from) - from));
    }
  }
  fs::remove_all(root);
  EXPECT_GE(libraries.size(), 10u);
  // The package that holds each ("PACKAGE:ARCH: PATH" lines), as dpkg knows
  // it: by the path it installed, under /lib or /usr/lib.
  std::vector<std::string> query{"dpkg", "-S"};
  for (const std::string& lib : libraries) {
    query.push_back(lib);
    query.push_back("/usr" + lib);
  }
  const Result owners = RunProgram(query);
  for (const std::string& lib : libraries) {
    size_t at = owners.out.find(": " + lib + "\n");
    if (at == std::string::npos) at = owners.out.find(": /usr" + lib + "\n");
    ASSERT_NE(at, std::string::npos) << lib << " belongs to no package: " << owners.err;
    const size_t line = owners.out.rfind('\n', at) == std::string::npos ? 0 : owners.out.rfind('\n', at) + 1;
    const std::string package = owners.out.substr(line, owners.out.find_first_of(":,", line) - line);
    bool declared = false;
    for (const auto& alternatives : depends) declared = declared || alternatives.count(package) > 0;
    EXPECT_TRUE(declared) << lib << " comes from " << package << ", which the package does not depend on: "
                          << Field("Depends");
  }
}

// The example model exported to a GIF by `exe`; a failure says what went wrong.
void ExportsTheExample(const std::string& exe, const std::string& examples, const std::string& out) {
  const Result r = RunProgram({exe, "--export", out, "--size", "160x100", examples + "/building.vol", "--modes"},
                       {"DISPLAY", "XAUTHORITY"});
  ASSERT_EQ(r.status, 0) << exe << ": " << r.err;
  DecodedGif gif;
  ASSERT_TRUE(DecodeGif(out, gif)) << gif.error;
  EXPECT_EQ(gif.width, 160);
  EXPECT_EQ(gif.height, 100);
  EXPECT_GT(gif.frames.size(), 10u);
}

TEST_F(Package, InstallsIntoAScratchRootRunsThereAndGoesWithoutATrace) {
  // What apt-get would do here: install this package alone, everything it
  // depends on being present.
  const Result plan = RunProgram({"apt-get", "install", "-s", *deb}, {"DEBIAN_FRONTEND=noninteractive"}, *dir);
  EXPECT_EQ(plan.status, 0) << plan.out << plan.err;
  EXPECT_NE(plan.out.find("\nInst oscivista (" PROJECT_VERSION_TEXT), std::string::npos) << plan.out;
  int installs = 0;
  for (size_t at = plan.out.find("\nInst "); at != std::string::npos; at = plan.out.find("\nInst ", at + 1)) ++installs;
  EXPECT_EQ(installs, 1) << "a dependency is missing here:\n" << plan.out;

  // dpkg into a root of its own, with a database of its own (which knows
  // none of the machine's packages: the dependencies were checked above).
  const std::string root = TempFolder("osv-root");
  fs::create_directories(root + "/var/lib/dpkg/info");
  fs::create_directories(root + "/var/lib/dpkg/updates");
  { std::ofstream status(root + "/var/lib/dpkg/status"); }
  const std::vector<std::string> dpkg{"dpkg", "--root=" + root, "--force-not-root", "--force-depends"};
  std::vector<std::string> add = dpkg;
  add.insert(add.end(), {"-i", *deb});
  const Result installed = RunProgram(add);
  ASSERT_EQ(installed.status, 0) << installed.out << installed.err;
  for (const char* p : kPrograms) {
    const Result v = RunProgram({root + "/usr/bin/" + p, "--version"}, {"DISPLAY", "XAUTHORITY"});
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out, std::string(p) + " " + PROJECT_VERSION_TEXT + "\n");
    ExportsTheExample(root + "/usr/bin/" + p, root + "/usr/share/oscivista/examples",
                      *dir + "/" + p + "-export.gif");
  }
  std::vector<std::string> purge = dpkg;
  purge.insert(purge.end(), {"--purge", "oscivista"});
  const Result purged = RunProgram(purge);
  EXPECT_EQ(purged.status, 0) << purged.out << purged.err;
  for (const std::string& f : FilesUnder(root))
    EXPECT_EQ(f.rfind("var/lib/dpkg/", 0), 0u) << f << " was left behind";
  EXPECT_FALSE(fs::exists(root + "/usr")) << "folders were left behind";
  EXPECT_FALSE(fs::exists(root + "/etc")) << "folders were left behind";
  fs::remove_all(root);
}

TEST_F(Package, InstallsOnThisMachineWithAptGet) {
  const char* wanted = std::getenv("OSCIVISTA_TEST_SYSTEM_INSTALL");
  if (!wanted || std::string(wanted) != "1")
    GTEST_SKIP() << "set OSCIVISTA_TEST_SYSTEM_INSTALL=1 (a throwaway machine, as root) to install it here";
  ASSERT_EQ(geteuid(), 0u) << "installing on this machine needs root";
  ASSERT_NE(RunProgram({"dpkg-query", "-W", "-f=${Status}", "oscivista"}).out, "install ok installed")
      << "an oscivista package is installed here already: left alone";
  const Result add = RunProgram({"apt-get", "install", "-y", "--no-install-recommends", *deb},
                         {"DEBIAN_FRONTEND=noninteractive"}, *dir, 600);
  ASSERT_EQ(add.status, 0) << add.out << add.err;
  for (const char* p : kPrograms) {
    const Result v = RunProgram({std::string("/usr/bin/") + p, "--version"}, {"DISPLAY", "XAUTHORITY"});
    EXPECT_EQ(v.status, 0);
    EXPECT_EQ(v.out, std::string(p) + " " + PROJECT_VERSION_TEXT + "\n");
    ExportsTheExample(std::string("/usr/bin/") + p, "/usr/share/oscivista/examples",
                      *dir + "/" + p + "-system-export.gif");
    EXPECT_EQ(RunProgram({"man", "-w", p}).out, std::string("/usr/share/man/man1/") + p + ".1.gz\n");
  }
  EXPECT_TRUE(fs::exists("/etc/X11/app-defaults/Oscivista"));
  const Result purge = RunProgram({"apt-get", "purge", "-y", "oscivista"}, {"DEBIAN_FRONTEND=noninteractive"}, *dir, 600);
  EXPECT_EQ(purge.status, 0) << purge.out << purge.err;
  EXPECT_FALSE(fs::exists("/usr/bin/oscivista"));
  EXPECT_FALSE(fs::exists("/etc/X11/app-defaults/Oscivista"));
  EXPECT_FALSE(fs::exists("/usr/share/oscivista"));
}

}  // namespace
