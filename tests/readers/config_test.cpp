// View configuration files (.cfg): the written text, reading back, the
// display preset, conformance and damaged or hostile files.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <sys/resource.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "readers_fixture.h"
#include "scene/anime.h"
#include "scene/render.h"
#include "view/camera.h"
#include "view/config.h"
#include "without_override.h"

using ovtest::ReaderTest;

namespace {

// Fixture for the view configuration readers; SetExample puts every global that Sauve_Config
// writes into one known state, so a saved file can be compared with kExampleText byte for byte.
class ConfigTest : public ReaderTest {
 protected:
  // The settings of the documented example file.
  static void SetExample() {
    // Every global that appears in the written text is set, so nothing left by an earlier test can
    // change the file; each value here matches one token of kExampleText.
    _ORTHO = 1;
    SHOWNODES = 0;
    SHOWEDGES = 1;
    SHOWSIDES = 1;
    NodeRadius = 0.1;
    EdgeRadius = 0.05;
    _CENTER_X = _CENTER_Y = _CENTER_Z = 0.0f;
    // Both angles print back unchanged at six significant digits, as 0.785398 and 0.61548, which
    // the exact comparison with kExampleText relies on.
    _THETA = 0.785398f;
    _PHI = 0.61548f;
    _GAMMA = 0.0f;
    _DIST = 5000.0f;
    _LARGEUR = 10.0f;
    _N_SKIP_IMAGE = 0;
    _COULEUR_FOND = 0;
  }
};

// The exact output for SetExample: sixteen keys on eight lines, with the leading space before
// _LARGEUR part of the expected text.
const char* kExampleText =
    "_ORTHO 1 SHOWNODES 0 SHOWEDGES 1 SHOWSIDES 1\n"
    "NodeRadius 0.1 EdgeRadius 0.05\n"
    "_CENTER_X 0 _CENTER_Y 0 _CENTER_Z 0\n"
    "_THETA 0.785398 _PHI 0.61548 _GAMMA 0\n"
    "_DIST 5000\n"
    " _LARGEUR 10\n"
    "_N_SKIP_IMAGE 0\n"
    "_COULEUR_FOND 0\n";

TEST_F(ConfigTest, WritesTheEightLinesOfTheExample) {
  SetExample();
  const std::string p = Path("view.cfg");
  ASSERT_EQ(Sauve_Config(p.c_str()), 0);
  EXPECT_EQ(ovtest::ReadFile(p), kExampleText);
  // Nothing else is left beside it.
  int files = 0;
  // Only regular files are counted, so a temporary or backup copy left by the save would raise the
  // count above 1.
  for (const auto& e : std::filesystem::directory_iterator(dir_)) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

// Each value hits one case of six-significant-digit output: 123456789 becomes 1.23457e+08,
// -0.000123456789 stays in fixed form as -0.000123457, 2886.75 keeps all six digits, 1e-05
// switches to an exponent and 0.5 loses its trailing zeros. Since the global locale uses a decimal
// comma, finding "0.5" also shows that the writer ignores it.
TEST_F(ConfigTest, WritesSixSignificantDigitsWithoutTrailingZeros) {
  SetExample();
  _DIST = 2886.75f;
  _LARGEUR = 1e-05f;
  NodeRadius = 123456789.0;
  EdgeRadius = -0.000123456789;
  _CENTER_X = 0.5f;
  // 3.14159274f rounds to 3.14159 at six significant digits.
  _THETA = 3.14159274f;
  const std::string p = Path("v.cfg");
  ASSERT_EQ(Sauve_Config(p.c_str()), 0);
  const std::string t = ovtest::ReadFile(p);
  EXPECT_NE(t.find("NodeRadius 1.23457e+08 EdgeRadius -0.000123457\n"), std::string::npos) << t;
  EXPECT_NE(t.find("_CENTER_X 0.5 _CENTER_Y 0"), std::string::npos) << t;
  EXPECT_NE(t.find("_THETA 3.14159 _PHI"), std::string::npos) << t;
  EXPECT_NE(t.find("\n_DIST 2886.75\n _LARGEUR 1e-05\n"), std::string::npos) << t;
}

TEST_F(ConfigTest, SaveThenReadRestoresEveryValue) {
  _ORTHO = 0;
  SHOWNODES = 1;
  SHOWEDGES = 0;
  SHOWSIDES = 1;
  NodeRadius = 0.0123456;
  EdgeRadius = 0.00789;
  _CENTER_X = 1.5f;
  _CENTER_Y = -2.25f;
  _CENTER_Z = 1234.56f;
  _THETA = 2.5f;
  _PHI = -0.3f;
  _GAMMA = 0.125f;
  _DIST = 750.0f;
  _LARGEUR = 42.5f;
  _N_SKIP_IMAGE = 3;
  _COULEUR_FOND = 15;
  const std::string p = Path("round.cfg");
  ASSERT_EQ(Sauve_Config(p.c_str()), 0);

  // After this reset all globals except SHOWSIDES differ from the saved values, so each check
  // below can only pass if Lecture_Config took the value from the file.
  SetExample();
  SHOWNODES = 0;
  // A conform file with a final line end returns 0, which is the case in which the view is
  // applied.
  ASSERT_EQ(Lecture_Config(p.c_str()), 0);
  EXPECT_EQ(_ORTHO, 0);
  EXPECT_EQ(SHOWNODES, 1);
  EXPECT_EQ(SHOWEDGES, 0);
  EXPECT_EQ(SHOWSIDES, 1);
  EXPECT_DOUBLE_EQ(NodeRadius, 0.0123456);
  EXPECT_DOUBLE_EQ(EdgeRadius, 0.00789);
  EXPECT_FLOAT_EQ(_CENTER_X, 1.5f);
  EXPECT_FLOAT_EQ(_CENTER_Y, -2.25f);
  EXPECT_FLOAT_EQ(_CENTER_Z, 1234.56f);
  EXPECT_FLOAT_EQ(_THETA, 2.5f);
  EXPECT_FLOAT_EQ(_PHI, -0.3f);
  EXPECT_FLOAT_EQ(_GAMMA, 0.125f);
  EXPECT_FLOAT_EQ(_DIST, 750.0f);
  EXPECT_FLOAT_EQ(_LARGEUR, 42.5f);
  EXPECT_EQ(_N_SKIP_IMAGE, 3);
  EXPECT_EQ(_COULEUR_FOND, 15);
  // The view was brought up to date and redrawn on the white background.
  const float dx = _EYE_X - _CENTER_X, dy = _EYE_Y - _CENTER_Y, dz = _EYE_Z - _CENTER_Z;
  EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), 750.0f, 0.01f);
  unsigned char px[4];
  // The pixel is sampled with no explicit redraw after the read, so its colour can only come from
  // background index 15 applied by Lecture_Config.
  gl_->readPixel(3, 3, px);
  EXPECT_EQ(px[0], 255);
  EXPECT_EQ(px[1], 255);
  EXPECT_EQ(px[2], 255);
}

