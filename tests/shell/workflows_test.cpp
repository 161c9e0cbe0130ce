// The opening workflows (animation, mode file, universal files), Load mode,
// Save Config and Close, with the notices each reader status gives.
#include <dirent.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>

#include <cmath>
#include <cstdio>

#include "shell_fixture.h"

namespace shelltest {
namespace {

// Drives the shell through its opening workflows, Load mode, Save Config and Close, and checks the
// notices, the model pointers s2, s3 and s4, the scene count, the status text and the dialogs each
// step produces. Each test calls Start(), writes its input files into the fixture's scratch folder
// dir, and queues on vh the answers to file selections, replies and modal dialogs before issuing
// the menu or toolbar command that consumes them in order. Parameterised suites enumerate which of
// the geometry, data and configuration files exist or are corrupted, with the notices expected in
// the order listed. The out-of-memory cases wrap a single command in AddressSpaceCap.
const char* const kCfgNotice = "Configuration (cfg) file not found or not conform";
const char* const kVanNotice = "Animation (van) file not found or corrupted";
const char* const kVmoNotice = "Mode (vmo) file not found or corrupted";
const char* const kVolNotice = "Image (vol) file not found or corrupted";
const char* const kChooseModal = "Now choose the uff modal file";
// Sets only _LARGEUR, to 7, so a model opened with it can be recognised by _LARGEUR equalling 7.
const char* const kCfgText = "_LARGEUR 7\n";
const char* const kGeometryOnly = "Modal - Geometry only, no mode";

using Texts = std::vector<std::string>;

// --- Open animation ------------------------------------------------------------

struct VanCase {
  const char* name;
  // These flags say which of the vol, van and cfg files are written. With badVol set, the vol file
  // gets two lines that the cases expect to be rejected as corrupted.
  bool vol, van, cfg, badVol;
  // The notices expected, in the order they are shown.
  Texts notices;
  bool model;
  const char* status;  // null: unchanged
};
// Makes gtest print the case name instead of the struct's bytes.
void PrintTo(const VanCase& c, std::ostream* os) { *os << c.name; }

class OpenAnimationCase : public ShellTest, public ::testing::WithParamInterface<VanCase> {};

// A successful open sets s2, brings n_scene to 2 and places the model at SCENE[1]; a failed one
// leaves the single startup scene.
TEST_P(OpenAnimationCase, NoticesAndModel) {
  const VanCase& c = GetParam();
  Start();
  if (c.vol) dir.write("a.vol", c.badVol ? "bad\n0 nodes\n" : FrameVol());
  if (c.van) dir.write("a.van", FrameVan(3));
  if (c.cfg) dir.write("a.cfg", kCfgText);
  // For NoVol the selection still answers with a.vol's path, although no such file was written.
  OpenAnimation(dir.file("a.vol"));
  EXPECT_EQ(vh::Notices(), c.notices);
  EXPECT_EQ(s2 != nullptr, c.model);
  EXPECT_EQ(n_scene, c.model ? 2 : 1);
  if (c.model) {
    EXPECT_EQ(SCENE[1], static_cast<def_scene*>(s2));
  }
  // A null status means the text stays at the startup "No application yet".
  EXPECT_EQ(StatusText(), c.status ? c.status : "No application yet");
  // The path of the open model; none after a failed open.
  EXPECT_EQ(std::string(nomfichiervol), c.model ? dir.file("a.vol") : "");
  // Exactly one selection is made, and it is checked field by field down to its length limit,
  // PATH_MAX - 1.
  ASSERT_EQ(vh::FileSelectLog().size(), 1u);
  const vh::FileSelectCall& f = vh::FileSelectLog()[0];
  EXPECT_EQ(f.caption, "Open file");
  EXPECT_EQ(f.startPath, "");
  EXPECT_EQ(f.filters, Texts{"*.vol"});
  EXPECT_EQ(f.filterIndex, 0);
  EXPECT_EQ(f.maxLen, PATH_MAX - 1);
  EXPECT_EQ(f.doOpen, 1);
  // _LARGEUR is checked only when a model was opened beside its cfg.
  if (c.model && c.cfg) {
    EXPECT_FLOAT_EQ(_LARGEUR, 7.0f);
  }
}

// A missing cfg is told before a missing van, and a missing van still opens the geometry with 0
// images. A missing or corrupt vol gives the vol notice alone and no model.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenAnimationCase,
    ::testing::Values(
        VanCase{"AllThere", true, true, true, false, {}, true, "Anim - Number of images=   3"},
        VanCase{"NoCfg", true, true, false, false, {kCfgNotice}, true,
                "Anim - Number of images=   3"},
        // With no model shown, the geometry is shown without its animation
        // (with one shown, it does not open: FailedOpenCase).
        VanCase{"NoVan", true, false, true, false, {kVanNotice}, true,
                "Anim - Number of images=   0"},
        VanCase{"NoVanNoCfg", true, false, false, false, {kCfgNotice, kVanNotice}, true,
                "Anim - Number of images=   0"},
        VanCase{"NoVol", false, true, true, false, {kVolNotice}, false, nullptr},
        VanCase{"BadVol", true, true, true, true, {kVolNotice}, false, nullptr}),
    [](const ::testing::TestParamInfo<VanCase>& i) { return std::string(i.param.name); });

// Each open command runs twice, once cancelled and once answered with an empty path. ChooseMenu
// returning true shows the entry was available, and nothing about the model, marker or status may
// change.
TEST_F(ShellTest, CancelledSelectionChangesNothing) {
  Start();
  OpenAnimation(FrameWithImages(3));
  def_volvan* open = s2;
  const float marker = MarkerSize();
  for (int id : {CMD_OPEN_VOL_VAN, CMD_OPEN_VOL_VMO, CMD_OPEN_UNIVERSAL}) {
    vh::QueueFileSelectCancel();
    ASSERT_TRUE(vh::ChooseMenu(id));
    vh::QueueFileSelect("");  // an empty answer counts as cancelled
    ASSERT_TRUE(vh::ChooseMenu(id));
  }
  EXPECT_EQ(s2, open);
  EXPECT_EQ(n_scene, 2);
  EXPECT_EQ(MarkerSize(), marker);
  EXPECT_EQ(vh::Notices().size(), 1u);  // the first open's cfg notice
  EXPECT_EQ(StatusText(), "Anim - Number of images=   3");
}

// Cancel in the universal opening's second selection is a change of mind:
// the model open before stays as it was, and nothing more is told.
TEST_F(ShellTest, CancelInTheModalSelectionKeepsTheOpenModel) {
  Start();
  const std::string frame = FrameWithImages(3);
  OpenAnimation(frame);
  def_volvan* open = s2;
  vh::Click(CMD_NEXT_FRAME);
  const float width = _LARGEUR, marker = MarkerSize();
  const std::string title = vh::WindowTitle(), info = vh::StringOf(CMD_STATUS_INFO);
  const auto picture = BackSample();
  // Clears what vh recorded so far, so the notices and selections compared below come from this
  // command alone.
  vh::Reset();
  vh::QueueFileSelect(dir.write("g.unv", UniversalGeometry()));
  vh::QueueFileSelectCancel();
  ASSERT_TRUE(vh::ChooseMenu(CMD_OPEN_UNIVERSAL));
  EXPECT_EQ(vh::Notices(), Texts{kChooseModal});
  EXPECT_EQ(vh::FileSelectLog().size(), 2u);
  EXPECT_EQ(s2, open);
  EXPECT_EQ(s4, nullptr);
  EXPECT_EQ(n_scene, 2);
  EXPECT_STREQ(nomfichiervol, frame.c_str());
  EXPECT_EQ(_LARGEUR, width);
  EXPECT_EQ(MarkerSize(), marker);
  EXPECT_EQ(StatusText(), "Anim - Number of images=   3");
  EXPECT_EQ(vh::StringOf(CMD_STATUS_INFO), info);
  EXPECT_EQ(vh::WindowTitle(), title);
  GLRenderScene();
  EXPECT_EQ(BackSample(), picture);
}

// A universal model's view, saved beside its geometry, comes back when the
// model is opened again, as a .vol model's does.
TEST_F(ShellTest, AUniversalModelsSavedViewComesBack) {
  Start();
  const std::string geometry = dir.write("g.unv", UniversalGeometry() + UniversalModes({10.0}));
  // ASSERT inside a lambda returns only from the lambda, so each call is wrapped in
  // ASSERT_NO_FATAL_FAILURE to stop the test too.
  auto open = [&] {
    vh::QueueFileSelect(geometry);
    // The same file answers both selections: it holds the geometry and one mode.
    vh::QueueFileSelect(geometry);
    ASSERT_TRUE(vh::ChooseMenu(CMD_OPEN_UNIVERSAL));
    ASSERT_NE(s4, nullptr);
  };
  ASSERT_NO_FATAL_FAILURE(open());
  const float fitted = _LARGEUR;
  for (int i = 0; i < 3; ++i) vh::Click(CMD_ZOOM_IN);
  vh::Click(CMD_THETA_PLUS);
  vh::Click(CMD_SHOW_NODES);
  const float width = _LARGEUR, theta = _THETA;
  // Guarantees the zoom changed the width, so its restoration after reopening is observable.
  ASSERT_NE(width, fitted);
  vh::ChooseMenu(CMD_SAVE_CONFIG);
  ASSERT_TRUE(FileExists(dir.file("g.cfg")));
  vh::ChooseMenu(CMD_CLOSE);
  vh::Reset();
  ASSERT_NO_FATAL_FAILURE(open());
  EXPECT_EQ(vh::Notices(), Texts{kChooseModal});
  // Relative tolerance, since the width goes through a text file and back.
  EXPECT_NEAR(_LARGEUR, width, width * 1e-5);
  EXPECT_NEAR(_THETA, theta, 1e-5);
  EXPECT_EQ(vh::ValueOf(CMD_SHOW_NODES), 1);
}

// The failed open names a missing file after a model has been adjusted. The node radius, marker,
// width, progress slider and status must all survive.
TEST_F(ShellTest, FailedOpenKeepsThePreviousModelAndItsView) {
  Start();
  const std::string frame = FrameWithImages(3);
  OpenAnimation(frame);
  def_volvan* open = s2;
  vh::Click(CMD_NODES_BIGGER);
  const double radius = NodeRadius;
  const float marker = MarkerSize();
  const float width = _LARGEUR;
  vh::SetSlider(CMD_PROGRESS, 50);
  OpenAnimation(dir.file("missing.vol"));
  EXPECT_EQ(vh::Notices().back(), kVolNotice);
  EXPECT_EQ(s2, open);
  EXPECT_EQ(n_scene, 2);
  EXPECT_EQ(SCENE[1], static_cast<def_scene*>(open));
  EXPECT_STREQ(nomfichiervol, frame.c_str());
  EXPECT_EQ(MarkerSize(), marker);
  EXPECT_EQ(NodeRadius, radius);
  EXPECT_EQ(_LARGEUR, width);
  EXPECT_EQ(vh::ValueOf(CMD_PROGRESS), 50);
  EXPECT_EQ(StatusText(), "Anim - Number of images=   3");
}

// A vmo model replaces the open van model: s2 is cleared, s3 takes SCENE[1], and the scene count
// stays at 2.
TEST_F(ShellTest, NewModelReplacesTheOpenOne) {
  Start();
  OpenAnimation(FrameWithImages(3, "first"));
  std::string vol = dir.write("second.vol", FrameVol());
  dir.write("second.vmo", FrameVmo(1));
  OpenModal(vol);
  EXPECT_EQ(s2, nullptr);
  ASSERT_NE(s3, nullptr);
  EXPECT_EQ(n_scene, 2);
  EXPECT_EQ(SCENE[1], static_cast<def_scene*>(s3));
}

TEST_F(ShellTest, InstallingFitsMarkerViewAndRadiiToTheModel) {
  Start();
  // Bounding-box diagonal 50.
  std::string vol = dir.write("d.vol", "d50\n3\nA 0 0 0\nB 30 0 0\nC 0 40 0\n1\nE A B 1\n0\n");
  dir.write("d.van", FrameVan(1));
  vh::Click(CMD_MARKER_BIGGER);  // the marker is brought back to unit size first
  vh::Click(CMD_SHOW_NODES);
  OpenAnimation(vol);
  ASSERT_NE(s2, nullptr);
  // The expected marker 10, node radius 0.25 and edge radius 0.15 are 1/5, 1/200 and 3/1000 of the
  // diagonal 50.
  EXPECT_NEAR(MarkerSize(), 10.0f, 1e-4);
  EXPECT_NEAR(NodeRadius, 0.25, 1e-9);
  EXPECT_NEAR(EdgeRadius, 0.15, 1e-9);
  // Centred on everything drawn: the model and the marker (-3 to 10).
  EXPECT_NEAR(_CENTER_X, 13.5f, 1e-3);
  // x spans -3 to 30, whose midpoint is 13.5; y spans -3 to 40, whose midpoint is 18.5.
  EXPECT_NEAR(_CENTER_Y, 18.5f, 1e-3);
  // Toggles show the switches in force.
  EXPECT_EQ(vh::ValueOf(CMD_SHOW_NODES), SHOWNODES);
  // The progress slider starts at 0 on the new model.
  EXPECT_EQ(vh::ValueOf(CMD_PROGRESS), 0);
}

// Every value in frame.cfg overrides the fitted one, and because the cfg exists no notice is
// shown.
TEST_F(ShellTest, ConfigurationOfTheModelKeepsItsViewAndRadii) {
  Start();
  std::string vol = FrameWithImages(3);
  dir.write("frame.cfg",
            "_ORTHO 1 SHOWNODES 1 SHOWEDGES 0 SHOWSIDES 1\nNodeRadius 0.3 EdgeRadius 0.2\n"
            "_CENTER_X 5 _CENTER_Y 6 _CENTER_Z 7\n _LARGEUR 33\n");
  OpenAnimation(vol);
  EXPECT_TRUE(vh::Notices().empty());
  EXPECT_DOUBLE_EQ(NodeRadius, 0.3);
  EXPECT_DOUBLE_EQ(EdgeRadius, 0.2);
  EXPECT_FLOAT_EQ(_CENTER_X, 5.0f);
  EXPECT_FLOAT_EQ(_LARGEUR, 33.0f);
  EXPECT_EQ(vh::ValueOf(CMD_SHOW_NODES), 1);
  EXPECT_EQ(vh::ValueOf(CMD_SHOW_EDGES), 0);
  EXPECT_EQ(vh::ValueOf(CMD_SHOW_SIDES), 1);
}

// All nodes share one point, so the box has zero size. The marker keeps size 1, both radii become
// 0, no coordinate turns non-finite, and one timer tick causes no GL call counted as misuse.
TEST_F(ShellTest, ModelWhoseNodesCoincide) {
  Start();
  std::string vol = dir.write("p.vol", PointVol());
  dir.write("p.van", "2 2 2\n2 2 2\n2 2 2\n");
  OpenAnimation(vol);
  ASSERT_NE(s2, nullptr);
  EXPECT_EQ(MarkerSize(), 1.0f);
  EXPECT_EQ(NodeRadius, 0.0);
  EXPECT_EQ(EdgeRadius, 0.0);
  for (int i = 0; i < s1->nbrNodes; ++i) {
    EXPECT_TRUE(std::isfinite(s1->nodes[i].x));
    EXPECT_TRUE(std::isfinite(s1->nodes[i].y));
  }
  vh::TickTimers(1);
  EXPECT_EQ(vh::GLCallCounts().misuse, 0);
}

// Close runs with s1's xMax set in turn to zero, a negative value, infinity and NaN, and s1's
// coordinates must stay finite each time. xMax goes back to 1 before the next value.
TEST_F(ShellTest, MarkerWithoutAUsableSizeIsNotRescaled) {
  Start();
  const float bad[] = {0.0f, -1.0f, INFINITY, NAN};
  for (float v : bad) {
    s1->xMax = v;
    vh::ChooseMenu(CMD_CLOSE);
    for (int i = 0; i < s1->nbrNodes; ++i) {
      ASSERT_TRUE(std::isfinite(s1->nodes[i].x)) << v;
      ASSERT_TRUE(std::isfinite(s1->nodes[i].z)) << v;
    }
    s1->xMax = 1.0f;
  }
  EXPECT_NEAR(s1->nodes[1].x, 1.0, 1e-6);  // tip of the x arrow still at 1
}

TEST_F(ShellTest, CloseRemovesTheModelAndResetsMarkerAndBackground) {
  Start();
  OpenAnimation(FrameWithImages(3));
  // Answers the colour dialog with spinner value 15 and the OK button.
  vh::QueueModal({15}, CMD_OK);
  vh::ChooseMenu(CMD_BACKGROUND_COLOR);
  ASSERT_EQ(_COULEUR_FOND, 15);
  vh::Click(CMD_SHOW_NODES);
  ASSERT_TRUE(vh::ChooseMenu(CMD_CLOSE));
  EXPECT_EQ(s2, nullptr);
  EXPECT_EQ(n_scene, 1);
  EXPECT_STREQ(nomfichiervol, "");
  EXPECT_NEAR(MarkerSize(), 1.0f, 1e-6);
  EXPECT_EQ(_COULEUR_FOND, 0);
  // 0.785398 is pi/4.
  EXPECT_NEAR(_THETA, 0.785398f, 1e-5);
  // The status bar says no model is open; toggles and switches are kept.
  EXPECT_EQ(StatusText(), "No application yet");
  EXPECT_EQ(SHOWNODES, 1);
  EXPECT_EQ(vh::ValueOf(CMD_SHOW_NODES), 1);
  vh::TickTimers(1);
  // After one tick the corner pixel is black, since the background colour went back to 0.
  EXPECT_EQ(vh::ScreenPixel(0, 0), (vh::Rgb{0, 0, 0}));
}

// --- Open modal analysis (vol-vmo) ------------------------------------------------

struct VmoCase {
  const char* name;
  bool vol, vmo, cfg, badVol;
  Texts notices;
  bool model;
  const char* status;
};
void PrintTo(const VmoCase& c, std::ostream* os) { *os << c.name; }

class OpenModalCase : public ShellTest, public ::testing::WithParamInterface<VmoCase> {};

// The same checks as the animation cases, but for the vmo reader and s3.
TEST_P(OpenModalCase, NoticesAndModel) {
  const VmoCase& c = GetParam();
  Start();
  if (c.vol) dir.write("m.vol", c.badVol ? "bad\n0 nodes\n" : FrameVol());
  if (c.vmo) dir.write("m.vmo", FrameVmo(1));
  if (c.cfg) dir.write("m.cfg", kCfgText);
  OpenModal(dir.file("m.vol"));
  EXPECT_EQ(vh::Notices(), c.notices);
  EXPECT_EQ(s3 != nullptr, c.model);
  EXPECT_EQ(n_scene, c.model ? 2 : 1);
  if (c.model) {
    EXPECT_EQ(SCENE[1], static_cast<def_scene*>(s3));
  }
  EXPECT_EQ(StatusText(), c.status ? c.status : "No application yet");
  EXPECT_EQ(std::string(nomfichiervol), c.model ? dir.file("m.vol") : "");
  ASSERT_EQ(vh::FileSelectLog().size(), 1u);
  EXPECT_EQ(vh::FileSelectLog()[0].caption, "Open file");
  EXPECT_EQ(vh::FileSelectLog()[0].filters, Texts{"*.vol"});
}

const char* const kMode1 = "Modal - Freq(Hz)= 12.5000 Damp(%)=  2.0000";

// A missing vmo still opens the geometry, with the status "Modal - No mode".
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenModalCase,
    ::testing::Values(
        VmoCase{"AllThere", true, true, true, false, {}, true, kMode1},
        VmoCase{"NoCfg", true, true, false, false, {kCfgNotice}, true, kMode1},
        VmoCase{"NoVmo", true, false, true, false, {kVmoNotice}, true, "Modal - No mode"},
        VmoCase{"NoVmoNoCfg", true, false, false, false, {kCfgNotice, kVmoNotice}, true,
                "Modal - No mode"},
        VmoCase{"NoVol", false, true, true, false, {kVolNotice}, false, nullptr},
        VmoCase{"BadVol", true, true, true, true, {kVolNotice}, false, nullptr},
        // A corrupted geometry is the only problem told, whatever is missing beside it.
        VmoCase{"BadVolNoVmoNoCfg", true, false, false, true, {kVolNotice}, false, nullptr}),
    [](const ::testing::TestParamInfo<VmoCase>& i) { return std::string(i.param.name); });

