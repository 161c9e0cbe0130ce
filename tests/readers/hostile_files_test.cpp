// Files that are not what they seem, given to the geometry, animation, mode
// and view configuration readers: read errors at any point, folders, devices
// and pipes, files that grow while read, sparse files, words holding NUL
// bytes, modes that leave the finite range, and configurations that could
// not be read back.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "failing_reads.h"
#include "readers/file_reader.h"
#include "readers/numbers.h"
#include "readers/volume.h"
#include "scene/anime.h"
#include "readers_fixture.h"
#include "view/config.h"

namespace {

using ovtest::ReaderTest;

using ovfiles::FailingReads;
using ovfiles::PathOfDescriptor;

// The frame with its animation, mode and view files.
class HostileFiles : public ReaderTest {
 protected:
  std::string PutFrame(bool cfg) {
    Put("m.van", ovfiles::FrameVan());
    Put("m.vmo", ovfiles::FrameVmo());
    if (cfg) Put("m.cfg", "_DIST 5000\n");
    return Put("m.vol", ovfiles::FrameVol());
  }
};

struct ReadErrorCase {
  const char* name;
  const char* failing;  // the file whose reads fail
  long long at;         // from this byte on
  int vanStatus;        // def_volvan's status
  int vmoStatus;        // def_volvmo's status
};

// A read that fails is never thrown out of a reader: the geometry file
// becomes one that cannot be read (6), a companion one that cannot be
// opened (2), a view file one that is not conform (status + 1).
const ReadErrorCase kReadErrors[] = {
    {"GeometryFirstRead", ".vol", 0, 6, 6},
    {"GeometryInTheNodes", ".vol", 40, 6, 6},
    {"GeometryInTheSides", ".vol", 80, 6, 6},
    {"AnimationFirstRead", ".van", 0, 2, 0},
    {"AnimationInTheSecondImage", ".van", 20, 2, 0},
    {"ModesFirstRead", ".vmo", 0, 0, 2},
    {"ModesInTheImaginaryPart", ".vmo", 40, 0, 2},
    {"ViewFile", ".cfg", 3, 1, 1},
};

class ReadErrors : public HostileFiles, public ::testing::WithParamInterface<ReadErrorCase> {};

TEST_P(ReadErrors, GiveTheStatusOfAFileThatCannotBeRead) {
  const ReadErrorCase& c = GetParam();
  const std::string vol = PutFrame(true);
  FailingReads failing(c.failing, c.at);
  const long long before = FileReadErrors();
  {
    int status = -1;
    def_volvan van(vol.c_str(), status);
    EXPECT_EQ(status, c.vanStatus);
    if (status == 2) {
      EXPECT_EQ(van.nbrImages, 0);
    }
    van.Next();  // reading on after a failure is harmless
    van.LoadImage(1);
  }
  {
    int status = -1;
    def_volvmo vmo(vol.c_str(), status);
    EXPECT_EQ(status, c.vmoStatus);
    if (status == 2) {
      EXPECT_EQ(vmo.nbrImages, 0);
      EXPECT_EQ(vmo.frequency, 0.0f);
    }
  }
  EXPECT_GT(FileReadErrors(), before) << "the failing read was never reached";
}

INSTANTIATE_TEST_SUITE_P(Readers, ReadErrors, ::testing::ValuesIn(kReadErrors),
                         [](const ::testing::TestParamInfo<ReadErrorCase>& i) { return std::string(i.param.name); });

TEST_F(HostileFiles, ReadErrorWhilePlayingLeavesTheCoordinates) {
  const std::string vol = PutFrame(true);
  int status = -1;
  def_volvan van(vol.c_str(), status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(van.nbrImages, 2);
  van.Next();
  van.Next();
  FailingReads failing(".van", 0);
  van.LoadImage(1);  // starts again and reads: every read fails
  EXPECT_EQ(van.curImage, 1);
  EXPECT_DOUBLE_EQ(van.nodes[2].y, 1.0);  // image 2 stays
  EXPECT_DOUBLE_EQ(van.nodes[2].z, 0.1);
  van.Next();
  EXPECT_EQ(van.curImage, 2);
}

TEST_F(HostileFiles, ViewFileReadErrorIsNotConform) {
  const std::string cfg = Put("v.cfg", "_DIST 1000\n_LARGEUR 20\n");
  FailingReads failing(".cfg", 12);
  _LARGEUR = 7.0f;
  EXPECT_EQ(Lecture_Config(cfg.c_str()), 2);
  EXPECT_EQ(_LARGEUR, 7.0f);
}

TEST_F(HostileFiles, ALinkToARegularFileIsRead) {
  const std::string vol = PutFrame(true);
  std::filesystem::create_symlink(vol, Path("link.vol"));
  Put("link.van", ovfiles::FrameVan());
  Put("link.cfg", "_DIST 5000\n");
  int status = -1;
  def_volvan van(Path("link.vol").c_str(), status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(van.nbrImages, 2);
  EXPECT_TRUE(IsReadableRegularFile(Path("link.vol").c_str()));
}

// The file grows while it is counted: only the size it had when opened counts.
std::string gGrowPath;
ssize_t GrowingRead(int fd, void* buffer, std::size_t size, off_t offset) {
  if (!gGrowPath.empty() && PathOfDescriptor(fd) == gGrowPath) {
    std::ofstream out(gGrowPath, std::ios::app);
    out << "5 5 5\n5 5 5\n5 5 5\n";
  }
  return pread(fd, buffer, size, offset);
}

TEST_F(HostileFiles, AFileThatGrowsIsReadToItsSizeWhenOpened) {
  const std::string vol = PutFrame(true);
  gGrowPath = Path("m.van");
  SetFileReadFunction(&GrowingRead);
  int status = -1;
  def_volvan van(vol.c_str(), status);
  SetFileReadFunction(nullptr);
  gGrowPath.clear();
  EXPECT_EQ(status, 0);
  EXPECT_EQ(van.nbrImages, 2);
}

TEST_F(HostileFiles, ASparseFileDeclaringMillionsOfNodesIsRefused) {
  // Apparent size 100 MB, nothing on disk: the count is not backed by records.
  const std::string vol = Put("s.vol", "t\n10000000\nP1 0 0 0\n");
  ASSERT_EQ(truncate(vol.c_str(), 100 << 20), 0);
  int status = -1;
  { def_volvmo vmo(vol.c_str(), status); }
  EXPECT_EQ(status, 4);
  { def_volvan van(vol.c_str(), status); }
  EXPECT_EQ(status, 4);
}

TEST_F(HostileFiles, ANameWithANulByteIsNotTheNameBeforeIt) {
  std::string vol = "t\n2\nP1";
  vol.push_back('\0');
  vol += "x 0 0 0\nP2 1 0 0\n1\nE1 P1 P2 1\n";
  Put("n.vol", vol);
  int status = -1;
  def_volvan van(Path("n.vol").c_str(), status);
  EXPECT_EQ(status, 4);  // no node is called P1
}

TEST_F(HostileFiles, OneRuleForSinglePrecision) {
  EXPECT_TRUE(FitsInFloat(3.4028234e38));
  EXPECT_TRUE(FitsInFloat(-3.4028234e38));
  EXPECT_FALSE(FitsInFloat(3.4028235e38));
  EXPECT_FALSE(FitsInFloat(std::numeric_limits<double>::infinity()));
  EXPECT_FALSE(FitsInFloat(std::nan("")));
}

// A mode whose shape leaves the finite range at some image is faulty.
TEST_F(HostileFiles, ModeWithNonFinitePositionsIsRefused) {
  Put("w.vol", "t\n3\nA -1.7e38 0 0\nB 1.7e38 0 0\nC 0 1 0\n0\n0\n");
  Put("w.cfg", "_DIST 5000\n");
  Put("w.vmo", "1 0 2 0.01\n-1.7e38 0 1e300\n1.7e38 0 0\n0 1 0\n-1.7e38 0 0\n1.7e38 0 0\n0 1 0\n");
  int status = -1;
  def_volvmo vmo(Path("w.vol").c_str(), status);
  EXPECT_EQ(status, 2);
  EXPECT_EQ(vmo.nbrImages, 0);
  for (int i = 0; i < vmo.nbrNodes; ++i) EXPECT_TRUE(std::isfinite(vmo.nodes[i].z));
}

// The mode file's early stop: a mode number beyond the file's end reads the
// file once and then stops asking for numbers.
TEST_F(HostileFiles, ModeBeyondTheFileStopsAtTheFailedRead) {
  const std::string vol = PutFrame(true);
  int status = -1;
  def_volvmo vmo(vol.c_str(), status);
  ASSERT_EQ(status, 0);
  vmo.modeOffsets.clear();  // from the start of the file
  const long long before = NumberExtractions();
  EXPECT_EQ(vmo.LoadMode(1000000), 2);
  const long long asked = NumberExtractions() - before;
  EXPECT_LE(asked, 2 * (4 + 18)) << "numbers asked for after the file ended";
  EXPECT_EQ(vmo.nbrImages, 0);
}

// Modes reached by offset must not miss a file that changed.
class ModeOffsets : public HostileFiles {
 protected:
  static std::string Mode(float f, double dz) {
    char text[256];
    std::snprintf(text, sizeof text, "1 0 %g 0.01\n0 0 %g\n1 0 0\n0 1 0\n0 0 0\n1 0 0\n0 1 0\n", f, dz);
    return text;
  }
  static void Age(const std::string& path) {
    struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), old, 0), 0);
  }
};