// The same key gives 2 without a final line end and 0 with one. Only the conform read recomputes
// the eye, which with all three angles at zero lands at _CENTER_X + 1000. _THETA and _LARGEUR are
// absent from both files and keep their values.
TEST_F(ConfigTest, DistanceAloneWithAndWithoutFinalLineEnd) {
  _LARGEUR = 10.0f;
  // Captured before any read so the non-conform case can be checked against the untouched eye
  // position.
  const float eyeX = _EYE_X;
  _THETA = 0.0f;
  _PHI = 0.0f;
  _GAMMA = 0.0f;
  ASSERT_EQ(Lecture_Config(Put("a.cfg", "_DIST 1000").c_str()), 2);
  EXPECT_FLOAT_EQ(_DIST, 1000.0f);
  EXPECT_FLOAT_EQ(_EYE_X, eyeX);  // nothing recomputed
  ASSERT_EQ(Lecture_Config(Put("b.cfg", "_DIST 1000\n").c_str()), 0);
  EXPECT_FLOAT_EQ(_EYE_X, _CENTER_X + 1000.0f);
  EXPECT_FLOAT_EQ(_THETA, 0.0f);
  EXPECT_FLOAT_EQ(_LARGEUR, 10.0f);
}

TEST_F(ConfigTest, WireFramePresetWinsInEitherOrder) {
  const std::vector<std::string> files = {
      "_FILAIRE 1 _LARGEUR 20\n",
      "_LARGEUR 20\n_FILAIRE 1\n",
      "SHOWNODES 1 SHOWSIDES 1 _FILAIRE 1 NodeRadius 7 EdgeRadius 8 _LARGEUR 20 SHOWEDGES 0\n",
  };
  // Before each file the switches are set opposite to the preset and both radii to 3, so each
  // expectation can only hold if the preset wrote it.
  for (const std::string& text : files) {
    SHOWNODES = 1;
    SHOWEDGES = 0;
    SHOWSIDES = 1;
    NodeRadius = EdgeRadius = 3.0;
    ASSERT_EQ(Lecture_Config(Put("w.cfg", text).c_str()), 0) << text;
    EXPECT_EQ(SHOWNODES, 0) << text;
    EXPECT_EQ(SHOWEDGES, 1) << text;
    EXPECT_EQ(SHOWSIDES, 0) << text;
    EXPECT_DOUBLE_EQ(NodeRadius, 0.1) << text;
    EXPECT_DOUBLE_EQ(EdgeRadius, 0.06) << text;
  }
  // Starting with sides off makes SHOWSIDES 1 proof that _FILAIRE 0 turned them on.
  SHOWSIDES = 0;
  ASSERT_EQ(Lecture_Config(Put("w0.cfg", "_FILAIRE 0 _LARGEUR 10\n").c_str()), 0);
  EXPECT_EQ(SHOWSIDES, 1);
  EXPECT_DOUBLE_EQ(EdgeRadius, 0.03);
  // Other presets leave the switches and radii as read.
  ASSERT_EQ(Lecture_Config(Put("w2.cfg", "_FILAIRE 5 SHOWNODES 1 NodeRadius 2\n").c_str()), 0);
  EXPECT_EQ(SHOWNODES, 1);
  EXPECT_DOUBLE_EQ(NodeRadius, 2.0);
}

