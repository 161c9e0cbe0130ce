// The install rules, checked on an install into a scratch prefix: every file
// in its place and nothing else, menu entries that the desktop's own checker
// accepts and that hand a file to the program, a MIME package that tells the
// file types apart, manual pages that render without a warning and say what
// the programs do, the application icon drawn from the program's own icons,
// and --version without a display.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "icons/icons.h"
#include "install_support.h"

using namespace install;
namespace fs = std::filesystem;

namespace {

struct Program {
  const char* name;   // the installed program
  const char* xclass; // its X resource class: its app-defaults file
};
const Program kPrograms[] = {
    {"oscivista", "Oscivista"},
#ifdef OSCIVISTA_MOTIF_INSTALLED
    {"oscivista-motif", "OscivistaMotif"},
#endif
};
const int kIconSizes[] = {16, 32, 48, 64, 128, 256};

class Install : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { tree = new ScratchInstall(); }
  static void TearDownTestSuite() {
    delete tree;
    tree = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(tree->ok()) << tree->log(); }
  static ScratchInstall* tree;
};
ScratchInstall* Install::tree = nullptr;

TEST_F(Install, PutsEveryFileInItsPlaceAndNothingElse) {
  std::set<std::string> expected;
  for (const Program& p : kPrograms) {
    expected.insert(std::string("bin/") + p.name);
    expected.insert(std::string("share/applications/") + p.name + ".desktop");
    expected.insert(std::string("share/man/man1/") + p.name + ".1.gz");
    expected.insert(std::string("etc/X11/app-defaults/") + p.xclass);
  }
  expected.insert("share/mime/packages/oscivista.xml");
  for (int size : kIconSizes)
    expected.insert("share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/oscivista.png");
  expected.insert("share/icons/hicolor/scalable/apps/oscivista.svg");
  expected.insert("share/doc/oscivista/README.md");
  // The example models, every one of them, as they are in the sources.
  for (const std::string& f : FilesUnder(EXAMPLES_DIR)) {
    expected.insert("share/oscivista/examples/" + f);
    EXPECT_EQ(ReadFile((*tree)("share/oscivista/examples/" + f)), ReadFile(std::string(EXAMPLES_DIR) + "/" + f))
        << f;
  }
  EXPECT_GT(expected.size(), 30u);
  const std::vector<std::string> files = FilesUnder(tree->prefix());
  EXPECT_EQ(std::set<std::string>(files.begin(), files.end()), expected);
  for (const Program& p : kPrograms) {
    const fs::perms perms = fs::status((*tree)(std::string("bin/") + p.name)).permissions();
    EXPECT_NE(perms & fs::perms::others_exec, fs::perms::none) << p.name;
  }
}

// The MIME types the package defines.
std::set<std::string> MimeTypesOf(const std::string& xml) {
  std::set<std::string> types;
  const std::regex type("<mime-type type=\"([^\"]+)\"");
  for (std::sregex_iterator it(xml.begin(), xml.end(), type), end; it != end; ++it) types.insert((*it)[1]);
  return types;
}

std::set<std::string> Split(const std::string& list, char sep) {
  std::set<std::string> out;
  std::string item;
  for (char c : list + sep) {
    if (c != sep) {
      item += c;
    } else if (!item.empty()) {
      out.insert(item);
      item.clear();
    }
  }
  return out;
}