TEST_F(ModeOffsets, ARewrittenModeFileIsReadAfresh) {
  const std::string vol = Put("m.vol", ovfiles::FrameVol());
  Put("m.cfg", "_DIST 5000\n");
  const std::string vmo = Put("m.vmo", Mode(2.5f, 0.1) + Mode(3.5f, 0.2) + Mode(4.5f, 0.3));
  Age(vmo);
  int status = -1;
  def_volvmo s(vol.c_str(), status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(s.LoadMode(3), 0);
  EXPECT_EQ(s.frequency, 4.5f);
  ASSERT_EQ(s.LoadMode(2), 0);
  EXPECT_EQ(s.frequency, 3.5f);

  // Same size, other content.
  Put("m.vmo", Mode(7.5f, 0.1) + Mode(8.5f, 0.2) + Mode(9.5f, 0.3));
  ASSERT_EQ(s.LoadMode(2), 0);
  EXPECT_EQ(s.frequency, 8.5f);
  // Another size: mode 2 now starts elsewhere.
  Put("m.vmo", Mode(12.25f, 0.125) + Mode(13.25f, 0.25));
  ASSERT_EQ(s.LoadMode(2), 0);
  EXPECT_EQ(s.frequency, 13.25f);
  EXPECT_EQ(s.LoadMode(3), 2);
  EXPECT_EQ(s.frequency, 0.0f);
}

TEST_F(ModeOffsets, ModesInAnyOrderGiveWhatReadingFromTheStartGives) {
  const std::string vol = Put("m.vol", ovfiles::FrameVol());
  Put("m.cfg", "_DIST 5000\n");
  std::string text;
  for (int m = 1; m <= 6; ++m) text += Mode(1.0f + m, 0.01 * m);
  Put("m.vmo", text);
  int status = -1;
  def_volvmo indexed(vol.c_str(), status);
  ASSERT_EQ(status, 0);
  def_volvmo fresh(vol.c_str(), status);
  for (int m : {6, 2, 7, 5, 1, 3, 3, 8, 4, 0, 6}) {
    fresh.modeOffsets.clear();
    const int expected = fresh.LoadMode(m);
    EXPECT_EQ(indexed.LoadMode(m), expected) << "mode " << m;
    EXPECT_EQ(indexed.frequency, fresh.frequency) << "mode " << m;
    EXPECT_EQ(indexed.ampMax, fresh.ampMax) << "mode " << m;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(indexed.nodes[i].z, fresh.nodes[i].z) << "mode " << m;
  }
}

// Images reached by offset: going back and forth over a looping animation
// shows what reading from the start shows.
class ImageOffsets : public HostileFiles {
 protected:
  // a.vol/a.cfg/a.van: one node, thirteen images.
  void PutThirteenImagesOfOneNode() {
    Put("a.vol", "t\n1\nA 0 0 0\n0\n0\n");
    Put("a.cfg", "_DIST 5000\n");
    Put("a.van", Images(13, "\n"));
  }
  // One node; image k at (k, 2k, -k).
  static std::string Images(int count, const char* eol) {
    std::string s;
    char line[96];
    for (int k = 1; k <= count; ++k) {
      std::snprintf(line, sizeof line, "%d %d %d%s", k, 2 * k, -k, eol);
      s += line;
    }
    return s;
  }
  static void ExpectImage(const def_volvan& v, int k) {
    EXPECT_EQ(v.curImage, k);
    EXPECT_EQ(v.nodes[0].x, k);
    EXPECT_EQ(v.nodes[0].y, 2 * k);
    EXPECT_EQ(v.nodes[0].z, -k);
  }
};

TEST_F(ImageOffsets, BackAndForthOverALoopingAnimation) {
  for (const char* eol : {"\n", "\r\n"}) {
    Put("a.vol", std::string("t") + eol + "1" + eol + "A 0 0 0" + eol + "0" + eol + "0" + eol);
    Put("a.cfg", "_DIST 5000\n");
    Put("a.van", Images(40, eol));
    int status = -1;
    def_volvan v(Path("a.vol").c_str(), status);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(v.nbrImages, 40);
    v.LoadImage(40);
    ExpectImage(v, 40);
    v.Next();  // wraps
    ExpectImage(v, 1);
    v.LoadImage(39);
    ExpectImage(v, 39);
    v.LoadImage(38);
    ExpectImage(v, 38);
    v.LoadImage(1);
    ExpectImage(v, 1);
    v.LoadImage(40);
    ExpectImage(v, 40);
    v.LoadImage(40);
    ExpectImage(v, 40);
    v.LoadImage(17);
    ExpectImage(v, 17);
    v.Next();
    ExpectImage(v, 18);
  }
}

TEST_F(ImageOffsets, AnIndexKeepingEveryMthImage) {
  // More images than the index keeps one by one: it keeps every m-th.
  const int count = 300000;
  Put("a.vol", "t\n1\nA 0 0 0\n0\n0\n");
  Put("a.cfg", "_DIST 5000\n");
  Put("a.van", Images(count, "\n"));
  int status = -1;
  def_volvan v(Path("a.vol").c_str(), status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(v.nbrImages, count);
  EXPECT_GT(v.imageStride, 1);
  EXPECT_LE(v.imageOffsets.size() * sizeof(long long), 1u << 20);
  for (int k : {count, count - 1, 1, 2, 150001, 150000, 262145, 262143, 7}) {
    v.LoadImage(k);
    ExpectImage(v, k);
  }
  v.LoadImage(count);
  v.Next();
  ExpectImage(v, 1);
}

TEST_F(ImageOffsets, AnAnimationFileChangedAfterCountingIsReadFromTheStart) {
  Put("a.vol", "t\n1\nA 0 0 0\n0\n0\n");
  Put("a.cfg", "_DIST 5000\n");
  const std::string van = Put("a.van", Images(20, "\n"));
  struct timespec old[2] = {{1000000000, 0}, {1000000000, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, van.c_str(), old, 0), 0);
  int status = -1;
  def_volvan v(Path("a.vol").c_str(), status);
  ASSERT_EQ(status, 0);
  v.LoadImage(10);
  ExpectImage(v, 10);
  // Every line now one image shorter: offsets found before point elsewhere.
  Put("a.van", "1 2 -1\n" + Images(20, "\n").substr(0, Images(20, "\n").size() - 6));
  v.LoadImage(9);
  EXPECT_EQ(v.curImage, 9);
  EXPECT_EQ(v.nodes[0].x, 8);
}

// The constructor's counting loop stops at the count's limit: a stream of
// more than 2^31 images is stood for by a count that reaches the loop three
// images short of INT_MAX, with ten images still to come.
TEST_F(ImageOffsets, TheImageCountStopsAtItsLimit) {
  PutThirteenImagesOfOneNode();
  int status = -1;
  def_volvan v(Path("a.vol").c_str(), status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(v.nbrImages, 13);
  // The constructor left the stream before the first image.
  ASSERT_EQ(v.vanStream.tell(), 0);
  v.nbrImages = INT_MAX - 3;
  CountVanImages(v);
  EXPECT_EQ(v.nbrImages, INT_MAX);
  // The loop ended there (the image that found the count full was read,
  // not counted): the fifth image is still unread.
  double x = 0.0;
  ASSERT_TRUE(ExtractNumber(v.vanStream, x));
  EXPECT_EQ(x, 5.0);
}

TEST_F(ImageOffsets, TheCountingPassOfAModelWithoutNodesCountsNothing) {
  // The constructor refuses a node count of 0 before counting; the counting
  // pass has its own guard, since without values to read an image would
  // "complete" at every turn of its loop.
  PutThirteenImagesOfOneNode();
  int status = -1;
  def_volvan v(Path("a.vol").c_str(), status);
  ASSERT_EQ(status, 0);
  ASSERT_EQ(v.vanStream.tell(), 0);
  const int nodes = v.nbrNodes;
  v.nbrNodes = 0;
  v.nbrImages = 0;
  EXPECT_FALSE(CountVanImages(v));
  EXPECT_EQ(v.nbrImages, 0);
  EXPECT_EQ(v.vanStream.tell(), 0);
  v.nbrNodes = nodes;
}

TEST_F(HostileFiles, ModelWithoutNodesHasNoImageToCount) {
  // A node count of 0 is refused before any image could be counted.
  Put("z.vol", "t\n0\n0\n0\n");
  Put("z.van", "1 2 3\n");
  Put("z.cfg", "_DIST 5000\n");
  int status = -1;
  def_volvan v(Path("z.vol").c_str(), status);
  EXPECT_EQ(status, 4);
  EXPECT_EQ(v.nbrImages, 0);
}

// Saving writes only what reading back takes, and every value comes back.
struct SaveCase {
  const char* name;
  float* global;
  double* dglobal;
};

TEST_F(HostileFiles, SaveConfigRefusesValuesReadingWouldRefuse) {
  const std::string cfg = Put("v.cfg", "old\n");
  float* floats[] = {&_CENTER_X, &_CENTER_Y, &_CENTER_Z, &_THETA, &_PHI, &_GAMMA, &_DIST, &_LARGEUR};
  double* doubles[] = {&NodeRadius, &EdgeRadius};
  const float bad[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                       std::numeric_limits<float>::quiet_NaN()};
  for (float* g : floats) {
    for (float b : bad) {
      const float saved = *g;
      *g = b;
      EXPECT_EQ(Sauve_Config(cfg.c_str()), 2);
      *g = saved;
      EXPECT_EQ(ovfiles::ReadFile(cfg), "old\n");
    }
  }
  for (double* g : doubles) {
    for (float b : bad) {
      const double saved = *g;
      *g = b;
      EXPECT_EQ(Sauve_Config(cfg.c_str()), 2);
      *g = saved;
      EXPECT_EQ(ovfiles::ReadFile(cfg), "old\n");
    }
  }
  EXPECT_EQ(Sauve_Config(cfg.c_str()), 0);
}

TEST_F(HostileFiles, EveryValueASaveWritesComesBack) {
  const std::string cfg = Path("r.cfg");
  const float fv[] = {0.0f, -0.0f, FLT_MAX, -FLT_MAX, FLT_MIN, 1e-45f, 123456.7f, -2.5e-7f};
  const double dv[] = {0.0, DBL_MAX, -DBL_MAX, DBL_MIN, 4.9e-324, 0.1, 1e300};
  const int iv[] = {0, 1, -1, INT_MAX, INT_MIN, 15, 16};
  float* floats[] = {&_CENTER_X, &_CENTER_Y, &_CENTER_Z, &_THETA, &_PHI, &_GAMMA, &_DIST, &_LARGEUR};
  double* doubles[] = {&NodeRadius, &EdgeRadius};
  int* ints[] = {&_ORTHO, &SHOWNODES, &SHOWEDGES, &SHOWSIDES, &_N_SKIP_IMAGE, &_COULEUR_FOND};
  const int saveColour = _COULEUR_FOND;
  for (std::size_t k = 0; k < 8; ++k) {
    for (std::size_t i = 0; i < 8; ++i) *floats[i] = fv[(i + k) % 8];
    for (std::size_t i = 0; i < 2; ++i) *doubles[i] = dv[(i + k) % 7];
    for (std::size_t i = 0; i < 6; ++i) *ints[i] = iv[(i + k) % 7];
    float f[8];
    double d[2];
    int n[6];
    for (std::size_t i = 0; i < 8; ++i) f[i] = *floats[i];
    for (std::size_t i = 0; i < 2; ++i) d[i] = *doubles[i];
    for (std::size_t i = 0; i < 6; ++i) n[i] = *ints[i];
    ASSERT_EQ(Sauve_Config(cfg.c_str()), 0) << "set " << k;
    for (float* g : floats) *g = 42.0f;
    for (double* g : doubles) *g = 42.0;
    for (int* g : ints) *g = 3;
    ASSERT_EQ(Lecture_Config(cfg.c_str()), 0) << "set " << k << ":\n" << ovfiles::ReadFile(cfg);
    // Six significant digits written.
    for (std::size_t i = 0; i < 8; ++i)
      EXPECT_NEAR(*floats[i], f[i], std::fabs(f[i]) * 1e-5) << "float " << i << " of set " << k;
    for (std::size_t i = 0; i < 2; ++i)
      EXPECT_NEAR(*doubles[i], d[i], std::fabs(d[i]) * 1e-5) << "double " << i << " of set " << k;
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(*ints[i], n[i]) << "int " << i << " of set " << k;
  }
  _COULEUR_FOND = saveColour;
  Change_Couleur_Fond(_COULEUR_FOND);
}

}  // namespace
