// The open model on an offscreen context: what each opening reports and
// leaves in the globals, closing, replacing, modes through the modal base,
// and a compared model beside the shown one.
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "core/core_fixture.h"
#include "model/open_model.h"
#include "readers/uff.h"
#include "readers/ufffun.h"
#include "readers/volume.h"
#include "shell/model_files.h"

namespace {

using shelltest::FrameVan;
using shelltest::FrameVmo;
using shelltest::ScratchFolder;
using shelltest::UniversalGeometry;
using shelltest::UniversalModes;
using Texts = std::vector<std::string>;

// The notices are compared by their exact text, so any change to a reader's wording must be made
// in these four constants as well.
const char* const kCfgNotice = "Configuration (cfg) file not found or not conform";
const char* const kVanNotice = "Animation (van) file not found or corrupted";
const char* const kVmoNotice = "Mode (vmo) file not found or corrupted";
const char* const kVolNotice = "Image (vol) file not found or corrupted";

// Copies the const char* notices of a result into strings, so that EXPECT_EQ compares their
// contents and not the pointers.
Texts TextsOf(const std::vector<const char*>& texts) { return Texts(texts.begin(), texts.end()); }

// The marker in slot 0 as the canvas creates it; the model shown through
// `shown`. Nothing is left behind for the next test.
class OpenModelTest : public coretest::GLFixture {
 protected:
  // Before each test a new marker is put in the scene list, so every test starts with n_scene at 1
  // and s1 in SCENE[0], as the assertions after a refusal or a Close expect.
  void SetUp() override {
    coretest::GLFixture::SetUp();
    s1 = new def_repere();
    Add_Scene(s1);
  }
  void TearDown() override {
    // The model is closed first and then every remaining scene is removed, so that no list entry
    // still points at s1 when it is deleted below and the next test starts with an empty list.
    shown.Close();
    while (n_scene > 0) Remove_Scene();
    delete s1;
    s1 = nullptr;
    coretest::GLFixture::TearDown();
  }

  // GetDim fills six values, and only the second is returned; the tests read it as the marker's
  // size, for example 10 after fitting a model whose diagonal is 50.
  float MarkerSize() const {
    float a, b, c, d, e, f;
    s1->GetDim(a, b, c, d, e, f);
    return b;
  }

  // What the model shown has put in place: the globals, the marker and the view.
  struct ShownState {
    // Pointers are compared by identity: a failed opening that rebuilt an equal scene at a new
    // address would still be caught.
    const def_scene *van, *vmo, *uff, *slot1;
    int scenes;
    std::string path, pathFull;
    // Snapshot of what fitting and view files change: the marker size, _CENTER_X, _LARGEUR and
    // NodeRadius.
    float marker, centreX, width;
    double nodeRadius;
  };
  // Reads the globals directly, so a snapshot taken before an opening and one taken after can be
  // compared field by field.
  ShownState Shown() const {
    return {s2, s3, s4, SCENE[1], n_scene, nomfichiervol, nomfichiervolFull, MarkerSize(), _CENTER_X,
            _LARGEUR, NodeRadius};
  }
  // Floats are compared with EXPECT_EQ, not with a tolerance: a value left untouched must be
  // exactly the same, and one assertion per field names the value that moved.
  void ExpectShownAsBefore(const ShownState& b) const {
    const ShownState now = Shown();
    EXPECT_EQ(now.van, b.van);
    EXPECT_EQ(now.vmo, b.vmo);
    EXPECT_EQ(now.uff, b.uff);
    EXPECT_EQ(now.scenes, b.scenes);
    EXPECT_EQ(now.slot1, b.slot1);
    EXPECT_EQ(now.path, b.path);
    EXPECT_EQ(now.pathFull, b.pathFull);
    EXPECT_EQ(now.marker, b.marker);
    EXPECT_EQ(now.centreX, b.centreX);
    EXPECT_EQ(now.width, b.width);
    EXPECT_EQ(now.nodeRadius, b.nodeRadius);
  }

  // A frame with its animation, modes and view file, each only if asked.
  std::string Frame(const std::string& name, bool van, bool vmo, bool cfg) {
    // The companions are written before the .vol and only the .vol path is returned; FrameVan(3)
    // yields the three images of "Number of images=   3", FrameVmo(2) the two modes that ModeCount
    // reports, and the view file sets _LARGEUR alone.
    if (van) dir.write(name + ".van", FrameVan(3));
    if (vmo) dir.write(name + ".vmo", FrameVmo(2));
    if (cfg) dir.write(name + ".cfg", "_LARGEUR 7\n");
    return dir.write(name + ".vol", ovfiles::FrameVol());
  }
  // The geometry is always written to g.unv and the modes to m.uff, so a second call in the same
  // test overwrites the first one's files; empty modes leave f.modal empty, which means that no
  // modal file was chosen.
  ModelFiles Universal(const std::string& geometry, const std::string& modes) {
    ModelFiles f;
    f.kind = ModelKind::Universal;
    f.geometry = dir.write("g.unv", geometry);
    f.modal = modes.empty() ? "" : dir.write("m.uff", modes);
    return f;
  }
  // Static and writes nothing: only the kind and the path are set, so the path may name a file
  // that does not exist, and modal stays empty.
  static ModelFiles Vol(ModelKind kind, const std::string& path) {
    ModelFiles f;
    f.kind = kind;
    f.geometry = path;
    return f;
  }