TEST_F(Install, DesktopEntriesPassTheCheckerAndHandTheFileToTheirProgram) {
  const std::set<std::string> types = MimeTypesOf(ReadFile((*tree)("share/mime/packages/oscivista.xml")));
  ASSERT_EQ(types.size(), 3u);
  std::set<std::string> names;
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    const std::string entry = (*tree)(std::string("share/applications/") + p.name + ".desktop");
    const Result check = RunProgram({"desktop-file-validate", entry});
    EXPECT_EQ(check.status, 0) << check.out << check.err;
    EXPECT_EQ(check.out + check.err, "");

    auto keys = DesktopEntry(entry);
    EXPECT_EQ(keys["Type"], "Application");
    EXPECT_EQ(keys["Terminal"], "false");
    names.insert(keys["Name"]);
    // A file of the file manager: one argument, however odd its name.
    const std::string file = "/tmp/Modèles d'essai/Bâtiment à 10 étages.vol";
    const std::vector<std::string> argv = ExpandExec(keys["Exec"], ExecFields{file, FileUri(file), "", "", entry});
    ASSERT_EQ(argv.size(), 2u) << keys["Exec"];
    EXPECT_EQ(argv[0], p.name) << "the entry runs another program";
    EXPECT_TRUE(fs::exists((*tree)("bin/" + argv[0])));
    EXPECT_EQ(argv[1], file) << "the entry does not pass the file's path (%f)";
    // Its icon, its file types and its windows' class are the installed ones.
    EXPECT_TRUE(fs::exists((*tree)("share/icons/hicolor/48x48/apps/" + keys["Icon"] + ".png"))) << keys["Icon"];
    EXPECT_TRUE(fs::exists((*tree)("share/icons/hicolor/scalable/apps/" + keys["Icon"] + ".svg"))) << keys["Icon"];
    EXPECT_EQ(Split(keys["MimeType"], ';'), types);
    EXPECT_TRUE(fs::exists((*tree)("etc/X11/app-defaults/" + keys["StartupWMClass"]))) << keys["StartupWMClass"];
    EXPECT_EQ(keys["StartupWMClass"], p.xclass);
  }
  EXPECT_EQ(names.size(), std::size(kPrograms)) << "a user cannot tell the entries apart";
}

TEST_F(Install, MimePackageIsValidAndTellsTheFileTypesApart) {
  const Result lint = RunProgram({"xmllint", "--noout", (*tree)("share/mime/packages/oscivista.xml")});
  EXPECT_EQ(lint.status, 0) << lint.err;
  EXPECT_EQ(lint.err, "");
  // The databases built from the installed files, as the package's
  // triggers build them under /usr, here in a copy of share/.
  const std::string dir = TempFolder("osv-mime");
  ASSERT_FALSE(dir.empty());
  const std::string share = dir + "/share";
  fs::create_directories(share + "/mime");
  fs::copy((*tree)("share/mime/packages"), share + "/mime/packages");
  fs::copy((*tree)("share/applications"), share + "/applications");
  // Looked up there, with the programs on the PATH as under /usr/bin: a
  // desktop offers only the entries whose program it finds.
  const char* path = getenv("PATH");
  const std::vector<std::string> env = {"XDG_DATA_DIRS=" + share + ":/usr/share", "XDG_DATA_HOME=" + dir + "/home",
                                        "PATH=" + (*tree)("bin") + ":" + (path ? path : "/usr/bin:/bin")};
  const Result types = RunProgram({"update-mime-database", share + "/mime"}, env);
  ASSERT_EQ(types.status, 0) << types.out << types.err;
  EXPECT_EQ(types.err, "");
  const Result apps = RunProgram({"update-desktop-database", share + "/applications"}, env);
  ASSERT_EQ(apps.status, 0) << apps.out << apps.err;
  EXPECT_EQ(apps.out + apps.err, "");
  const std::string view = "_ORTHO 1 SHOWNODES 0 SHOWEDGES 1 SHOWSIDES 1\nNodeRadius 0.1 EdgeRadius 0.05\n";
  struct Case {
    const char* name;
    std::string text;
    const char* type;
  };
  const Case cases[] = {
      {"Bâtiment.vol", "Frame\n2 nodes\nA 0 0 0\nB 1 0 0\n", "application/x-oscivista-geometry"},
      {"tower.unv", "    -1\n    15\n", "application/x-universal-file"},
      {"TOWER.UFF", "    -1\n    15\n", "application/x-universal-file"},
      // View files by their contents, whatever their name.
      {"building.cfg", view, "application/x-oscivista-view"},
      {"saved view", view, "application/x-oscivista-view"},
      // Other .cfg files are not taken.
      {"server.cfg", "[server]\nport = 80\n", "text/plain"},
      {"notes.txt", view, "text/plain"},
  };
  for (const Case& c : cases) {
    std::ofstream(dir + "/" + c.name) << c.text;
    const Result r = RunProgram({"gio", "info", "-a", "standard::content-type", dir + "/" + c.name}, env);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(std::string("standard::content-type: ") + c.type + "\n"), std::string::npos)
        << c.name << ": " << r.out;
  }
  // Both programs are offered for each type.
  for (const std::string& type : MimeTypesOf(ReadFile((*tree)("share/mime/packages/oscivista.xml")))) {
    const Result r = RunProgram({"gio", "mime", type}, env);
    EXPECT_EQ(r.status, 0) << r.err;
    for (const Program& p : kPrograms)
      EXPECT_NE(r.out.find(std::string("\t") + p.name + ".desktop\n"), std::string::npos) << type << ": " << r.out;
  }
  fs::remove_all(dir);
}