// --- Open modal analysis (universal) -----------------------------------------------

struct UffCase {
  const char* name;
  // With an empty geometry, the selection still answers g.unv's path.
  std::string geometry;  // empty: no file
  std::string modal;     // empty: the second selection is cancelled
  Texts notices;
  bool model;
  const char* status;
};
void PrintTo(const UffCase& c, std::ostream* os) { *os << c.name; }

class OpenUniversalCase : public ShellTest, public ::testing::WithParamInterface<UffCase> {};

// The first selection answers g.unv with filter index 1. The second either cancels or answers
// modes.uff, which is written with c.modal.
TEST_P(OpenUniversalCase, NoticesAndModel) {
  const UffCase& c = GetParam();
  Start();
  std::string geo = dir.file("g.unv");
  if (!c.geometry.empty()) dir.write("g.unv", c.geometry);
  // The index 1 given here must come back as the second selection's filterIndex.
  vh::QueueFileSelect(geo, 1);
  if (c.modal.empty())
    vh::QueueFileSelectCancel();
  else
    vh::QueueFileSelect(dir.write("modes.uff", c.modal));
  ASSERT_TRUE(vh::ChooseMenu(CMD_OPEN_UNIVERSAL));
  EXPECT_EQ(vh::Notices(), c.notices);
  EXPECT_EQ(s4 != nullptr, c.model);
  EXPECT_EQ(n_scene, c.model ? 2 : 1);
  EXPECT_EQ(StatusText(), c.status ? c.status : "No application yet");
  EXPECT_EQ(std::string(nomfichiervol), c.model ? geo : "");

  // A geometry file that cannot be opened, or that holds no geometry, is
  // told before the modal file is asked for, and nothing more is asked.
  if (c.notices.empty() || c.notices[0] != kChooseModal) {
    ASSERT_EQ(c.notices.size(), 1u);
    EXPECT_EQ(vh::DialogLog(), (Texts{"FileSelect: Open geometry file", "Notice: " + c.notices[0]}));
    return;
  }
  ASSERT_EQ(vh::FileSelectLog().size(), 2u);
  const vh::FileSelectCall& first = vh::FileSelectLog()[0];
  const vh::FileSelectCall& second = vh::FileSelectLog()[1];
  EXPECT_EQ(first.caption, "Open geometry file");
  EXPECT_EQ(first.filters, (Texts{"*.unv;*.uff", "*"}));
  EXPECT_EQ(first.filterIndex, 0);
  EXPECT_EQ(second.caption, "Open modal file");
  EXPECT_EQ(second.startPath, geo);
  EXPECT_EQ(second.filterIndex, 1);  // the filter chosen the first time
  EXPECT_EQ(second.filters, first.filters);
  // The notice comes between the two selections.
  const auto& log = vh::DialogLog();
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log[1], std::string("Notice: ") + kChooseModal);
  if (c.model) {
    ASSERT_NE(s4, nullptr);
    // A geometry-only model has no images, and a model with its mode has 50.
    const bool atRest = std::string(c.status) == kGeometryOnly;
    EXPECT_EQ(s4->GetNbrImages(), atRest ? 0 : 50);
    // At rest: node 3 where the geometry puts it.
    if (atRest) {
      EXPECT_EQ(s4->nodes[2].z, 0.0);
    }
  }
}