  // Each test gets its own scratch folder, so names such as g.unv or a.vol never collide between
  // tests.
  ScratchFolder dir;
  // The model under test; compared models are built separately with ModelRole::Compared.
  OpenModel shown;
};

// --- What an opening reports ---------------------------------------------------

enum class Where { None, Geometry, Modal };

struct OpeningCase {
  const char* name;
  ModelKind kind;
  // .vol kinds: which files are there; universal: the files' texts (empty modal: none chosen).
  bool vol, van, vmo, cfg;
  std::string geometry, modal;
  OpenResult::Outcome outcome;
  Texts notices;
  const char* problem;  // null: none
  // Says which of the opening's paths r.problemFile must equal: the geometry, the modal file, or
  // none (an empty string).
  Where problemFile;
  const char* statusText;  // after an opening that left a model
};
// gtest prints a failing parameter with this, so a failure shows the row's name and not a byte
// dump of the struct.
void PrintTo(const OpeningCase& c, std::ostream* os) { *os << c.name; }

class Openings : public OpenModelTest, public ::testing::WithParamInterface<OpeningCase> {};

TEST_P(Openings, ReportAndGlobals) {
  const OpeningCase& c = GetParam();
  ModelFiles files;
  if (c.kind == ModelKind::Universal) {
    files = Universal(c.geometry, c.modal);
  } else {
    // The path is a.vol whether or not the file exists; the NoGeometry row writes only a.van, so
    // the reader finds no geometry.
    files = Vol(c.kind, dir.file("a.vol"));
    if (c.vol) Frame("a", c.van, c.vmo, c.cfg);
    else if (c.van) dir.write("a.van", FrameVan(3));
  }
  const OpenResult r = shown.Open(files);
  EXPECT_EQ(r.outcome, c.outcome);
  EXPECT_EQ(TextsOf(r.notices), c.notices);
  EXPECT_STREQ(r.problem, c.problem);
  // Turns the row's Where into the actual path used in this run; scratch paths are not known when
  // the rows are built.
  const std::string where = c.problemFile == Where::Geometry ? files.geometry
                            : c.problemFile == Where::Modal  ? files.modal
                                                             : "";
  EXPECT_EQ(r.problemFile, where);

  const bool opened = c.outcome == OpenResult::Opened;
  EXPECT_EQ(shown.IsOpen(), opened);
  // Each kind fills only its own global (s2 animation, s3 mode file, s4 universal), and a refusal
  // fills none.
  EXPECT_EQ(s2 != nullptr, opened && c.kind == ModelKind::Animation);
  EXPECT_EQ(s3 != nullptr, opened && c.kind == ModelKind::ModeFile);
  EXPECT_EQ(s4 != nullptr, opened && c.kind == ModelKind::Universal);
  ASSERT_EQ(n_scene, opened ? 2 : 1);
  EXPECT_EQ(SCENE[0], static_cast<def_scene*>(s1));
  // The test starts with nothing open, so after a refusal the names stay empty rather than keeping
  // an earlier model's path.
  EXPECT_EQ(std::string(nomfichiervol), opened ? files.geometry : "");
  EXPECT_EQ(nomfichiervolFull, opened ? files.geometry : "");
  // After a refusal there is no second scene or status text to check.
  if (!opened) return;
  EXPECT_EQ(SCENE[1], shown.Scene());
  EXPECT_EQ(shown.Kind(), c.kind);
  EXPECT_EQ(shown.StatusText(), c.statusText);
}

// Status texts that the cases expect for the first mode: kMode1 comes from FrameVmo, and kUffMode1
// from the 10 Hz first mode of kModes.
const char* const kMode1 = "Modal - Freq(Hz)= 12.5000 Damp(%)=  2.0000";
const char* const kUffMode1 = "Modal - Freq(Hz)= 10.0000 Damp(%)=  2.0000";
// Built at static initialisation, before any test runs, and shared by all the rows and tests
// below.
const std::string kGeometry = UniversalGeometry();
const std::string kModes = UniversalModes({10.0, 20.0});
// Mode 1 whose record 6 says real and complex at once.
std::string InconsistentModes() {
  std::string s = UniversalModes({10.0});
  const std::string good = "         1         2         2         8         2         3";
  // find must locate the record: if UniversalModes stopped producing it, find would return npos
  // and replace would throw std::out_of_range while the test parameters are being built.
  return s.replace(s.find(good), good.size(), "         1         2         2         8         5         3");
}

// The row's name becomes the test name suffix, for example
// Cases/Openings.ReportAndGlobals/AnimationAlone.
INSTANTIATE_TEST_SUITE_P(
    Cases, Openings,
    ::testing::Values(
        OpeningCase{"AnimationWhole", ModelKind::Animation, true, true, false, true, "", "",
                    OpenResult::Opened, {}, nullptr, Where::None, "Anim - Number of images=   3"},
        OpeningCase{"AnimationWithoutViewFile", ModelKind::Animation, true, true, false, false, "", "",
                    OpenResult::Opened, {kCfgNotice}, nullptr, Where::None, "Anim - Number of images=   3"},
        // With no model shown, a geometry without its animation or modes is
        // shown at rest, the notices saying what is missing (while another
        // model is shown it does not open: see FailedOpeningKeeps...).
        OpeningCase{"AnimationAlone", ModelKind::Animation, true, false, false, false, "", "",
                    OpenResult::Opened, {kCfgNotice, kVanNotice}, kVanNotice, Where::Geometry,
                    "Anim - Number of images=   0"},
        OpeningCase{"AnimationMissingWithViewFile", ModelKind::Animation, true, false, false, true, "", "",
                    OpenResult::Opened, {kVanNotice}, kVanNotice, Where::Geometry,
                    "Anim - Number of images=   0"},
        OpeningCase{"NoGeometry", ModelKind::Animation, false, true, false, true, "", "",
                    OpenResult::Refused, {kVolNotice}, kVolNotice, Where::Geometry, nullptr},
        OpeningCase{"ModesWhole", ModelKind::ModeFile, true, false, true, true, "", "", OpenResult::Opened,
                    {}, nullptr, Where::None, kMode1},
        OpeningCase{"ModesMissing", ModelKind::ModeFile, true, false, false, true, "", "",
                    OpenResult::Opened, {kVmoNotice}, kVmoNotice, Where::Geometry, "Modal - No mode"},
        OpeningCase{"UniversalWhole", ModelKind::Universal, false, false, false, false, kGeometry, kModes,
                    OpenResult::Opened, {}, nullptr, Where::None, kUffMode1},
        OpeningCase{"UniversalWithoutModalFile", ModelKind::Universal, false, false, false, false, kGeometry,
                    "", OpenResult::Opened, {"Cannot open modal file"}, "Cannot open modal file",
                    Where::Modal, "Modal - No mode"},
        // A modal file that opens and holds no mode: the geometry at rest, nothing to tell.
        OpeningCase{"UniversalGeometryOnly", ModelKind::Universal, false, false, false, false, kGeometry,
                    kGeometry, OpenResult::Opened, {}, nullptr, Where::None, "Modal - Geometry only, no mode"},
        OpeningCase{"UniversalModesInconsistent", ModelKind::Universal, false, false, false, false, kGeometry,
                    InconsistentModes(), OpenResult::Refused,
                    {"Inconsistency between real\n and complex mode flags"},
                    "Inconsistency between real\n and complex mode flags", Where::Geometry, nullptr},
        OpeningCase{"UniversalNoNodes", ModelKind::Universal, false, false, false, false,
                    UniversalGeometry(false), kModes, OpenResult::Refused, {"Uff block 15 not found"},
                    "Uff block 15 not found", Where::Geometry, nullptr}),
    [](const ::testing::TestParamInfo<OpeningCase>& i) { return std::string(i.param.name); });

TEST_F(OpenModelTest, ModalFileProblemsAreTheModalFiles) {
  // Mode 1 with a record 6 of five words: an error in the modal file.
  std::string modes = UniversalModes({10.0});
  const std::string good = "         1         2         2         8         2         3";
  // The record is written as five space-separated words, so the failure lies in the modal file and
  // problemFile points at files.modal; in the UniversalModesInconsistent row, by contrast, the
  // problem is reported against the geometry.
  modes.replace(modes.find(good), good.size(), "1 2 2 8 2");
  const ModelFiles files = Universal(kGeometry, modes);
  const OpenResult r = shown.Open(files);
  EXPECT_EQ(r.outcome, OpenResult::Refused);
  EXPECT_STREQ(r.problem, "Error in modal file");
  EXPECT_EQ(r.problemFile, files.modal);
}

// --- A failed opening keeps what was open ---------------------------------------

TEST_F(OpenModelTest, FailedOpeningKeepsTheModelShownAndTheGlobals) {
  // First an animation is opened; every failing opening below must leave exactly this state.
  const std::string frame = Frame("frame", true, false, false);
  ASSERT_EQ(shown.Open(Vol(ModelKind::Animation, frame)).outcome, OpenResult::Opened);
  const ShownState before = Shown();
  ASSERT_NE(before.van, nullptr);
  ASSERT_EQ(before.path, frame);
  const std::string info = shown.InfoText();

  // A geometry that declares zero nodes, opened as a mode file.
  dir.write("bad.vol", "bad\n0 nodes\n");
  // Geometries whose animation or modes are missing, beside a view file that
  // their readers apply before they find out.
  const std::string view =
      "_ORTHO 0 SHOWNODES 1 SHOWEDGES 0 SHOWSIDES 0\nNodeRadius 0.7 EdgeRadius 0.6\n"
      "_CENTER_X 31 _CENTER_Y 32 _CENTER_Z 33\n_THETA 1 _PHI 0.2 _GAMMA 0.3\n_DIST 77\n _LARGEUR 7\n"
      "_N_SKIP_IMAGE 4\n_COULEUR_FOND 4\n";
  // These geometries have view files but no .van or .vmo; with a model already shown they are
  // refused, and the view values must not reach the globals even though the readers apply them
  // before they find the companion missing.
  dir.write("novan.vol", ovfiles::FrameVol());
  dir.write("novan.cfg", view);
  dir.write("novmo.vol", ovfiles::FrameVol());
  dir.write("novmo.cfg", view);
  // The view globals are read before the loop; the view text gives each one a different value (for
  // example _DIST 77), so any leak shows in one of the comparisons.
  const int ortho = _ORTHO, nodes = SHOWNODES, edges = SHOWEDGES, sides = SHOWSIDES, skip = _N_SKIP_IMAGE,
            background = _COULEUR_FOND;
  const float eye[] = {_EYE_X, _EYE_Y, _EYE_Z}, theta = _THETA, dist = _DIST;
  // Seven openings: missing geometry, bad geometry, no nodes, inconsistent modes, missing
  // animation, missing modes and no modal file chosen.
  const std::vector<ModelFiles> failing = {
      Vol(ModelKind::Animation, dir.file("missing.vol")),
      Vol(ModelKind::ModeFile, dir.file("bad.vol")),
      Universal(UniversalGeometry(false), kModes),
      Universal(kGeometry, InconsistentModes()),
      Vol(ModelKind::Animation, dir.file("novan.vol")),
      Vol(ModelKind::ModeFile, dir.file("novmo.vol")),
      Universal(kGeometry, ""),
  };
  for (const ModelFiles& f : failing) {
    SCOPED_TRACE(f.geometry);
    // Every opening is checked against the same first snapshot, so a change made by one of them is
    // caught in that opening's own iteration and cannot hide behind a later one.
    EXPECT_EQ(shown.Open(f).outcome, OpenResult::Refused);
    ExpectShownAsBefore(before);
    EXPECT_EQ(shown.Path(), frame);
    EXPECT_EQ(shown.InfoText(), info);
    EXPECT_EQ(_ORTHO, ortho);
    EXPECT_EQ(SHOWNODES, nodes);
    EXPECT_EQ(SHOWEDGES, edges);
    EXPECT_EQ(SHOWSIDES, sides);
    EXPECT_EQ(_N_SKIP_IMAGE, skip);
    EXPECT_EQ(_COULEUR_FOND, background);
    EXPECT_EQ(_EYE_X, eye[0]);
    EXPECT_EQ(_EYE_Y, eye[1]);
    EXPECT_EQ(_EYE_Z, eye[2]);
    EXPECT_EQ(_THETA, theta);
    EXPECT_EQ(_DIST, dist);
  }
}

// --- A universal geometry file is judged before the modal file is asked for -------

struct RefusalCase {
  const char* name;
  std::string text;  // the geometry file's text; empty: no file
  // The refusal text that GeometryRefusal must return; null for a file that may go on to its
  // reader.
  const char* refusal;  // null: accepted
};
void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class GeometryRefusals : public OpenModelTest, public ::testing::WithParamInterface<RefusalCase> {};

// GeometryRefusal is static: it judges the files without opening anything, so the shown model and
// the globals play no part here.
TEST_P(GeometryRefusals, AreTheReadersOwnTexts) {
  const RefusalCase& c = GetParam();
  ModelFiles f;
  f.kind = ModelKind::Universal;
  // An empty text leaves none.unv unwritten, so the path names a missing file.
  f.geometry = c.text.empty() ? dir.file("none.unv") : dir.write("g.unv", c.text);
  EXPECT_STREQ(OpenModel::GeometryRefusal(f), c.refusal);
  // The geometry of functions is judged alike.
  f.kind = ModelKind::Functions;
  EXPECT_STREQ(OpenModel::GeometryRefusal(f), c.refusal);
  // A geometry file (.vol) is never judged before its reader runs.
  f.kind = ModelKind::Animation;
  EXPECT_EQ(OpenModel::GeometryRefusal(f), nullptr);
}

// LinesBeforeNodes puts the geometry without nodes in front of the prefix of kGeometry that ends
// where the marker string starts; NodesOnly uses that same prefix on its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeometryRefusals,
    ::testing::Values(
        RefusalCase{"Geometry", kGeometry, nullptr},
        RefusalCase{"GeometryAndModes", kGeometry + kModes, nullptr},
        RefusalCase{"LinesBeforeNodes", UniversalGeometry(false) + UniversalGeometry().substr(0, kGeometry.find("    -1\n    82")), nullptr},
        RefusalCase{"Missing", "", "Cannot open geometry file"},
        RefusalCase{"TextFile", "Minutes of the meeting\n\n- budget\n- 15\n-1\n", "Uff block 15 not found"},
        RefusalCase{"ModesOnly", kModes, "Uff block 15 not found"},
        // Nodes without lines: a measurement grid, opened as its nodes.
        RefusalCase{"NodesOnly", kGeometry.substr(0, kGeometry.find("    -1\n    82")), nullptr},
        // Nodes running to the end of the file: left to the reader, which finds dataset 15 corrupted.
        RefusalCase{"NodesLeftOpen", "    -1\n    15\n         1         0         0         1  0.0  0.0  0.0\n",
                    nullptr},
        RefusalCase{"NodesOfAnFEProgram",
                    "    -1\n  2411\n         1         0         0        11\n   0.0   0.0   0.0\n    -1\n"
                    "    -1\n  2412\n         1        11         1         1         7         2\n"
                    "         0         1         1\n         1         1\n    -1\n",
                    nullptr}),
    [](const ::testing::TestParamInfo<RefusalCase>& i) { return std::string(i.param.name); });