// The options the program's --help names.
std::set<std::string> OptionsOf(const std::string& usage) {
  std::set<std::string> options;
  const std::regex option("--[a-z]+");
  for (std::sregex_iterator it(usage.begin(), usage.end(), option), end; it != end; ++it) options.insert(it->str());
  return options;
}

TEST_F(Install, ManualPagesRenderWithoutWarningsAndSayWhatTheProgramsDo) {
  for (const Program& p : kPrograms) {
    SCOPED_TRACE(p.name);
    const std::string page = (*tree)(std::string("share/man/man1/") + p.name + ".1.gz");
    const std::string source = RunProgram({"gzip", "-dc", page}).out;
    ASSERT_FALSE(source.empty());
    const std::string copy = TempFolder("osv-man") + "/page.1";
    std::ofstream(copy) << source;
    const Result groff = RunProgram({"groff", "-ww", "-man", "-Tutf8", "-z", copy});
    EXPECT_EQ(groff.status, 0);
    EXPECT_EQ(groff.err, "") << "groff warns";
    fs::remove_all(fs::path(copy).parent_path());

    const Result man = RunProgram({"man", "--warnings=all", "-l", page}, {"MANWIDTH=80", "MANPAGER=cat", "PAGER=cat"});
    EXPECT_EQ(man.status, 0);
    EXPECT_EQ(man.err, "") << "man warns";
    // The page as words: lines are filled and justified.
    const std::string text = std::regex_replace(man.out, std::regex("[ ]+"), " ");
    for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "OPTIONS", "EXPORT WITHOUT A DISPLAY", "FILES",
                                "EXIT STATUS", "EXAMPLES", "SEE ALSO"})
      EXPECT_NE(text.find(std::string("\n") + section + "\n"), std::string::npos) << section;
    EXPECT_NE(text.find(std::string(p.name) + " - "), std::string::npos);
    EXPECT_NE(text.find("Oscivista " OSCIVISTA_VERSION), std::string::npos) << "not the program's version";
    // Every option of the usage the program prints.
    const Result help = RunProgram({(*tree)(std::string("bin/") + p.name), "--help"}, {"DISPLAY"});
    EXPECT_EQ(help.status, 0);
    const std::set<std::string> options = OptionsOf(help.out);
    EXPECT_GE(options.size(), 10u) << help.out;
    for (const std::string& o : options) EXPECT_NE(text.find(o), std::string::npos) << o << " is not in the page";
    // The installed files it names, in the installed places.
    const std::string appDefaults = (*tree)(std::string("etc/X11/app-defaults/") + p.xclass);
    const std::string examples = (*tree)("share/oscivista/examples");
    EXPECT_NE(text.find(appDefaults), std::string::npos);
    EXPECT_NE(text.find(examples + "/building.vol"), std::string::npos);
    for (const std::string& f : {std::string("building.vol"), std::string("tower.unv"),
                                 std::string("tower_complex.unv")})
      if (text.find(examples + "/" + f) != std::string::npos) {
        EXPECT_TRUE(fs::exists(examples + "/" + f)) << f;
      }
  }
}

TEST_F(Install, VersionIsPrintedWithoutADisplay) {
  for (const Program& p : kPrograms) {
    const Result r = RunProgram({(*tree)(std::string("bin/") + p.name), "--version"}, {"DISPLAY", "XAUTHORITY"});
    EXPECT_EQ(r.status, 0) << p.name;
    EXPECT_EQ(r.out, std::string(p.name) + " " + PROJECT_VERSION_TEXT + "\n");
    EXPECT_EQ(r.err, "");
  }
}

// --- The application icon -----------------------------------------------------

struct Rgba {
  int w = 0, h = 0;
  std::vector<unsigned char> px;
  const unsigned char* at(int x, int y) const { return &px[((size_t)y * w + x) * 4]; }
};