const char* const kMode10 = "Modal - Freq(Hz)= 10.0000 Damp(%)=  2.0000";

// One real mode whose record 6 (model, analysis, data characteristic,
// specific and data types, values per node) is `record`.
std::string ModeWithRecord6(const std::string& record) {
  const std::string good = "         1         2         2         8         2         3";
  std::string s = UniversalModes({10.0});
  s.replace(s.find(good), good.size(), record);
  return s;
}

// The geometry with its last dataset left open: the file ends before the closing -1.
std::string WithoutClosingLine(const std::string& geometry) {
  const std::string close = "    -1\n";
  // Drops the last seven characters unchecked, so the geometry must end with that closing line.
  return geometry.substr(0, geometry.size() - close.size());
}

// Dataset 15 alone, its nodes running to the end of the file.
std::string UnclosedNodes() {
  std::string g = UniversalGeometry();
  // Cutting before the -1 that opens dataset 82 keeps dataset 15 with its closing -1, and
  // WithoutClosingLine then removes that -1.
  return WithoutClosingLine(g.substr(0, g.find("    -1\n    82")));
}

// A trace line announcing nine entries that gives three and the closing -1.
std::string ShortTrace() {
  std::string g = UniversalGeometry();
  const std::string record1 = "         1         3         1";
  // The record's count changes from 3 to 9 while the three entries stay.
  g.replace(g.find(record1), record1.size(), "         1         9         1");
  return g;
}