// Over every universal file of the fixtures and examples: a file judged
// before reading is one its reader refuses with the same text, and a file the
// reader opens is never judged.
TEST_F(OpenModelTest, AGeometryRefusedBeforeReadingIsOneTheReaderRefuses) {
  // files counts the universal files seen and judged counts those refused before reading; both
  // must be positive at the end.
  int judged = 0, files = 0;
  for (const char* folder : {UFF_FIXTURES_DIR, EXAMPLES_DIR}) {
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
      const std::string path = e.path().string();
      // The extension test is case-sensitive, so files ending in .UNV or .UFF are skipped.
      if (path.size() < 4 || (path.substr(path.size() - 4) != ".unv" && path.substr(path.size() - 4) != ".uff"))
        continue;
      SCOPED_TRACE(path);
      ++files;
      ModelFiles f;
      f.kind = ModelKind::Universal;
      // The same file is given as both geometry and modal file, since some fixtures hold both in
      // one file.
      f.geometry = f.modal = path;
      const char* refusal = OpenModel::GeometryRefusal(f);
      // A compared model, made fresh for each file and destroyed at the end of the iteration, so
      // the shown model and the marker take no part.
      OpenModel model(ModelRole::Compared);
      const OpenResult r = model.Open(f);
      // Only one direction is checked: a file that is not judged may still be refused by its
      // reader.
      if (refusal != nullptr) {
        ++judged;
        EXPECT_EQ(r.outcome, OpenResult::Refused);
        EXPECT_STREQ(r.problem, refusal);
      }
    }
  }
  // Guards against the loop seeing too few files, which would let the per-file checks pass without
  // running.
  EXPECT_GT(files, 8);
  EXPECT_GT(judged, 0);  // split_modes.unv holds modes only
}