// One text to read, with the return it should get from Lecture_Config; label names the case in the
// SCOPED_TRACE output.
struct ReadCase {
  const char* label;
  std::string text;
  int result;
  float dist;        // _DIST afterwards (starts at 5000)
  int skip;          // _N_SKIP_IMAGE afterwards (starts at 0)
};

class ConfigRead : public ConfigTest {
 protected:
  void Check(const ReadCase& c);
};

// The two watched globals are reset before every read because all cases share them, and a value
// left by the previous case would hide a key that was not stored.
void ConfigRead::Check(const ReadCase& c) {
  _DIST = 5000.0f;
  _N_SKIP_IMAGE = 0;
  EXPECT_EQ(Lecture_Config(Put("c.cfg", c.text).c_str()), c.result);
  EXPECT_FLOAT_EQ(_DIST, c.dist);
  EXPECT_EQ(_N_SKIP_IMAGE, c.skip);
}

// The cases show that a read returns 0 only when the last token is the value of a known key
// followed by white space. Unknown or lower-case keys are passed over and reading goes on. Reading
// stops at the first value that does not parse and keeps what came before it; "12,5" stores 12 and
// still gives 2. A key glued to other characters is not recognised.
std::vector<ReadCase> ReadCases() {
  std::string garbage;
  // The bytes come from a fixed formula, so a failing case reproduces on every run.
  for (int i = 0; i < 5000; ++i) garbage += static_cast<char>((i * 101 + 3) % 256);
  const std::string longToken(5000, 'K');
  return {
      {"repeated_key_last_wins", "_DIST 10\n_N_SKIP_IMAGE 2 _DIST 20\n", 0, 20, 2},
      {"unknown_key_and_value_skipped", "_DIST 10\nZOOM 3\n_N_SKIP_IMAGE 4\n", 0, 10, 4},
      {"lower_case_keys_unknown", "_dist 10\n_n_skip_image 4\n_DIST 30\n", 0, 30, 0},
      {"lower_case_key_last", "_DIST 30\n_dist 10\n", 2, 30, 0},
      {"key_without_value", "_DIST 30\n_N_SKIP_IMAGE\n", 2, 30, 0},
      {"unknown_last_token", "_DIST 30\nend\n", 2, 30, 0},
      {"malformed_value_keeps_the_global", "_N_SKIP_IMAGE 6 _DIST far _N_SKIP_IMAGE 9\n", 2, 5000,
       6},
      {"comma_decimal", "_DIST 12,5\n", 2, 12, 0},
      {"crlf", "_DIST 40\r\n_N_SKIP_IMAGE 1\r\n", 0, 40, 1},
      {"tabs_and_one_line", "_DIST\t50 _N_SKIP_IMAGE\t2 ", 0, 50, 2},
      {"empty", "", 2, 5000, 0},
      {"white_space_only", " \n\n\t", 2, 5000, 0},
      {"token_of_5000_characters", longToken + " 7\n_DIST 60\n", 0, 60, 0},
      {"token_of_1000_characters_then_key", std::string(1000, 'Q') + "\n_DIST 61\n", 0, 61, 0},
      {"key_glued_to_a_long_token", "_DIST" + longToken + " 8\n", 2, 5000, 0},
      {"single_line_of_10_MB", std::string(10 * 1024 * 1024, 'z'), 2, 5000, 0},
      {"binary_garbage", garbage, 2, 5000, 0},
      {"exponent", "_DIST 2.5e3\n", 0, 2500, 0},
  };
}