bool ReadRgba(const std::string& path, Rgba& out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGBA;
  out.w = (int)image.width;
  out.h = (int)image.height;
  out.px.assign(PNG_IMAGE_SIZE(image), 0);
  const bool ok = png_image_finish_read(&image, nullptr, out.px.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

// The icons the application icon is made of, and where each sits in the
// 32 x 32 picture: their 14 x 14 middle, a pixel from the edge, two apart.
struct Cell {
  const vIcon* icon;
  int x, y;
};
const Cell kCells[] = {{&repicon, 1, 1}, {&nodeicon, 17, 1}, {&sideicon, 1, 17}, {&suivicon, 17, 17}};

// Pixels of the picture at logical pixel (lx, ly) of a 32 x 32 grid drawn at
// `scale`, shifted by `offset`, that differ from the icon's pixel there.
int IconPixelsDiffering(const Rgba& png, int scale, int offset) {
  int differing = 0;
  for (const Cell& c : kCells)
    for (int y = 1; y < 15; ++y)
      for (int x = 1; x < 15; ++x) {
        unsigned char rgb[3];
        if (!c.icon->Pixel(x, y, rgb)) continue;
        const int px = offset + (c.x + x - 1) * scale + scale / 2, py = offset + (c.y + y - 1) * scale + scale / 2;
        const unsigned char* p = png.at(px, py);
        differing += p[0] != rgb[0] || p[1] != rgb[1] || p[2] != rgb[2] || p[3] != 255;
      }
  return differing;
}

TEST_F(Install, TheIconIsDrawnFromTheProgramsOwnIconsAtEverySize) {
  for (int size : kIconSizes) {
    SCOPED_TRACE(size);
    Rgba png;
    const std::string s = std::to_string(size);
    ASSERT_TRUE(ReadRgba((*tree)("share/icons/hicolor/" + s + "x" + s + "/apps/oscivista.png"), png));
    ASSERT_EQ(png.w, size);
    ASSERT_EQ(png.h, size);
    // A rounded tile: corners clear, middle opaque.
    EXPECT_EQ(png.at(0, 0)[3], 0);
    EXPECT_EQ(png.at(size - 1, size - 1)[3], 0);
    EXPECT_EQ(png.at(size / 2, size / 2)[3], 255);
    if (size == 16) {
      // Only the marker fits: the command bar's own icon, pixel for pixel.
      int differing = 0;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
          unsigned char rgb[3];
          if (repicon.Pixel(x, y, rgb))
            differing += std::memcmp(png.at(x, y), rgb, 3) != 0 || png.at(x, y)[3] != 255;
        }
      EXPECT_EQ(differing, 0);
    } else {
      const int scale = size / 32;
      EXPECT_EQ(IconPixelsDiffering(png, scale, (size - 32 * scale) / 2), 0);
    }
  }
}

TEST_F(Install, TheScalableIconIsTheSamePicture) {
  const std::string svgPath = (*tree)("share/icons/hicolor/scalable/apps/oscivista.svg");
  const Result lint = RunProgram({"xmllint", "--noout", svgPath});
  EXPECT_EQ(lint.status, 0) << lint.err;
  const std::string svg = ReadFile(svgPath);
  EXPECT_NE(svg.find("viewBox=\"0 0 32 32\""), std::string::npos);
  // Its squares, painted on a 32 x 32 grid, against the 32-pixel PNG.
  Rgba grid;
  grid.w = grid.h = 32;
  grid.px.assign(32 * 32 * 4, 0);
  const std::regex rect("<rect x=\"([0-9]+)\" y=\"([0-9]+)\" width=\"([0-9]+)\" height=\"1\" fill=\"#([0-9a-f]{6})\"/>");
  int rects = 0;
  for (std::sregex_iterator it(svg.begin(), svg.end(), rect), end; it != end; ++it, ++rects) {
    const int x = std::stoi((*it)[1]), y = std::stoi((*it)[2]), w = std::stoi((*it)[3]);
    const long colour = std::stol((*it)[4], nullptr, 16);
    ASSERT_LE(x + w, 32);
    ASSERT_LT(y, 32);
    for (int i = x; i < x + w; ++i) {
      unsigned char* p = &grid.px[((size_t)y * 32 + i) * 4];
      p[0] = (unsigned char)(colour >> 16), p[1] = (unsigned char)(colour >> 8), p[2] = (unsigned char)colour;
      p[3] = 255;
    }
  }
  EXPECT_GT(rects, 50);
  EXPECT_EQ(IconPixelsDiffering(grid, 1, 0), 0);
}

}  // namespace