// Node 2 without its z coordinate.
std::string ShortNodeLine() {
  std::string g = UniversalGeometry();
  const std::string node2 = "         2         0         0         1  1.0E+00  0.0E+00  0.0E+00\n";
  g.replace(g.find(node2), node2.size(), "         2         0         0         1  1.0E+00  0.0E+00\n");
  return g;
}

// Problems with the geometry file itself are told before the modal file is asked for, while the
// modal errors and most block corruptions follow kChooseModal.
INSTANTIATE_TEST_SUITE_P(
    Cases, OpenUniversalCase,
    ::testing::Values(
        UffCase{"AllThere", UniversalGeometry(), UniversalModes({10.0}), {kChooseModal}, true,
                kMode10},
        UffCase{"BothInOneFile", UniversalGeometry() + UniversalModes({10.0}),
                UniversalGeometry() + UniversalModes({10.0}), {kChooseModal}, true, kMode10},
        // Cancel in the second selection: the user changed their mind.
        UffCase{"ModalCancelled", UniversalGeometry(), "", {kChooseModal}, false, nullptr},
        // A modal file that holds no mode: the geometry at rest, said in the status bar.
        UffCase{"ModalWithoutMode", UniversalGeometry(), UniversalGeometry(), {kChooseModal}, true,
                kGeometryOnly},
        UffCase{"NoGeometryFile", "", UniversalModes({10.0}), {"Cannot open geometry file"}, false,
                nullptr},
        UffCase{"NoDataset15", UniversalGeometry(false), UniversalModes({10.0}), {"Uff block 15 not found"},
                false, nullptr},
        // Nodes without lines open as their nodes, with their modes.
        UffCase{"NoDataset82", UniversalGeometry().substr(0, UniversalGeometry().find("    -1\n    82")),
                UniversalModes({10.0}), {kChooseModal}, true, kMode10},
        UffCase{"TextFile", "Minutes of the meeting, 15 May\n\n- budget\n- planning\n", UniversalModes({10.0}),
                {"Uff block 15 not found"}, false, nullptr},
        UffCase{"Record6FiveWords", UniversalGeometry(), ModeWithRecord6("1 2 2 8 2"),
                {kChooseModal, "Error in modal file"}, false, nullptr},
        UffCase{"NotStructural", UniversalGeometry(), ModeWithRecord6("2 2 2 8 2 3"),
                {kChooseModal, "Error in modal file"}, false, nullptr},
        UffCase{"Dataset82Unclosed", WithoutClosingLine(UniversalGeometry()),
                UniversalModes({10.0}), {kChooseModal, "Uff block 82 corrupted"}, false, nullptr},
        UffCase{"Dataset82Short", ShortTrace(), UniversalModes({10.0}), {kChooseModal, "Uff block 82 corrupted"}, false, nullptr},
        UffCase{"Dataset15Unclosed", UnclosedNodes(), UniversalModes({10.0}),
                {kChooseModal, "Uff block 15 corrupted"}, false, nullptr},
        UffCase{"Dataset15ShortLine", ShortNodeLine(), UniversalModes({10.0}),
                {kChooseModal, "Uff block 15 corrupted"}, false, nullptr},
        UffCase{"InconsistentFlags", UniversalGeometry(), ModeWithRecord6("1 2 2 8 5 3"),
                {kChooseModal, "Inconsistency between real\n and complex mode flags"}, false,
                nullptr},
        UffCase{"AnalysisType4", UniversalGeometry(), ModeWithRecord6("1 4 2 8 2 3"),
                {kChooseModal, "Inconsistency between real\n and complex mode flags"}, false,
                nullptr}),
    [](const ::testing::TestParamInfo<UffCase>& i) { return std::string(i.param.name); });

