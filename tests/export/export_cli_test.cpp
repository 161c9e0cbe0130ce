// The programs' --export, run as a user runs it, with no X server at all:
// a mode of the building and of the tower to GIF and PNG, read back with
// giflib and libpng; each wrong command line or unwritable place gives its
// message and status and leaves no file. Every test runs on both programs.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <tuple>
#include <set>
#include <string>
#include <vector>

#include "model_text.h"
#include "picture_decode.h"
#include "picture_png.h"
#include "readers/uff.h"
#include "readers/volume.h"
#include "scratch.h"

namespace fs = std::filesystem;

namespace {

// One program under test; name labels the test instances and exe is the path that RunProgram runs.
struct Program {
  const char* name;
  const char* exe;
};
// Lets gtest print a Program parameter by its name in failure messages and test lists.
void PrintTo(const Program& p, std::ostream* os) { *os << p.name; }

// The Athena build is always tested; the Motif build only when the build defines
// OSCIVISTA_MOTIF_EXE.
std::vector<Program> Programs() {
  std::vector<Program> p{{"athena", OSCIVISTA_EXE}};
#ifdef OSCIVISTA_MOTIF_EXE
  p.push_back({"motif", OSCIVISTA_MOTIF_EXE});
#endif
  return p;
}

// What a run left: status stays -1 when fork or waitpid failed, and out and err hold the captured
// standard output and error.
struct Outcome {
  int status = -1;
  std::string out, err;
};

// Runs exe with args in `cwd`, without DISPLAY (and without XAUTHORITY):
// nothing can reach an X server.
Outcome RunProgram(const std::string& exe, const std::vector<std::string>& args, const fs::path& cwd) {
  // The capture files sit in cwd itself, so they have to be removed before the test lists that
  // folder.
  const fs::path outPath = cwd / ".stdout", errPath = cwd / ".stderr";
  const pid_t pid = fork();
  // Child: DISPLAY and XAUTHORITY go before exec, so the program cannot reach an X server.
  if (pid == 0) {
    unsetenv("DISPLAY");
    unsetenv("XAUTHORITY");
    // Statuses 126 (chdir failed) and 127 (exec failed) keep these failures apart from the
    // statuses 0, 1 and 2 the tests expect from the program.
    if (chdir(cwd.c_str()) != 0) _exit(126);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(out, 1);
    dup2(err, 2);
    // argv[0] is the full exe path, followed by args in order and the null terminator execv
    // requires.
    std::vector<char*> argv{const_cast<char*>(exe.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  Outcome r;
  int st = 0;
  // A normal exit gives its status; a death by signal gives 128 plus the signal, e.g. 139 for
  // signal 11.
  if (pid > 0 && waitpid(pid, &st, 0) == pid) r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  r.out = ovfiles::ReadFile(outPath);
  r.err = ovfiles::ReadFile(errPath);
  // With the capture files gone, Listing(dir) shows only what the program itself wrote.
  fs::remove(outPath);
  fs::remove(errPath);
  return r;
}

// Names only, one level deep, hidden files included.
std::set<std::string> Listing(const fs::path& dir) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

// Counts newline characters: "a\n" gives 1, and text without a final newline counts one line
// fewer.
int Lines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

const std::string kExamples = EXAMPLES_DIR;
// Nodes and lines without modes.
const std::string kGeometryOnly = std::string(UFF_FIXTURES_DIR) + "/split_geometry.unv";

// Why a new file cannot be made in /sys here ("Permission denied", or
// "Read-only file system" where it is mounted so).
std::string SysReason() {
  // Tries to create a file in /sys the way the program would, so strerror gives the same reason
  // text it should print, e.g. "Permission denied"; O_EXCL keeps an existing file untouched.
  const int fd = open("/sys/oscivista-probe", O_WRONLY | O_CREAT | O_EXCL, 0644);
  if (fd >= 0) {
    close(fd);
    unlink("/sys/oscivista-probe");
    // If the create worked it is undone, and this marker goes into the expected message in place
    // of a reason.
    return "(writable here)";
  }
  return std::strerror(errno);
}

// Image count of a mode as the readers give it.
int BuildingModeImages() {
  int status = 0;
  def_volvmo* s = new def_volvmo((kExamples + "/building.vol").c_str(), status);
  // The volume reader's status 0 or 1 counts as read; any other status gives -1, which fails the
  // count check in ModeToGif.
  const int n = status <= 1 ? s->GetNbrImages() : -1;
  delete s;
  return n;
}
int TowerModeImages() {
  int status = 0;
  const std::string t = kExamples + "/tower.unv";
  def_uff* s = new def_uff(t.c_str(), t.c_str(), status);
  // The universal file reader is accepted only on status 0.
  const int n = status == 0 ? s->GetNbrImages() : -1;
  delete s;
  return n;
}

// Each test gets a fresh scratch folder, and Export runs the parameter's program in it, so
// relative output names such as "mode.gif" land there.
class ExportTest : public ::testing::TestWithParam<Program> {
 protected:
  void SetUp() override { dir = ovfiles::TestScratch().path(); }
  Outcome Export(const std::vector<std::string>& args) { return RunProgram(GetParam().exe, args, dir); }
  fs::path dir;
};

// images gives the frame count the readers report, counted apart from the export; width 0 means no
// --size option.
struct ModeCase {
  const char* name;
  std::vector<std::string> model;  // model and its options
  int (*images)();
  int width, height;  // 0: the default size
};

// Exports the mode to GIF with options before the model and to PNG with options after it, then
// checks: both at the expected size, one GIF frame per image with each frame differing from the
// one before by more than 20 pixels, the PNG equal to the first frame, enough lit pixels, and
// exactly the two files in the folder.
void ModeToGif(ExportTest& t, const ModeCase& c, const fs::path& dir,
               const std::function<Outcome(const std::vector<std::string>&)>& run) {
  const int images = c.images();
  ASSERT_GT(images, 1);
  std::vector<std::string> size;
  if (c.width) size = {"--size", std::to_string(c.width) + "x" + std::to_string(c.height)};
  // 700 x 409 is the size the export must give when no --size is given.
  const int w = c.width ? c.width : 700, h = c.height ? c.height : 409;

  std::vector<std::string> gifArgs{"--export", "mode.gif"};
  gifArgs.insert(gifArgs.end(), size.begin(), size.end());
  gifArgs.insert(gifArgs.end(), c.model.begin(), c.model.end());
  const Outcome gif = run(gifArgs);
  ASSERT_EQ(gif.status, 0) << gif.err;
  EXPECT_EQ(gif.err, "");

  // The PNG of the same view: options after the model this time.
  std::vector<std::string> pngArgs(c.model);
  pngArgs.insert(pngArgs.end(), {"--export", "mode.png"});
  pngArgs.insert(pngArgs.end(), size.begin(), size.end());
  const Outcome png = run(pngArgs);
  ASSERT_EQ(png.status, 0) << png.err;

  DecodedGif decoded;
  ASSERT_TRUE(DecodeGif((dir / "mode.gif").string(), decoded)) << decoded.error;
  EXPECT_EQ(decoded.width, w);
  EXPECT_EQ(decoded.height, h);
  ASSERT_EQ(static_cast<int>(decoded.frames.size()), images);
  for (int i = 1; i < images; ++i)
    EXPECT_GT(DifferingPixels(decoded.frames[static_cast<size_t>(i)], decoded.frames[static_cast<size_t>(i - 1)]),
              20)
        << "frames " << i - 1 << " and " << i << " look the same";
  Picture picture;
  ASSERT_TRUE(ReadPng((dir / "mode.png").string(), picture));
  EXPECT_EQ(picture.width, w);
  EXPECT_EQ(picture.height, h);
  // Zero differing pixels: the PNG shows the mode's first image, and the GIF's first frame came
  // through exactly.
  EXPECT_EQ(DifferingPixels(decoded.frames[0], picture), 0);
  // Something was drawn: the model covers a good part of the picture.
  long lit = 0;
  // A pixel counts as lit when any channel is non-zero; at 700 x 409 the threshold w*h/50 is 5726
  // pixels.
  for (size_t i = 0; i < picture.rgb.size(); i += 3)
    lit += picture.rgb[i] + picture.rgb[i + 1] + picture.rgb[i + 2] > 0;
  EXPECT_GT(lit, static_cast<long>(w) * h / 50);
  (void)t;
  EXPECT_EQ(Listing(dir), (std::set<std::string>{"mode.gif", "mode.png"}));
}

TEST_P(ExportTest, BuildingModeToGifWithoutADisplay) {
  // The building with mode 2 at the default size.
  ModeToGif(*this, ModeCase{"building", {kExamples + "/building.vol", "--modes", "--mode", "2"}, BuildingModeImages, 0, 0},
            dir, [this](const std::vector<std::string>& a) { return Export(a); });
}

TEST_P(ExportTest, TowerModeToGifWithoutADisplay) {
  // The tower at 240 x 320, taller than wide.
  ModeToGif(*this, ModeCase{"tower", {kExamples + "/tower.unv"}, TowerModeImages, 240, 320}, dir,
            [this](const std::vector<std::string>& a) { return Export(a); });
}

TEST_P(ExportTest, FourViewsAndAxisViewsDrawDifferentPictures) {
  const std::string model = kExamples + "/building.vol";
  std::vector<Picture> pictures;
  for (const char* view : {"start", "x+", "z+", "four"}) {
    // Output names: "start" gives vs.png, "four" gives v4.png, and the axis views keep theirs,
    // e.g. vx+.png.
    const std::string out = std::string("v") + (view[0] == 'f' ? "4" : view[0] == 's' ? "s" : view) + ".png";
    const Outcome r = Export({"--export", out, "--size", "160x120", "--view", view, model});
    ASSERT_EQ(r.status, 0) << view << ": " << r.err;
    Picture p;
    ASSERT_TRUE(ReadPng((dir / out).string(), p)) << view;
    // Each view is compared with every earlier one, so the four views give six pairs that must
    // each differ by more than 100 pixels.
    for (const Picture& q : pictures) EXPECT_GT(DifferingPixels(p, q), 100) << view;
    pictures.push_back(p);
  }
}

// A geometry whose universal file holds no mode: its picture at rest.
TEST_P(ExportTest, AGeometryOnlyGivesItsPicture) {
  // The same geometry that cannot go to a .gif (see geometryOnlyToGif below) exports to PNG.
  const Outcome r = Export({"--export", "g.png", "--size", "200x150", kGeometryOnly});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  Picture p;
  ASSERT_TRUE(ReadPng((dir / "g.png").string(), p));
  long lit = 0;
  for (size_t i = 0; i < p.rgb.size(); i += 3) lit += p.rgb[i] + p.rgb[i + 1] + p.rgb[i + 2] > 0;
  // 200 lit pixels out of 200 x 150 = 30000.
  EXPECT_GT(lit, 200L) << "nothing drawn";
}

// The readers' progress lines are the window's: an export prints nothing on
// success, unless asked to.
TEST_P(ExportTest, ProgressLinesOnlyWhenVerbose) {
  // The tower with one mode and the building with its modes, so both readers' progress paths run.
  for (const std::vector<std::string>& model :
       {std::vector<std::string>{kExamples + "/tower.unv", "--mode", "2"},
        std::vector<std::string>{kExamples + "/building.vol", "--modes"}}) {
    SCOPED_TRACE(model[0]);
    std::vector<std::string> args{"--export", "quiet.png", "--size", "64x48"};
    args.insert(args.end(), model.begin(), model.end());
    const Outcome quiet = Export(args);
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.out, "");
    EXPECT_EQ(quiet.err, "");
    // Index 1 is the output name because args starts with "--export"; --verbose goes last, after
    // the model.
    args[1] = "verbose.png";
    args.push_back("--verbose");
    const Outcome verbose = Export(args);
    ASSERT_EQ(verbose.status, 0) << verbose.err;
    EXPECT_EQ(verbose.err, "");
    if (model[0].find(".unv") != std::string::npos) {
      // rfind at position 0 tests that the output starts with this text.
      EXPECT_EQ(verbose.out.rfind("Number of nodes:", 0), 0u) << verbose.out.substr(0, 200);
      EXPECT_NE(verbose.out.find("freq="), std::string::npos);
    }
    Picture a, b;
    ASSERT_TRUE(ReadPng((dir / "quiet.png").string(), a));
    ASSERT_TRUE(ReadPng((dir / "verbose.png").string(), b));
    // Verbose output changes only the text printed, never the picture.
    EXPECT_EQ(DifferingPixels(a, b), 0);
  }
}

// A universal model's view file beside it, as Save Config writes it, is
// the export's view too.
TEST_P(ExportTest, AUniversalModelsViewFileIsApplied) {
  // A copy, so the view file is written beside it in the scratch folder and the examples stay as
  // they are.
  fs::copy_file(kExamples + "/tower.unv", dir / "tower.unv");
  ASSERT_EQ(Export({"--export", "fitted.png", "--size", "80x60", "tower.unv"}).status, 0);
  // The view file holds only a background setting, which the corner check below expects white.
  ovfiles::WriteFile(dir / "tower.cfg", "_COULEUR_FOND 15\n");
  const Outcome r = Export({"--export", "viewed.png", "--size", "80x60", "tower.unv"});
  ASSERT_EQ(r.status, 0) << r.err;
  Picture fitted, viewed;
  ASSERT_TRUE(ReadPng((dir / "fitted.png").string(), fitted));
  ASSERT_TRUE(ReadPng((dir / "viewed.png").string(), viewed));
  const unsigned char* corner = viewed.pixel(0, 0);
  EXPECT_EQ(corner[0] + corner[1] + corner[2], 3 * 255) << "the view file's white background is not there";
  corner = fitted.pixel(0, 0);
  // Without a view file the corner is black, so the white corner above comes from the file.
  EXPECT_EQ(corner[0] + corner[1] + corner[2], 0);
}

TEST_P(ExportTest, HelpGoesToStandardOutput) {
  const Outcome r = Export({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("Usage: "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("--export OUT"), std::string::npos);
  EXPECT_EQ(r.err, "");
}

TEST_P(ExportTest, AWrongOptionPrintsTheUsageOnStandardErrorWithoutADisplay) {
  const Outcome r = Export({"--bogus", kExamples + "/building.vol"});
  // Status 2 marks a command line refused before any model is read; the message starts with the
  // program's file name.
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err.rfind(std::string(fs::path(GetParam().exe).filename()) + ": unknown option '--bogus'\nUsage: ", 0),
            0u)
      << r.err;
  EXPECT_EQ(r.out, "");
}

struct ErrorCase {
  const char* name;
  // Placeholders in args and message are replaced by paths and texts known only at run time.
  std::vector<std::string> args;  // OUT stands for the output path, MISSING for a model that is not there
  int status;
  std::string message;  // after "<program>: "
};
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.name; }

class ExportErrors : public ::testing::TestWithParam<std::tuple<Program, ErrorCase>> {};

// For every case: the expected status, exactly one line on standard error naming the program, and
// an empty scratch folder afterwards.
TEST_P(ExportErrors, GiveOneLineAndTheirStatusAndLeaveNoFile) {
  const Program& prog = std::get<0>(GetParam());
  const ErrorCase& c = std::get<1>(GetParam());
  const fs::path dir = ovfiles::TestScratch().path();
  std::vector<std::string> args;
  std::string expected = c.message;
  // Each placeholder is replaced at every occurrence, in the order listed; "OUT.png" becomes the
  // scratch path of out.gif.png.
  auto replace = [&](std::string s) {
    for (auto [from, to] : {std::pair<std::string, std::string>{"OUT", (dir / "out.gif").string()},
                            {"MISSING", (dir / "missing.vol").string()},
                            {"BUILDING", kExamples + "/building.vol"},
                            {"GEOMETRYONLY", kGeometryOnly},
                            {"SYSREASON", SysReason()}}) {
      for (size_t at; (at = s.find(from)) != std::string::npos;) s.replace(at, from.size(), to);
    }
    return s;
  };
  for (const std::string& a : c.args) args.push_back(replace(a));
  expected = replace(expected);
  const Outcome r = RunProgram(prog.exe, args, dir);
  EXPECT_EQ(r.status, c.status) << r.err;
  EXPECT_EQ(r.err, std::string(fs::path(prog.exe).filename()) + ": " + expected + "\n");
  EXPECT_EQ(Lines(r.err), 1);
  // The streamed text is built only when the check fails, so it names a file that was left behind.
  EXPECT_TRUE(Listing(dir).empty()) << *Listing(dir).begin();
}

// Status 1 for failures met while exporting (paths, models, modes, image ranges), status 2 for
// malformed command lines; the building's last image is 250.
std::vector<ErrorCase> ErrorCases() {
  return {
      // A folder no one may write in, root included.
      {"unwritablePath", {"--export", "/sys/oscivista-out.gif", "BUILDING", "--modes"}, 1,
       "/sys/oscivista-out.gif: SYSREASON"},
      {"missingFolder", {"--export", "OUT/x.png", "BUILDING"}, 1, "OUT/x.png: No such file or directory"},
      {"missingModel", {"--export", "OUT", "MISSING", "--modes"}, 1,
       "MISSING: Image (vol) file not found or corrupted"},
      {"missingMode", {"--export", "OUT", "BUILDING", "--mode", "99"}, 1, "mode 99: Invalid mode number: choose 1 to 6"},
      {"badSize", {"--export", "OUT", "--size", "700by409", "BUILDING"}, 2,
       "option '--size' needs WIDTHxHEIGHT, each from 1 to 8192, not '700by409'"},
      {"badOption", {"--export", "OUT", "--colour", "red", "BUILDING"}, 2, "unknown option '--colour'"},
      {"toolkitOption", {"-display", ":0", "--export", "OUT", "BUILDING"}, 2, "unknown option '-display'"},
      {"imagesPastTheEnd", {"--export", "OUT", "--images", "900-901", "BUILDING"}, 1,
       "image 900 is past the last image (250)"},
      // A range that runs past the end is refused, not cut short.
      {"imagesRunPastTheEnd", {"--export", "OUT", "--images", "1-9999", "BUILDING"}, 1,
       "image 9999 is past the last image (250)"},
      {"imagesRunPastTheEndToPng", {"--export", "OUT.png", "--images", "250-251", "BUILDING"}, 1,
       "image 251 is past the last image (250)"},
      // A geometry without modes has no motion for a .gif.
      {"geometryOnlyToGif", {"--export", "OUT", "GEOMETRYONLY"}, 1, "GEOMETRYONLY: geometry only, no mode to animate"},
      {"modeOfAGeometryOnly", {"--export", "OUT", "GEOMETRYONLY", "--mode", "1"}, 1,
       "mode 1: Invalid mode number: the file holds no mode"},
  };
}

// Test names like "badSize_athena": case name, then program name.
std::string ErrorName(const ::testing::TestParamInfo<std::tuple<Program, ErrorCase>>& i) {
  return std::string(std::get<1>(i.param).name) + "_" + std::get<0>(i.param).name;
}

INSTANTIATE_TEST_SUITE_P(Programs, ExportTest, ::testing::ValuesIn(Programs()),
                         [](const ::testing::TestParamInfo<Program>& i) { return std::string(i.param.name); });
// Every error case runs on every program: 12 cases times one or two programs.
INSTANTIATE_TEST_SUITE_P(Cases, ExportErrors,
                         ::testing::Combine(::testing::ValuesIn(Programs()), ::testing::ValuesIn(ErrorCases())),
                         ErrorName);

}  // namespace