// SCOPED_TRACE adds each case's label to any failure raised inside Check.
TEST_F(ConfigRead, GivesItsResultAndValues) {
  for (const ReadCase& c : ReadCases()) {
    SCOPED_TRACE(c.label);
    Check(c);
  }
}

TEST_F(ConfigTest, NotConformLeavesTheViewUnapplied) {
  // Values before the end are stored, but the background is not changed.
  _COULEUR_FOND = 0;
  // Background 0 is put in place before the read, so the pixel after GLRenderScene tells whether
  // the read changed it.
  Change_Couleur_Fond(0);
  // The key _DIST with no value after it makes the file not conform.
  ASSERT_EQ(Lecture_Config(Put("n.cfg", "_COULEUR_FOND 15 _DIST").c_str()), 2);
  EXPECT_EQ(_COULEUR_FOND, 15);
  // The scene is redrawn so that the pixel shows the current background; a red channel of 0 shows
  // that the stored 15 was not applied.
  GLRenderScene();
  unsigned char px[4];
  gl_->readPixel(3, 3, px);
  EXPECT_EQ(px[0], 0);
}

// A background index of 99 is reported on stdout with the message checked below. The read still
// returns 0, the global keeps 99, and a later save writes it back unchanged.
TEST_F(ConfigTest, BackgroundOutsideTheTableIsKeptButRefused) {
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(Lecture_Config(Put("b.cfg", "_COULEUR_FOND 99\n").c_str()), 0);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("couleur de fond illicite"), std::string::npos);
  EXPECT_EQ(_COULEUR_FOND, 99);
  const std::string p = Path("after.cfg");
  ASSERT_EQ(Sauve_Config(p.c_str()), 0);
  EXPECT_NE(ovtest::ReadFile(p).find("_COULEUR_FOND 99\n"), std::string::npos);
}

// A null path gives 1. A path in a missing folder, or one that names a directory, gives 2. The
// directory is left in place and no regular file appears in dir_, so a failed save leaves nothing
// behind.
TEST_F(ConfigTest, SaveFailuresReturn1Or2) {
  EXPECT_EQ(Sauve_Config(nullptr), 1);
  EXPECT_EQ(Sauve_Config(Path("no/such/folder/x.cfg").c_str()), 2);
  std::filesystem::create_directories(dir_ / "taken.cfg");
  EXPECT_EQ(Sauve_Config(Path("taken.cfg").c_str()), 2);
  EXPECT_TRUE(std::filesystem::is_directory(dir_ / "taken.cfg"));
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) files += e.is_regular_file();
  EXPECT_EQ(files, 0);
}

TEST_F(ConfigTest, FailedWriteKeepsTheOldFile) {
  SetExample();
  const std::string p = Path("keep.cfg");
  ASSERT_EQ(Sauve_Config(p.c_str()), 0);
  _DIST = 1.0f;

  // Files may not grow past 16 bytes: the write of the new text fails.
  signal(SIGXFSZ, SIG_IGN);
  // SIGXFSZ is ignored just before this, so crossing the limit makes the write fail with an error
  // instead of ending the test process; 16 bytes is less than kExampleText, so the save cannot
  // finish.
  rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  rlimit small = saved;
  small.rlim_cur = 16;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const int result = Sauve_Config(p.c_str());
  // The limit is restored before the checks; otherwise an assertion that returns early would leave
  // later tests and gtest's own output capped at 16 bytes.
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);

  EXPECT_EQ(result, 2);
  // The old text is intact and there is still only one regular file, so the partial new file was
  // not left beside it.
  EXPECT_EQ(ovtest::ReadFile(p), kExampleText);
  int files = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