// --- Memory exhausted while a model is read -----------------------------------------

// Caps the process's address space a little above what it uses now, so that
// a reader's large allocation fails as it would on a machine out of memory;
// the old limit comes back when the cap goes.
class AddressSpaceCap {
 public:
  // The first field of /proc/self/statm is the process's total size in pages. The soft limit
  // becomes that size times the page size, plus headroom. Any failure leaves set_ false, which
  // callers must check.
  explicit AddressSpaceCap(unsigned long long headroom) {
    if (getrlimit(RLIMIT_AS, &old_) != 0) return;
    unsigned long long pages = 0;
    FILE* f = fopen("/proc/self/statm", "r");
    if (!f) return;
    const bool read = fscanf(f, "%llu", &pages) == 1;
    fclose(f);
    if (!read) return;
    rlimit cap = old_;
    cap.rlim_cur = pages * static_cast<unsigned long long>(sysconf(_SC_PAGESIZE)) + headroom;
    // The soft limit cannot exceed a finite hard limit, so the cap is skipped instead.
    if (old_.rlim_max != RLIM_INFINITY && cap.rlim_cur > old_.rlim_max) return;
    set_ = setrlimit(RLIMIT_AS, &cap) == 0;
  }
  // The old limits are restored only when the cap was actually set.
  ~AddressSpaceCap() {
    if (set_) setrlimit(RLIMIT_AS, &old_);
  }
  bool set() const { return set_; }