// --- A universal model's view file ------------------------------------------------

TEST_F(OpenModelTest, AUniversalModelTakesTheViewFileBesideIt) {
  ModelFiles f = Universal(kGeometry, kModes);
  ASSERT_EQ(shown.Open(f).outcome, OpenResult::Opened);
  // The width that fitting gives when there is no view file; it is compared again after the view
  // file below is rejected.
  const float fittedWidth = _LARGEUR;
  // The view file is named g.cfg even while it does not exist.
  EXPECT_EQ(shown.ViewFile(), dir.file("g.cfg"));

  dir.write("g.cfg", "NodeRadius 0.3 EdgeRadius 0.2\n_CENTER_X 5 _CENTER_Y 6 _CENTER_Z 7\n _LARGEUR 33\n");
  // Reopening the same files now finds g.cfg: its values are applied and no notice is given.
  const OpenResult r = shown.Open(f);
  ASSERT_EQ(r.outcome, OpenResult::Opened);
  EXPECT_TRUE(r.notices.empty());
  EXPECT_FLOAT_EQ(_LARGEUR, 33.0f);
  EXPECT_FLOAT_EQ(_CENTER_X, 5.0f);
  EXPECT_DOUBLE_EQ(NodeRadius, 0.3);
  EXPECT_NE(_LARGEUR, fittedWidth);

  // One that is not a view file: told, and the view fitted as without one.
  dir.write("g.cfg", "_LARGEUR seven\n");
  // A view file that cannot be read gives kCfgNotice, and the width returns to the fitted value
  // instead of keeping the 33 from the previous opening.
  const OpenResult bad = shown.Open(f);
  ASSERT_EQ(bad.outcome, OpenResult::Opened);
  EXPECT_EQ(TextsOf(bad.notices), Texts{kCfgNotice});
  EXPECT_FLOAT_EQ(_LARGEUR, fittedWidth);
}