// Returns the permission, set-id and sticky bits of p, or 0 when stat fails, so a missing file
// matches none of the modes checked.
mode_t ModeOf(const std::string& p) {
  struct stat st;
  if (stat(p.c_str(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

// Saving over a file keeps its permission bits, whatever the umask.
TEST_F(ConfigTest, SavingKeepsThePermissionBits) {
  SetExample();
  const mode_t modes[] = {0600, 0640, 0604, 0644, 0660, 0755, 0444, 0400};
  // With umask 022, 0660 would drop to 0640 on a new file, and 0444 and 0400 give the owner no
  // write bit, so modes that survive cannot come from the umask. The previous umask is put back at
  // the end.
  const mode_t savedMask = umask(022);
  for (mode_t m : modes) {
    SCOPED_TRACE(m);
    const std::string p = Put("perm.cfg", "old\n");
    ASSERT_EQ(chmod(p.c_str(), m), 0);
    EXPECT_EQ(Sauve_Config(p.c_str()), 0);
    EXPECT_EQ(ovtest::ReadFile(p), kExampleText);
    EXPECT_EQ(ModeOf(p), m);
    // Removed so the next Put creates a fresh file for chmod.
    std::filesystem::remove(p);
  }
  // A new file gets the usual bits of a new file.
  EXPECT_EQ(Sauve_Config(Path("new.cfg").c_str()), 0);
  // 0644 is 0666 with the 022 umask taken off.
  EXPECT_EQ(ModeOf(Path("new.cfg")), static_cast<mode_t>(0644));
  umask(savedMask);
}

// Saving through a symbolic link replaces the file it names; the link stays.
TEST_F(ConfigTest, SavingThroughALinkWritesItsTarget) {
  SetExample();
  std::filesystem::create_directories(dir_ / "real");
  const std::string target = Put("real/view.cfg", "old\n");
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  const struct {
    const char* name;
    std::filesystem::path to;
  } links[] = {{"relative.cfg", "real/view.cfg"}, {"absolute.cfg", dir_ / "real/view.cfg"}};
  for (const auto& l : links) {
    SCOPED_TRACE(l.name);
    // The target is set back to "old\n" each round, so the second link's check cannot pass on the
    // first link's write.
    ovtest::WriteFile(target, "old\n");
    std::filesystem::create_symlink(l.to, dir_ / l.name);
    EXPECT_EQ(Sauve_Config(Path(l.name).c_str()), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(dir_ / l.name));
    EXPECT_EQ(ovtest::ReadFile(target), kExampleText);
    EXPECT_EQ(ModeOf(target), static_cast<mode_t>(0640));
  }
  // Only the links and the target remain.
  int entries = 0;
  // recursive_directory_iterator does not descend through links, and is_directory is false for a
  // link to a file. Three entries therefore means the two links plus the target, with no temporary
  // left in dir_ or real.
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir_)) entries += !e.is_directory();
  EXPECT_EQ(entries, 3);
}

TEST_F(ConfigTest, SavingThroughALinkToNothingFails) {
  // The link points into a folder that does not exist.
  std::filesystem::create_symlink("missing/view.cfg", dir_ / "dangling.cfg");
  EXPECT_EQ(Sauve_Config(Path("dangling.cfg").c_str()), 2);
  EXPECT_TRUE(std::filesystem::is_symlink(dir_ / "dangling.cfg"));
  // The failed save neither replaced the link with a regular file nor changed what it points to.
  EXPECT_EQ(std::filesystem::read_symlink(dir_ / "dangling.cfg"), "missing/view.cfg");
}

// The new file is written beside the old one: in a folder that cannot be
// written the save fails and the file stays as it was, even when writable.
// Root's permission overrides are off while saving, so root meets them too.
TEST_F(ConfigTest, ReadOnlyFolderKeepsTheFile) {
  SetExample();
  std::filesystem::create_directories(dir_ / "locked");
  const std::string p = Put("locked/view.cfg", "old\n");
  // The file itself is writable by everyone, so only the folder's 0555 can make the save fail.
  ASSERT_EQ(chmod(p.c_str(), 0666), 0);
  ASSERT_EQ(chmod((dir_ / "locked").c_str(), 0555), 0);
  int result = -1;
  // WithoutPermissionOverride returns false when the overrides could not be turned off, and result
  // then stays -1.
  const bool ran = ovtest::WithoutPermissionOverride([&] { result = Sauve_Config(p.c_str()); });
  // The folder is made writable again before any assertion, so the fixture can clean it up even
  // when the test fails.
  chmod((dir_ / "locked").c_str(), 0755);
  ASSERT_TRUE(ran) << "could not turn the permission overrides off";
  EXPECT_EQ(result, 2);
  EXPECT_EQ(ovtest::ReadFile(p), "old\n");
}

TEST_F(ConfigTest, TheCommaLocaleIsInForce) {
  // Guards the meaning of every test here: streams made with the global
  // locale read a decimal comma, the readers must not.
  std::istringstream in("2,5");
  double v = 0;
  in >> v;
  EXPECT_DOUBLE_EQ(v, 2.5);
  std::ostringstream out;
  out << 0.5;
  EXPECT_EQ(out.str(), "0,5");
}

}  // namespace