 private:
  rlimit old_{};
  bool set_ = false;
};

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// This catches clang's sanitizer flag; gcc's __SANITIZE_ADDRESS__ is tested in the skip itself.
#define OSCIVISTA_HAS_ASAN 1
#endif
#endif
#ifndef OSCIVISTA_HAS_ASAN
#define OSCIVISTA_HAS_ASAN 0
#endif

// 32 << 20 is 33,554,432 bytes, or 32 MiB.
const unsigned long long kHeadroom = 32ull << 20;

// A geometry file of 800,000 node lines of 8 bytes: the node array alone
// takes 58 MB, more than the cap leaves. (Memory follows the records read,
// so the nodes are really there.)
std::string HugeVol(const ScratchFolder& dir, const char* name) {
  // The 800,000 node lines of 8 bytes come to 6.4 MB of text, inside the 6.5 MB reserved; the two
  // counts after them are zero.
  std::string text = "huge\n800000\n";
  text.reserve(6500000);
  for (int i = 0; i < 800000; ++i) text += "N 0 0 0\n";
  return dir.write(name, text + "0\n0\n");
}

// Dataset 15 with a million one-word node lines: 70 MB of nodes, more than the cap leaves.
std::string ManyNodesUnv(const ScratchFolder& dir) {
  // A dataset 15 of 1,000,000 one-word lines, followed by a geometry without its own dataset 15.
  std::string text = "    -1\n    15\n";
  text.reserve(2100000);
  for (int i = 0; i < 1000000; ++i) text += "1\n";
  text += "    -1\n";
  return dir.write("many.unv", text + UniversalGeometry(false));
}

struct MemoryCase {
  const char* name;
  int command;
  Texts notices;
};
void PrintTo(const MemoryCase& c, std::ostream* os) { *os << c.name; }

class OutOfMemoryCase : public ShellTest, public ::testing::WithParamInterface<MemoryCase> {};

// The cap covers only the one command. The test then checks that the open model is untouched and
// that a later open still works.
TEST_P(OutOfMemoryCase, ToldAndTheOpenModelKept) {
#if defined(__SANITIZE_ADDRESS__) || OSCIVISTA_HAS_ASAN
  GTEST_SKIP() << "the address sanitizer reserves more address space than any cap";
#endif
  const MemoryCase& c = GetParam();
  Start();
  OpenAnimation(FrameWithImages(3));  // kept through the failed open
  ASSERT_NE(s2, nullptr);
  def_volvan* open = s2;
  vh::Reset();
  if (c.command == CMD_OPEN_UNIVERSAL) {
    vh::QueueFileSelect(ManyNodesUnv(dir));
    vh::QueueFileSelect(dir.write("modes.uff", UniversalModes({10.0})));
  } else {
    vh::QueueFileSelect(HugeVol(dir, "huge.vol"));
    dir.write("huge.van", FrameVan(3));
    dir.write("huge.vmo", FrameVmo(1));
    dir.write("huge.cfg", kCfgText);
  }
  {
    AddressSpaceCap cap(kHeadroom);
    ASSERT_TRUE(cap.set());
    ASSERT_TRUE(vh::ChooseMenu(c.command));
  }
  EXPECT_EQ(vh::Notices(), c.notices);
  EXPECT_EQ(s2, open);
  EXPECT_EQ(s3, nullptr);
  EXPECT_EQ(s4, nullptr);
  EXPECT_EQ(n_scene, 2);
  EXPECT_EQ(StatusText(), "Anim - Number of images=   3");
  // The program goes on: the next model opens as usual.
  OpenAnimation(FrameWithImages(5, "after"));
  ASSERT_NE(s2, nullptr);
  EXPECT_EQ(StatusText(), "Anim - Number of images=   5");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutOfMemoryCase,
    ::testing::Values(MemoryCase{"Animation", CMD_OPEN_VOL_VAN, {"Memory allocation problems"}},
                      MemoryCase{"ModeFile", CMD_OPEN_VOL_VMO, {"Memory allocation problems"}},
                      MemoryCase{"Universal", CMD_OPEN_UNIVERSAL,
                                 {kChooseModal, "Memory allocation problems"}}),
    [](const ::testing::TestParamInfo<MemoryCase>& i) { return std::string(i.param.name); });

// --- Load mode ----------------------------------------------------------------------

struct LoadModeCase {
  const char* name;
  const char* answer;  // null: Cancel
  Texts notices;
  const char* status;
};
void PrintTo(const LoadModeCase& c, std::ostream* os) { *os << c.name; }

class LoadModeOnVmo : public ShellTest, public ::testing::WithParamInterface<LoadModeCase> {};

// The animation is running and three ticks have passed before Load mode. The reply prompt is
// checked, and the animation state must be the same afterwards.
TEST_P(LoadModeOnVmo, AnswersAndResults) {
  const LoadModeCase& c = GetParam();
  Start();
  std::string vol = dir.write("m.vol", FrameVol());
  dir.write("m.vmo", FrameVmo(2));
  dir.write("m.cfg", kCfgText);
  OpenModal(vol);
  ASSERT_NE(s3, nullptr);
  vh::Click(CMD_START_STOP);
  vh::TickTimers(3);
  if (c.answer)
    vh::QueueReply(c.answer);
  else
    vh::QueueReplyCancel();
  ASSERT_TRUE(vh::ChooseMenu(CMD_LOAD_MODE));
  EXPECT_EQ(vh::Notices(), c.notices);
  EXPECT_EQ(StatusText(), c.status);
  ASSERT_EQ(vh::ReplyLog().size(), 1u);
  EXPECT_EQ(vh::ReplyLog()[0].prompt, "Enter mode number");
  EXPECT_EQ(vh::ReplyLog()[0].maxLen, 9);
  EXPECT_EQ(vh::ReplyLog()[0].dflt, "");
  // The animation state is left alone.
  EXPECT_EQ(_ANIME, 1);
  EXPECT_EQ(vh::ValueOf(CMD_START_STOP), 1);
}