TEST_F(OpenModelTest, ViewFileNames) {
  // A file named like a view file whose contents are a universal geometry.
  const std::string cfgModel = dir.write("m.cfg", kGeometry);
  const struct {
    ModelKind kind;
    std::string geometry, modal, view;
  } cases[] = {
      {ModelKind::Animation, "/d/b.vol", "", "/d/b.cfg"},
      {ModelKind::Universal, "/d/t.unv", "/d/t.unv", "/d/t.cfg"},
      {ModelKind::Universal, "/d/t.uff", "/d/m.uff", "/d/t.cfg"},
      {ModelKind::Universal, "ab", "ab", ""},
      // A model or a modal file named like the view file is never its view file.
      {ModelKind::Universal, cfgModel, cfgModel, ""},
      {ModelKind::Universal, dir.file("m.unv"), cfgModel, ""},
  };
  for (const auto& c : cases) {
    ModelFiles f;
    // Three assignments chained with the comma operator; kind, geometry and modal are all set
    // before ViewFileOf is called.
    f.kind = c.kind, f.geometry = c.geometry, f.modal = c.modal;
    EXPECT_EQ(ViewFileOf(f), c.view) << c.geometry;
  }
}

TEST(ImageInPeriod, BringsACountBackIntoThePeriod) {
  // Nonzero counts land in 1 to period and 0 stays 0: for example 51 of 50 gives 1, 100 gives 50,
  // 843 gives 43 and INT_MAX gives 47; with a period of 0 the count is returned unchanged (7).
  const int cases[][3] = {{0, 50, 0},  {1, 50, 1},   {50, 50, 50}, {51, 50, 1},       {100, 50, 50},
                          {843, 50, 43}, {101, 50, 1}, {7, 0, 7},    {INT_MAX, 50, 47}, {3, 1, 1}};
  for (const auto& c : cases) EXPECT_EQ(ImageInPeriod(c[0], c[1]), c[2]) << c[0] << " of " << c[1];
}

// --- Closing and replacing ------------------------------------------------------

TEST_F(OpenModelTest, EveryKindReplacesEveryOtherAndClosingLeavesNoModel) {
  // One .vol with a .van, a .vmo and a .cfg, so that both .vol kinds open from the same path.
  const std::string vol = Frame("f", true, true, true);
  const ModelFiles kinds[] = {Vol(ModelKind::Animation, vol), Vol(ModelKind::ModeFile, vol),
                              Universal(kGeometry, kModes)};
  // All nine ordered pairs of kinds are tried, including a kind replacing itself; each pair ends
  // with a Close, so the next pair starts with nothing open.
  for (const ModelFiles& first : kinds) {
    for (const ModelFiles& second : kinds) {
      ASSERT_EQ(shown.Open(first).outcome, OpenResult::Opened);
      ASSERT_EQ(shown.Open(second).outcome, OpenResult::Opened);
      // Exactly one kind global is set after a replacement: opening the second model clears the
      // first one's global.
      EXPECT_EQ((s2 != nullptr) + (s3 != nullptr) + (s4 != nullptr), 1);
      EXPECT_EQ(shown.Kind(), second.kind);
      EXPECT_EQ(n_scene, 2);
      EXPECT_EQ(SCENE[1], shown.Scene());
      // Two modes for the mode file (FrameVmo(2)) and for the universal model (two frequencies in
      // kModes); the animation has none.
      EXPECT_EQ(shown.ModeCount(), second.kind == ModelKind::Animation ? 0 : 2);

      // After Close every global, the mode texts and the scene count must be back to the state
      // SetUp left.
      shown.Close();
      EXPECT_FALSE(shown.IsOpen());
      EXPECT_EQ(s2, nullptr);
      EXPECT_EQ(s3, nullptr);
      EXPECT_EQ(s4, nullptr);
      EXPECT_EQ(n_scene, 1);
      EXPECT_EQ(SCENE[0], static_cast<def_scene*>(s1));
      EXPECT_STREQ(nomfichiervol, "");
      EXPECT_EQ(nomfichiervolFull, "");
      EXPECT_EQ(shown.Modal(), nullptr);
      EXPECT_EQ(shown.ModeShown(), 0);
      EXPECT_EQ(shown.ModeCount(), 0);
      EXPECT_EQ(shown.InfoText(), "");
      EXPECT_EQ(shown.ModeText(), "Modal - No mode");
    }
  }
}

TEST_F(OpenModelTest, InstallingFitsTheMarkerAndTheViewUnlessTheViewFileDid) {
  // Bounding-box diagonal 50; the marker starts at another size.
  const std::string vol = dir.write("d.vol", "d50\n3\nA 0 0 0\nB 30 0 0\nC 0 40 0\n1\nE A B 1\n0\n");
  dir.write("d.van", FrameVan(1));
  // Grows the marker before the opening, so that the value of 10 checked below proves that fitting
  // set it.
  repere_plus();
  ASSERT_EQ(shown.Open(Vol(ModelKind::Animation, vol)).outcome, OpenResult::Opened);
  EXPECT_NEAR(MarkerSize(), 10.0f, 1e-4);
  EXPECT_NEAR(NodeRadius, 0.25, 1e-9);
  EXPECT_NEAR(EdgeRadius, 0.15, 1e-9);
  // The model spans x from 0 to 30 and the marker -3 to 10, so the union -3 to 30 has its centre
  // at (-3 + 30) / 2 = 13.5.
  EXPECT_NEAR(_CENTER_X, 13.5f, 1e-3);  // the model and the marker (-3 to 10) centred

  // With a view file, its view and radii stay.
  dir.write("d.cfg", "NodeRadius 0.3 EdgeRadius 0.2\n_CENTER_X 5 _CENTER_Y 6 _CENTER_Z 7\n");
  // With d.cfg present the marker is still fitted, but the radii and the centre come from the
  // file.
  ASSERT_EQ(shown.Open(Vol(ModelKind::Animation, vol)).outcome, OpenResult::Opened);
  EXPECT_NEAR(MarkerSize(), 10.0f, 1e-4);
  EXPECT_DOUBLE_EQ(NodeRadius, 0.3);
  EXPECT_FLOAT_EQ(_CENTER_X, 5.0f);
}

// --- Functions ---------------------------------------------------------------------

std::string FunctionFixture(const std::string& name) { return std::string(FUNCTIONS_TEST_DATA) + "/" + name; }

// For functions the modal field carries the function file.
ModelFiles Functions(const std::string& geometry, const std::string& functions) {
  ModelFiles f;
  f.kind = ModelKind::Functions;
  f.geometry = geometry;
  f.modal = functions;
  return f;
}

TEST_F(OpenModelTest, FunctionsOpenAtTheirFirstPeakAndTheirPeaksAreTheirModes) {
  const ModelFiles files = Functions(FunctionFixture("bracket_test.unv"), FunctionFixture("bracket_frf.unv"));
  // The reader prints to standard output; the output is captured and thrown away. Each
  // CaptureStdout is paired with a GetCapturedStdout before the next capture.
  testing::internal::CaptureStdout();
  const OpenResult r = shown.Open(files);
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(r.outcome, OpenResult::Opened);
  EXPECT_TRUE(r.notices.empty());
  EXPECT_EQ(r.problem, nullptr);
  ASSERT_NE(s5, nullptr);
  EXPECT_EQ(shown.Functions(), s5);
  EXPECT_EQ(shown.Kind(), ModelKind::Functions);
  EXPECT_EQ(SCENE[1], static_cast<def_scene*>(s5));
  EXPECT_EQ(shown.Modal(), static_cast<def_modal*>(s5));
  EXPECT_EQ(shown.ModalFile(), files.modal);
  EXPECT_EQ(std::string(nomfichiervol), files.geometry);
  EXPECT_FALSE(shown.IsRecording());
  EXPECT_EQ(shown.StatusText(), "FRF - Freq(Hz)=  38.0000 Line=   38/201");
  EXPECT_EQ(shown.InfoText(), "line 38 of 201");
  EXPECT_EQ(shown.ModeShown(), 1);
  EXPECT_EQ(shown.ModeCount(), 5);
  // Load mode n shows peak n.
  testing::internal::CaptureStdout();
  const ModeResult m = shown.LoadMode(3);
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(m.loaded());
  EXPECT_EQ(shown.StatusText(), "FRF - Freq(Hz)=  97.0000 Line=   97/201");
  // A sweep plays once, like an animation.
  s5->StartSweep(90, 100, 2);
  // After StartSweep the model counts as recording, and the status text switches from FRF to Sweep
  // at the sweep's first frequency.
  EXPECT_TRUE(shown.IsRecording());
  EXPECT_EQ(shown.StatusText(), "Sweep - Freq(Hz)=  90.0000 Line=   90/201");
  shown.Close();
  // Close clears s5 as it clears the other kinds' globals.
  EXPECT_EQ(s5, nullptr);
  EXPECT_EQ(n_scene, 1);
  EXPECT_EQ(shown.Modal(), nullptr);
}

TEST_F(OpenModelTest, ATimeRecordPlaysOnce) {
  testing::internal::CaptureStdout();
  const OpenResult r = shown.Open(Functions(FunctionFixture("bracket_test.unv"), FunctionFixture("bracket_time.unv")));
  testing::internal::GetCapturedStdout();
  ASSERT_EQ(r.outcome, OpenResult::Opened);
  // A time record is recording from the moment it opens, with 128 images and no modes.
  EXPECT_TRUE(shown.IsRecording());
  EXPECT_EQ(shown.StatusText(), "Time - Number of images= 128");
  EXPECT_EQ(shown.InfoText(), "image 0 / 128 t=0 s");
  EXPECT_EQ(shown.ModeShown(), 0);
  EXPECT_EQ(shown.ModeCount(), 0);
}

struct FunctionOpeningCase {
  const char* name;
  std::string geometry, functions;  // texts; empty functions: no file chosen
  // The same files can be opened when nothing is shown and refused while another model is shown.
  OpenResult::Outcome alone;        // with no model shown
  OpenResult::Outcome beside;       // while another model is shown
  const char* problem;
  Where problemFile;
  const char* statusText;  // when opened
};
void PrintTo(const FunctionOpeningCase& c, std::ostream* os) { *os << c.name; }

class FunctionOpenings : public OpenModelTest, public ::testing::WithParamInterface<FunctionOpeningCase> {};