const char* const kMode2 = "Modal - Freq(Hz)= 25.0000 Damp(%)=  4.0000";
const char* const kRange = "Invalid mode number: choose 1 to 2";

// Leading blanks, a plus sign and trailing text still read as 2, while "abc", 0, -1 and 3 give the
// range notice for the two modes. Cancel gives no notice.
INSTANTIATE_TEST_SUITE_P(
    Cases, LoadModeOnVmo,
    ::testing::Values(LoadModeCase{"Two", "2", {}, kMode2},
                      LoadModeCase{"TwoWithBlanksAndSign", "  +2xyz", {}, kMode2},
                      LoadModeCase{"One", "1", {}, kMode1},
                      // A number that names no mode: the range, and the mode shown stays.
                      LoadModeCase{"Zero", "0", {kRange}, kMode1},
                      LoadModeCase{"Negative", "-1", {kRange}, kMode1},
                      LoadModeCase{"Text", "abc", {kRange}, kMode1},
                      LoadModeCase{"PastTheFile", "3", {kRange}, kMode1},
                      LoadModeCase{"Cancel", nullptr, {}, kMode1}),
    [](const ::testing::TestParamInfo<LoadModeCase>& i) { return std::string(i.param.name); });

// "Load mode..." and "Modes..." are greyed while there is no mode to choose:
// without a model, with an animation, with a geometry only.
TEST_F(ShellTest, ModeCommandsAreGreyedWithoutModesToChoose) {
  Start();
  // Both mode entries are checked together in each state.
  auto choosable = [] { return vh::MenuSensitive(CMD_LOAD_MODE) && vh::MenuSensitive(CMD_MODES); };
  auto greyed = [] { return !vh::MenuSensitive(CMD_LOAD_MODE) && !vh::MenuSensitive(CMD_MODES); };
  EXPECT_TRUE(greyed()) << "at start";
  OpenAnimation(FrameWithImages(3));
  EXPECT_TRUE(greyed()) << "an animation";
  vh::QueueReply("2");
  // A greyed entry makes ChooseMenu return false, and the queued reply is never asked for.
  EXPECT_FALSE(vh::ChooseMenu(CMD_LOAD_MODE));
  EXPECT_TRUE(vh::ReplyLog().empty());
  EXPECT_EQ(StatusText(), "Anim - Number of images=   3");
  OpenModal(dir.write("m.vol", FrameVol()));  // no mode file: refused, the animation stays
  EXPECT_TRUE(greyed()) << "after a refused mode file";
  dir.write("m.vmo", FrameVmo(2));
  OpenModal(dir.file("m.vol"));
  EXPECT_TRUE(choosable()) << "a mode file";
  vh::ChooseMenu(CMD_CLOSE);
  EXPECT_TRUE(greyed()) << "after Close";
  vh::QueueFileSelect(dir.write("g.unv", UniversalGeometry()));
  vh::QueueFileSelect(dir.file("g.unv"));
  vh::ChooseMenu(CMD_OPEN_UNIVERSAL);
  ASSERT_NE(s4, nullptr);
  EXPECT_TRUE(greyed()) << "a geometry only";
  vh::QueueFileSelect(dir.file("g.unv"));
  vh::QueueFileSelect(dir.write("m.unv", UniversalModes({10.0})));
  vh::ChooseMenu(CMD_OPEN_UNIVERSAL);
  EXPECT_TRUE(choosable()) << "universal modes";
}

// The two modes are 10 and 20 Hz. Asking for 3 gives the range notice for 1 to 2, and mode 2 stays
// shown.
TEST_F(ShellTest, LoadModeOnAUniversalModel) {
  Start();
  vh::QueueFileSelect(dir.write("g.unv", UniversalGeometry()));
  vh::QueueFileSelect(dir.write("m.uff", UniversalModes({10.0, 20.0})));
  vh::ChooseMenu(CMD_OPEN_UNIVERSAL);
  ASSERT_NE(s4, nullptr);
  vh::QueueReply("2");
  vh::ChooseMenu(CMD_LOAD_MODE);
  EXPECT_EQ(StatusText(), "Modal - Freq(Hz)= 20.0000 Damp(%)=  2.0000");
  vh::QueueReply("3");
  vh::ChooseMenu(CMD_LOAD_MODE);
  EXPECT_EQ(vh::Notices(), (Texts{kChooseModal, kRange}));
  EXPECT_EQ(StatusText(), "Modal - Freq(Hz)= 20.0000 Damp(%)=  2.0000");
}

TEST_F(ShellTest, HugeFrequencyFitsTheStatusText) {
  Start();
  std::string vol = dir.write("h.vol", FrameVol());
  // The first line holds a frequency of 3e38 and a damping value of -3e36.
  dir.write("h.vmo",
            "1 0 3e38 -3e36\n0 0 0.1\n1 0 0.1\n0 1 0.2\n0 0 0\n1 0 0\n0 1 0\n");
  OpenModal(vol);
  ASSERT_NE(s3, nullptr);
  char expected[300];
  // With %8.4f, 3e38 prints 39 digits plus ".0000", and the damping of -3e38 (the value times 100)
  // prints one character more. The full text is over 100 characters.
  snprintf(expected, sizeof expected, "Modal - Freq(Hz)=%8.4f Damp(%%)=%8.4f", 3e38f,
           (double)(-3e36f * 100.0f));
  EXPECT_EQ(StatusText(), expected);
  EXPECT_GT(strlen(expected), 100u);
}

// --- Save Config --------------------------------------------------------------------

TEST_F(ShellTest, SaveConfigNeedsAModelPath) {
  // Save Config is refused both before any open and after Close, and no frame.cfg is written.
  Start();
  ASSERT_TRUE(vh::ChooseMenu(CMD_SAVE_CONFIG));
  EXPECT_EQ(vh::Notices(), Texts{"You must have opened an animation"});
  OpenAnimation(FrameWithImages(3));
  vh::ChooseMenu(CMD_CLOSE);
  vh::Reset();
  ASSERT_TRUE(vh::ChooseMenu(CMD_SAVE_CONFIG));
  EXPECT_EQ(vh::Notices(), Texts{"You must have opened an animation"});
  EXPECT_FALSE(FileExists(dir.file("frame.cfg")));
}