TEST_P(FunctionOpenings, ReportAndModel) {
  const FunctionOpeningCase& c = GetParam();
  ModelFiles files = Functions(dir.write("g.unv", c.geometry), c.functions.empty() ? "" : dir.write("f.unv", c.functions));
  // The frame is written once and reused in every iteration that needs another model shown.
  const std::string frame = Frame("frame", true, false, false);
  for (const bool another : {false, true}) {
    SCOPED_TRACE(another ? "another model shown" : "no model shown");
    // Resets whatever the previous iteration left, so the first pass really has no model shown.
    shown.Close();
    if (another) {
      ASSERT_EQ(shown.Open(Vol(ModelKind::Animation, frame)).outcome, OpenResult::Opened);
    }
    testing::internal::CaptureStdout();
    const OpenResult r = shown.Open(files);
    testing::internal::GetCapturedStdout();
    const OpenResult::Outcome outcome = another ? c.beside : c.alone;
    EXPECT_EQ(r.outcome, outcome);
    EXPECT_STREQ(r.problem, c.problem);
    // Exactly one notice, equal to the problem, or none when there is no problem.
    EXPECT_EQ(TextsOf(r.notices), c.problem ? Texts{c.problem} : Texts{});
    EXPECT_EQ(r.problemFile, c.problemFile == Where::Geometry ? files.geometry : c.problemFile == Where::Modal ? files.modal : "");
    EXPECT_EQ(s5 != nullptr, outcome == OpenResult::Opened);
    if (outcome == OpenResult::Opened) {
      // The geometry at rest.
      EXPECT_EQ(shown.GeometryOnly(), c.problem == nullptr);
      EXPECT_EQ(shown.StatusText(), c.statusText);
      EXPECT_EQ(s5->GetNbrImages(), 0);
      // Three nodes from kGeometry and no images: the geometry at rest.
      EXPECT_EQ(s5->nbrNodes, 3);
      EXPECT_EQ(s2, nullptr);
    } else {
      // What was shown stays.
      EXPECT_EQ(shown.IsOpen(), another);
      EXPECT_EQ(s2 != nullptr, another);
    }
  }
}

// A function of the three-node geometry, at node `node` along z.
std::string FunctionAt(int node) {
  char records[1024];
  // snprintf stops at the buffer size; the record text with any int is well under 1024 bytes.
  std::snprintf(records, sizeof records,
                "    -1\n    58\nid\nNONE\nNONE\nNONE\nNONE\n"
                "    4         1    1         0 NONE      %10d   3 NONE               1   3\n"
                "         5         2         1  0.00000E+00  1.00000E+00  0.00000E+00\n"
                "        18    0    0    0 NONE                 NONE\n"
                "         8    1    0    0 NONE                 NONE\n"
                "        13    0    1    0 NONE                 NONE\n"
                "         0    0    0    0 NONE                 NONE\n"
                "  1.00000E+00  2.00000E+00  3.00000E+00  4.00000E+00\n    -1\n",
                node);
  return records;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FunctionOpenings,
    ::testing::Values(
        // As for modes: while another model is shown, a function file that
        // cannot be read, or whose functions name no node, opens nothing;
        // with none shown the geometry is shown at rest with the notice. A
        // file without functions shows the geometry at rest either way.
        FunctionOpeningCase{"NoFunctionFile", kGeometry, "", OpenResult::Opened, OpenResult::Refused,
                            "Cannot open function file", Where::Modal, "Functions - No function"},
        FunctionOpeningCase{"NoFunctionInIt", kGeometry, kModes, OpenResult::Opened, OpenResult::Opened, nullptr,
                            Where::None, "Functions - Geometry only, no function"},
        FunctionOpeningCase{"NoneAtANode", kGeometry, FunctionAt(99), OpenResult::Opened, OpenResult::Refused,
                            "No function matches the geometry", Where::Modal, "Functions - No function"},
        FunctionOpeningCase{"GeometryWithoutNodes", UniversalGeometry(false), FunctionAt(1), OpenResult::Refused,
                            OpenResult::Refused, "Uff block 15 not found", Where::Geometry, nullptr}),
    [](const ::testing::TestParamInfo<FunctionOpeningCase>& i) { return std::string(i.param.name); });

TEST_F(OpenModelTest, FunctionsReplaceAndAreReplacedByEveryKind) {
  const std::string vol = Frame("f", true, true, true);
  // A function at node 2 of the three-node geometry, so it matches and the model opens.
  const ModelFiles functions = Functions(dir.write("g.unv", kGeometry), dir.write("f.unv", FunctionAt(2)));
  const ModelFiles others[] = {Vol(ModelKind::Animation, vol), Vol(ModelKind::ModeFile, vol), Universal(kGeometry, kModes)};
  // For each other kind: functions replaced by it, then it replaced by functions, checking that
  // each replacement clears the kind it replaces.
  for (const ModelFiles& other : others) {
    testing::internal::CaptureStdout();
    ASSERT_EQ(shown.Open(functions).outcome, OpenResult::Opened);
    EXPECT_EQ(shown.StatusText(), "FRF - Freq(Hz)=   0.0000 Line=    0/2");
    ASSERT_EQ(shown.Open(other).outcome, OpenResult::Opened);
    EXPECT_EQ(s5, nullptr);
    ASSERT_EQ(shown.Open(functions).outcome, OpenResult::Opened);
    testing::internal::GetCapturedStdout();
    EXPECT_NE(s5, nullptr);
    // With functions open again, none of the other kinds' globals is left set.
    EXPECT_EQ((s2 != nullptr) + (s3 != nullptr) + (s4 != nullptr), 0);
    EXPECT_EQ(n_scene, 2);
    EXPECT_EQ(SCENE[1], shown.Scene());
  }
}

// --- Modes through the modal base -----------------------------------------------

struct ModalCase {
  const char* name;
  bool universal;
  const char* mode2;
};
void PrintTo(const ModalCase& c, std::ostream* os) { *os << c.name; }

class Modes : public OpenModelTest, public ::testing::WithParamInterface<ModalCase> {};