TEST_F(ShellTest, SaveConfigWritesBesideTheModel) {
  Start();
  OpenAnimation(FrameWithImages(3));
  vh::Reset();
  vh::Click(CMD_ZOOM_IN);
  vh::ChooseMenu(CMD_SAVE_CONFIG);
  EXPECT_TRUE(vh::Notices().empty());
  std::string text = ReadFile(dir.file("frame.cfg"));
  // rfind from position 0 returning 0 means the text starts with that line.
  EXPECT_EQ(text.rfind("_ORTHO 1 SHOWNODES 0 SHOWEDGES 1 SHOWSIDES 1\n", 0), 0u) << text;
  // Read back on the next open: no cfg notice, same view width.
  const float width = _LARGEUR;
  // This zoom happens after the save, so the reopened width must come from frame.cfg.
  vh::Click(CMD_ZOOM_IN);
  OpenAnimation(dir.file("frame.vol"));
  EXPECT_TRUE(vh::Notices().empty());
  EXPECT_NEAR(_LARGEUR, width, width * 1e-5);
}

// A failed open leaves no path, so nothing is saved under the missing model's name.
TEST_F(ShellTest, SaveConfigAfterAFailedOpenWritesNothing) {
  Start();
  OpenAnimation(dir.file("gone.vol"));
  ASSERT_EQ(s2, nullptr);
  vh::Reset();
  vh::ChooseMenu(CMD_SAVE_CONFIG);
  EXPECT_EQ(vh::Notices(), Texts{"You must have opened an animation"});
  EXPECT_FALSE(FileExists(dir.file("gone.cfg")));
}

// The path of the model still open is used, not the failed one.
TEST_F(ShellTest, SaveConfigAfterAFailedOpenWritesBesideTheModelStillOpen) {
  Start();
  OpenAnimation(FrameWithImages(3));
  OpenAnimation(dir.file("gone.vol"));
  vh::Reset();
  vh::ChooseMenu(CMD_SAVE_CONFIG);
  EXPECT_TRUE(vh::Notices().empty());
  EXPECT_TRUE(FileExists(dir.file("frame.cfg")));
  EXPECT_FALSE(FileExists(dir.file("gone.cfg")));
}

TEST_F(ShellTest, SaveConfigToAnUnwritablePlace) {
  Start();
  // The model's folder is gone by the time its view is saved.
  ScratchFolder gone;
  gone.write("x.van", FrameVan(3));
  OpenAnimation(gone.write("x.vol", FrameVol()));
  ASSERT_NE(s2, nullptr);
  std::filesystem::remove_all(gone.path());
  vh::Reset();
  vh::ChooseMenu(CMD_SAVE_CONFIG);
  EXPECT_EQ(vh::Notices(), Texts{"Was not able to save configuration file"});
}

// Lists the names in a folder.
std::vector<std::string> Listing(const std::string& path) {
  // The list includes "." and ".."; sorting makes the comparison independent of readdir's order.
  std::vector<std::string> names;
  if (DIR* d = opendir(path.c_str())) {
    while (dirent* e = readdir(d)) names.push_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(ShellTest, SaveConfigWithAPathTooShortWritesNothing) {
  Start();
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  // Working in dir lets the geometry files be selected by bare names such as "ab".
  ASSERT_EQ(chdir(dir.path().c_str()), 0);
  // Universal geometry files take any name; a model name too short to
  // carry an extension leaves no name for its configuration.
  for (const char* path : {"ab", "a", "cfg"}) {
    dir.write(path, UniversalGeometry());
    vh::QueueFileSelect(path, 1);
    vh::QueueFileSelect(path);  // the geometry only
    vh::ChooseMenu(CMD_OPEN_UNIVERSAL);
    ASSERT_NE(s4, nullptr) << path;
    vh::Reset();
    const auto before = Listing(".");
    vh::ChooseMenu(CMD_SAVE_CONFIG);
    EXPECT_EQ(vh::Notices(), Texts{"Was not able to save configuration file"}) << path;
    // The folder's contents must be unchanged after the refused save.
    EXPECT_EQ(Listing("."), before) << path;
  }
  ASSERT_EQ(chdir(cwd), 0);
}

// Here the configuration name would be the model file itself; the save is refused and the file
// keeps its geometry.
TEST_F(ShellTest, SaveConfigNeverOverwritesTheModelFile) {
  Start();
  // A universal geometry file named like a configuration file, chosen
  // through the "*" filter.
  const std::string geometry = UniversalGeometry();
  std::string path = dir.write("m.cfg", geometry);
  vh::QueueFileSelect(path, 1);
  vh::QueueFileSelect(path);  // the geometry only
  vh::ChooseMenu(CMD_OPEN_UNIVERSAL);
  ASSERT_NE(s4, nullptr);
  vh::Reset();
  vh::ChooseMenu(CMD_SAVE_CONFIG);
  EXPECT_EQ(vh::Notices(), Texts{"Was not able to save configuration file"});
  EXPECT_EQ(ReadFile(path), geometry);
}

// The modal file takes the name the configuration would get beside g.unv; the save is refused and
// the modes stay in it.
TEST_F(ShellTest, SaveConfigNeverOverwritesTheModalFile) {
  Start();
  const std::string modes = UniversalModes({10.0});
  vh::QueueFileSelect(dir.write("g.unv", UniversalGeometry()));
  vh::QueueFileSelect(dir.write("g.cfg", modes));
  vh::ChooseMenu(CMD_OPEN_UNIVERSAL);
  ASSERT_NE(s4, nullptr);
  vh::Reset();
  vh::ChooseMenu(CMD_SAVE_CONFIG);
  EXPECT_EQ(vh::Notices(), Texts{"Was not able to save configuration file"});
  EXPECT_EQ(ReadFile(dir.file("g.cfg")), modes);
}

}  // namespace
}  // namespace shelltest