TEST_P(Modes, CountLoadAndTexts) {
  const ModalCase& c = GetParam();
  // A frame with modes and a view file but no animation.
  const ModelFiles files =
      c.universal ? Universal(kGeometry, kModes) : Vol(ModelKind::ModeFile, Frame("m", false, true, true));
  ASSERT_EQ(shown.Open(files).outcome, OpenResult::Opened);
  ASSERT_NE(shown.Modal(), nullptr);
  EXPECT_EQ(shown.ModeCount(), 2);
  EXPECT_EQ(shown.InfoText(), "mode 1 / 2");

  ModeResult r = shown.LoadMode(2);
  EXPECT_TRUE(r.loaded());
  EXPECT_TRUE(r.notices.empty());
  EXPECT_EQ(r.problem, "");
  EXPECT_EQ(shown.ModeShown(), 2);
  EXPECT_EQ(shown.ModeText(), c.mode2);
  EXPECT_EQ(shown.StatusText(), c.mode2);
  EXPECT_EQ(shown.InfoText(), "mode 2 / 2");

  // A number that names no mode is answered with the range, and the mode
  // shown stays, shape and all; numbers beyond an int are no exception.
  const def_scene* scene = shown.Scene();
  // Node 2's z is kept so that a refused load can be shown to leave the mode's shape untouched.
  const double z = scene->nodes[2].z;
  // LoadMode takes a long: numbers beyond the int range must be refused with the same range text
  // as 0 or 3.
  for (long n : {3L, 0L, -1L, -5000000000L, 5000000000L}) {
    SCOPED_TRACE(n);
    r = shown.LoadMode(n);
    EXPECT_FALSE(r.loaded());
    EXPECT_EQ(r.result, MODE_NOT_FOUND);
    EXPECT_EQ(r.notices, Texts{"Invalid mode number: choose 1 to 2"});
    EXPECT_EQ(r.problem, "Invalid mode number: choose 1 to 2");
    EXPECT_EQ(shown.ModeShown(), 2);
    EXPECT_EQ(shown.ModeText(), c.mode2);
    EXPECT_EQ(shown.InfoText(), "mode 2 / 2");
    // The loaded mode keeps its 50 images after each refusal.
    EXPECT_EQ(scene->GetNbrImages(), 50);
    EXPECT_EQ(scene->nodes[2].z, z);
  }
  // A valid number still loads after the refusals.
  EXPECT_TRUE(shown.LoadMode(1).loaded());
  EXPECT_EQ(shown.InfoText(), "mode 1 / 2");
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Modes,
    ::testing::Values(ModalCase{"ModeFile", false, "Modal - Freq(Hz)= 25.0000 Damp(%)=  4.0000"},
                      ModalCase{"Universal", true, "Modal - Freq(Hz)= 20.0000 Damp(%)=  2.0000"}),
    [](const ::testing::TestParamInfo<ModalCase>& i) { return std::string(i.param.name); });

// The range as the file gives it: one mode, or none (a geometry only).
TEST_F(OpenModelTest, TheRangeToldIsTheFilesModes) {
  ASSERT_EQ(shown.Open(Universal(kGeometry, UniversalModes({10.0}))).outcome, OpenResult::Opened);
  // The range text follows the file: with one mode it names mode 1 alone, and mode 1 stays shown.
  EXPECT_EQ(shown.LoadMode(2).problem, "Invalid mode number: the file holds mode 1 only");
  EXPECT_EQ(shown.ModeShown(), 1);
  // The geometry file given as the modal file holds no mode, so the model opens as geometry only.
  ASSERT_EQ(shown.Open(Universal(kGeometry, kGeometry)).outcome, OpenResult::Opened);
  EXPECT_TRUE(shown.GeometryOnly());
  EXPECT_FALSE(shown.HasModes());
  const ModeResult r = shown.LoadMode(1);
  EXPECT_EQ(r.problem, "Invalid mode number: the file holds no mode");
  EXPECT_EQ(shown.StatusText(), "Modal - Geometry only, no mode");
  EXPECT_EQ(shown.InfoText(), "geometry only");
  EXPECT_EQ(shown.Scene()->GetNbrImages(), 0);
}

TEST_F(OpenModelTest, LoadModeWithoutAModalModelTellsNothing) {
  // Runs first with nothing open and then with an animation open; neither has modes, so both
  // refuse with result -1 and no notice.
  for (bool animation : {false, true}) {
    if (animation) {
      ASSERT_EQ(shown.Open(Vol(ModelKind::Animation, Frame("a", true, false, true))).outcome,
                OpenResult::Opened);
    }
    const ModeResult r = shown.LoadMode(1);
    EXPECT_EQ(r.result, -1);
    EXPECT_TRUE(r.notices.empty());
    EXPECT_EQ(r.problem, "Cannot load the mode");
    EXPECT_FALSE(shown.HasModes());
    EXPECT_EQ(shown.ModeText(), "Modal - No mode");
  }
  // The animation from the second pass is still shown, at image 0 of FrameVan(3)'s three.
  EXPECT_EQ(shown.InfoText(), "image 0 / 3");
}

// --- A compared model beside the shown one -------------------------------------------

TEST_F(OpenModelTest, ComparedModelLeavesTheShownOneAndItsFittingAlone) {
  const std::string a = Frame("a", true, false, true);
  ASSERT_EQ(shown.Open(Vol(ModelKind::Animation, a)).outcome, OpenResult::Opened);
  const ShownState before = Shown();
  {
    // The compared model lives only inside this block; the checks after the block show that
    // destroying it leaves the shown model as it was.
    OpenModel compared(ModelRole::Compared);
    // Modes and no animation, a kind different from the shown animation.
    const std::string b = Frame("b", false, true, false);
    ASSERT_EQ(compared.Open(Vol(ModelKind::ModeFile, b)).outcome, OpenResult::Opened);
    ASSERT_NE(compared.Modal(), nullptr);
    EXPECT_EQ(compared.Path(), b);
    EXPECT_EQ(compared.ModeCount(), 2);
    EXPECT_TRUE(compared.LoadMode(2).loaded());
    // Replaced by a model of another kind, still apart from the shown one.
    ASSERT_EQ(compared.Open(Universal(kGeometry, kModes)).outcome, OpenResult::Opened);
    EXPECT_EQ(compared.Kind(), ModelKind::Universal);
    // Even after the compared model has been replaced by another kind, the shown model's globals,
    // marker and view are unchanged.
    ExpectShownAsBefore(before);
  }
  // Gone with its object; the shown model stays.
  ExpectShownAsBefore(before);
  EXPECT_EQ(shown.Path(), a);
}

}  // namespace
