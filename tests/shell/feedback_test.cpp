// What the main window tells about the open model: the title, the status
// bar's two fields, Save Config's confirmation; a failed open that keeps the
// model; paths up to the system's limit; the list of modes; where the file
// selector starts.
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>

#include "shell_fixture.h"

namespace shelltest {
namespace {

using Texts = std::vector<std::string>;

std::string InfoText() { return vh::StringOf(CMD_STATUS_INFO); }
const char* const kDefaultTitle = "Oscivista 1.3.1 - (Oscivista developers, https://oscivista.example)";

// --- Title and status fields -------------------------------------------------------

TEST_F(ShellTest, TitleNamesTheOpenModelAndComesBackAfterClose) {
  Start();
  EXPECT_EQ(vh::WindowTitle(), kDefaultTitle);
  OpenAnimation(FrameWithImages(3));
  EXPECT_EQ(vh::WindowTitle(), "Oscivista 1.3.1 - frame.vol");
  OpenAnimation(dir.file("missing.vol"));  // fails: the model stays, so does the title
  EXPECT_EQ(vh::WindowTitle(), "Oscivista 1.3.1 - frame.vol");
  vh::ChooseMenu(CMD_CLOSE);
  EXPECT_EQ(vh::WindowTitle(), kDefaultTitle);
}

TEST_F(ShellTest, SecondFieldFollowsTheImagesOfAnAnimation) {
  Start();
  EXPECT_TRUE(vh::HasControl(CMD_STATUS_INFO));
  EXPECT_EQ(InfoText(), "");
  OpenAnimation(FrameWithImages(3));
  EXPECT_EQ(InfoText(), "image 0 / 3");
  vh::Click(CMD_NEXT_FRAME);
  EXPECT_EQ(InfoText(), "image 1 / 3");
  vh::Click(CMD_START_STOP);
  vh::TickTimers(1);
  EXPECT_EQ(InfoText(), "image 2 / 3");
  vh::TickTimers(3);  // stops at the last image
  EXPECT_EQ(InfoText(), "image 3 / 3");
  EXPECT_EQ(vh::ValueOf(CMD_START_STOP), 0);
  vh::SetSlider(CMD_PROGRESS, 50);
  EXPECT_EQ(InfoText(), "image 2 / 3");
  vh::Click(CMD_PREV_FRAME);
  EXPECT_EQ(InfoText(), "image 1 / 3");
  // The first field keeps the specified text.
  EXPECT_EQ(StatusText(), "Anim - Number of images=   3");
}

TEST_F(ShellTest, SecondFieldShowsTheModeAndTheModeCount) {
  Start();
  std::string vol = dir.write("m.vol", FrameVol());
  dir.write("m.vmo", FrameVmo(3));
  OpenModal(vol);
  EXPECT_EQ(InfoText(), "mode 1 / 3");
  vh::QueueReply("3");
  vh::ChooseMenu(CMD_LOAD_MODE);
  EXPECT_EQ(InfoText(), "mode 3 / 3");
  EXPECT_EQ(StatusText(), "Modal - Freq(Hz)= 37.5000 Damp(%)=  6.0000");
  // A mode the file does not hold: the mode shown stays.
  vh::QueueReply("7");
  vh::ChooseMenu(CMD_LOAD_MODE);
  EXPECT_EQ(InfoText(), "mode 3 / 3");
  EXPECT_EQ(StatusText(), "Modal - Freq(Hz)= 37.5000 Damp(%)=  6.0000");
  // Ticks of a mode change nothing there.
  vh::Click(CMD_START_STOP);
  vh::TickTimers(5);
  EXPECT_EQ(InfoText(), "mode 3 / 3");
}

TEST_F(ShellTest, SecondFieldCountsTheDatasetsOfAUniversalFile) {
  Start();
  vh::QueueFileSelect(dir.write("g.unv", UniversalGeometry()));
  vh::QueueFileSelect(dir.write("m.unv", UniversalModes({10.0, 20.0})));
  vh::ChooseMenu(CMD_OPEN_UNIVERSAL);
  ASSERT_NE(s4, nullptr);
  EXPECT_EQ(InfoText(), "mode 1 / 2");
  EXPECT_EQ(vh::WindowTitle(), "Oscivista 1.3.1 - g.unv");
}

TEST_F(ShellTest, SaveConfigSaysWhereTheViewWent) {
  Start();
  OpenAnimation(FrameWithImages(3));
  vh::ChooseMenu(CMD_SAVE_CONFIG);
  EXPECT_EQ(InfoText(), "saved to frame.cfg");
  // Ticks that change nothing keep the confirmation; the next image replaces it.
  vh::TickTimers(3);
  EXPECT_EQ(InfoText(), "saved to frame.cfg");
  vh::Click(CMD_NEXT_FRAME);
  EXPECT_EQ(InfoText(), "image 1 / 3");
  // A name too long for the field is shown by its start and its end.
  dir.write("a_building_of_ten_storeys.van", FrameVan(3));
  OpenAnimation(dir.write("a_building_of_ten_storeys.vol", FrameVol()));
  vh::ChooseMenu(CMD_SAVE_CONFIG);
  EXPECT_TRUE(FileExists(dir.file("a_building_of_ten_storeys.cfg")));
  EXPECT_EQ(InfoText(), "saved to a_bui...eys.cfg");
}

TEST_F(ShellTest, FirstFieldSaysNoApplicationAfterCloseAndAfterAFailedOpen) {
  Start();
  OpenAnimation(FrameWithImages(3));
  vh::ChooseMenu(CMD_CLOSE);
  EXPECT_EQ(StatusText(), "No application yet");
  EXPECT_EQ(InfoText(), "");
  OpenModal(dir.file("missing.vol"));
  EXPECT_EQ(StatusText(), "No application yet");
  EXPECT_EQ(InfoText(), "");
}

// --- A failed open keeps the model ------------------------------------------------

struct FailCase {
  const char* name;
  int command;
  Texts notices;
  // .vol kinds: the geometry's text, and a view file beside it (read by the
  // reader before it finds the animation or modes missing); universal: the
  // geometry's text.
  std::string geometry;
  bool viewFile;
};
void PrintTo(const FailCase& c, std::ostream* os) { *os << c.name; }

class FailedOpenCase : public ShellTest, public ::testing::WithParamInterface<FailCase> {};

// Every kind of open that fails leaves the open model, its view, its
// path and its texts exactly as they were.
TEST_P(FailedOpenCase, KeepsTheModelAndItsView) {
  const FailCase& c = GetParam();
  Start();
  std::string vol = dir.write("m.vol", FrameVol());
  dir.write("m.vmo", FrameVmo(2));
  OpenModal(vol);
  def_volvmo* open = s3;
  ASSERT_NE(open, nullptr);
  vh::Click(CMD_ZOOM_IN);
  vh::Click(CMD_NODES_BIGGER);
  const float width = _LARGEUR, marker = MarkerSize();
  const double radius = NodeRadius;
  const std::string status = StatusText(), info = InfoText(), title = vh::WindowTitle();
  const auto picture = BackSample();
  vh::Reset();

  if (c.command == CMD_OPEN_UNIVERSAL) {
    vh::QueueFileSelect(dir.write("bad.unv", c.geometry));
  } else {
    if (c.viewFile)
      dir.write("bad.cfg",
                "_ORTHO 0 SHOWNODES 1 SHOWEDGES 0 SHOWSIDES 1\nNodeRadius 0.7 EdgeRadius 0.6\n"
                "_CENTER_X 31 _CENTER_Y 32 _CENTER_Z 33\n_THETA 1 _PHI 0.2 _GAMMA 0.3\n_DIST 77\n _LARGEUR 70\n"
                "_N_SKIP_IMAGE 4\n_COULEUR_FOND 4\n");
    vh::QueueFileSelect(dir.write("bad.vol", c.geometry));
  }
  ASSERT_TRUE(vh::ChooseMenu(c.command));
  EXPECT_EQ(vh::Notices(), c.notices);
  EXPECT_EQ(s3, open);
  EXPECT_EQ(s2, nullptr);
  EXPECT_EQ(s4, nullptr);
  EXPECT_EQ(n_scene, 2);
  EXPECT_EQ(SCENE[1], static_cast<def_scene*>(open));
  EXPECT_STREQ(nomfichiervol, vol.c_str());
  EXPECT_EQ(_LARGEUR, width);
  EXPECT_EQ(MarkerSize(), marker);
  EXPECT_EQ(NodeRadius, radius);
  EXPECT_EQ(StatusText(), status);
  EXPECT_EQ(InfoText(), info);
  EXPECT_EQ(vh::WindowTitle(), title);
  EXPECT_EQ(vh::ValueOf(CMD_SHOW_NODES), 0);
  EXPECT_EQ(SHOWNODES, 0);
  EXPECT_EQ(_COULEUR_FOND, 0);
  // The picture the next tick presents is the model's, as before.
  EXPECT_EQ(BackSample(), picture);
  GLRenderScene();
  EXPECT_EQ(BackSample(), picture);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedOpenCase,
    ::testing::Values(
        FailCase{"Animation", CMD_OPEN_VOL_VAN, {"Image (vol) file not found or corrupted"}, "bad\n0 nodes\n", false},
        FailCase{"ModeFile", CMD_OPEN_VOL_VMO, {"Image (vol) file not found or corrupted"}, "bad\n0 nodes\n", false},
        // The geometry is good, its animation or modes are missing.
        FailCase{"AnimationMissing", CMD_OPEN_VOL_VAN, {"Animation (van) file not found or corrupted"}, FrameVol(),
                 true},
        FailCase{"ModesMissing", CMD_OPEN_VOL_VMO, {"Mode (vmo) file not found or corrupted"}, FrameVol(), true},
        // A text file given a universal name: refused before the modal file is asked for.
        FailCase{"Universal", CMD_OPEN_UNIVERSAL, {"Uff block 15 not found"}, "not a universal file\n", false}),
    [](const ::testing::TestParamInfo<FailCase>& i) { return std::string(i.param.name); });

TEST_F(ShellTest, MissingUniversalGeometryIsToldFirstAndKeepsTheModel) {
  Start();
  OpenAnimation(FrameWithImages(3));
  def_volvan* open = s2;
  vh::Reset();
  vh::QueueFileSelect(dir.file("typo.unv"));
  vh::QueueFileSelect(dir.write("modes.unv", UniversalModes({10.0})));
  vh::ChooseMenu(CMD_OPEN_UNIVERSAL);
  EXPECT_EQ(vh::DialogLog(), (Texts{"FileSelect: Open geometry file", "Notice: Cannot open geometry file"}));
  EXPECT_EQ(vh::PendingScriptItems(), 1);  // the modal file was never asked for
  EXPECT_EQ(s2, open);
  EXPECT_EQ(StatusText(), "Anim - Number of images=   3");
}

// --- Paths up to the system's limit --------------------------------------------------

// A folder below dir whose path is about `length` characters long.
std::string DeepFolder(const std::string& dir, size_t length) {
  std::string path = dir;
  while (path.size() + 60 < length) path += "/" + std::string(50, 'd');
  path += "/" + std::string(length > path.size() + 1 ? length - path.size() - 1 : 1, 'e');
  std::filesystem::create_directories(path);
  return path;
}

TEST_F(ShellTest, ModelsInDeepFoldersOpenWithTheirCompanionsAndSaveTheirView) {
  Start();
  for (size_t length : {150u, 250u, 1000u, 3000u}) {
    SCOPED_TRACE(length);
    std::string folder = DeepFolder(dir.path(), length);
    ovfiles::WriteFile(folder + "/frame.vol", FrameVol());
    ovfiles::WriteFile(folder + "/frame.van", FrameVan(4));
    ovfiles::WriteFile(folder + "/frame.cfg", "_LARGEUR 7\n");
    vh::Reset();
    OpenAnimation(folder + "/frame.vol");
    ASSERT_NE(s2, nullptr);
    EXPECT_TRUE(vh::Notices().empty()) << vh::Notices()[0];
    EXPECT_EQ(s2->GetNbrImages(), 4);
    EXPECT_FLOAT_EQ(_LARGEUR, 7.0f);
    EXPECT_EQ(nomfichiervolFull, folder + "/frame.vol");
    EXPECT_EQ(std::string(nomfichiervol), nomfichiervolFull.substr(0, 199));
    vh::Click(CMD_NEXT_FRAME);
    vh::Click(CMD_NEXT_FRAME);
    EXPECT_EQ(s2->GetCurImage(), 2);
    std::remove((folder + "/frame.cfg").c_str());
    vh::ChooseMenu(CMD_SAVE_CONFIG);
    EXPECT_TRUE(FileExists(folder + "/frame.cfg"));
    EXPECT_TRUE(vh::Notices().empty());
  }
  std::filesystem::remove_all(dir.path() + "/" + std::string(50, 'd'));
  std::filesystem::remove_all(dir.path() + "/" + std::string(100, 'e'));
}

TEST_F(ShellTest, UniversalFilesInDeepFoldersLoadTheirModes) {
  Start();
  std::string folder = DeepFolder(dir.path(), 400);
  ovfiles::WriteFile(folder + "/g.unv", UniversalGeometry());
  ovfiles::WriteFile(folder + "/m.unv", UniversalModes({10.0, 20.0}));
  vh::QueueFileSelect(folder + "/g.unv");
  vh::QueueFileSelect(folder + "/m.unv");
  vh::ChooseMenu(CMD_OPEN_UNIVERSAL);
  ASSERT_NE(s4, nullptr);
  EXPECT_EQ(vh::Notices(), Texts{"Now choose the uff modal file"});
  vh::QueueReply("2");
  vh::ChooseMenu(CMD_LOAD_MODE);
  EXPECT_EQ(StatusText(), "Modal - Freq(Hz)= 20.0000 Damp(%)=  2.0000");
  std::filesystem::remove_all(dir.path() + "/" + std::string(50, 'd'));
}

TEST_F(ShellTest, AConfigurationInADeepFolderIsReadFromTheCommandLine) {
  std::string folder = DeepFolder(dir.path(), 1500);
  ovfiles::WriteFile(folder + "/view.cfg", "_LARGEUR 7\n");
  Start({folder + "/view.cfg"});
  EXPECT_FLOAT_EQ(_LARGEUR, 7.0f);
  std::filesystem::remove_all(dir.path() + "/" + std::string(50, 'd'));
}

TEST_F(ShellTest, ThePathLimitIsTheSystemsAndLongerPathsFail) {
  Start();
  OpenAnimation(FrameWithImages(3));
  ASSERT_EQ(vh::FileSelectLog().back().maxLen, PATH_MAX - 1);
  def_volvan* open = s2;
  vh::Reset();
  // The selector never gives more than the limit: a longer answer is cut and names nothing.
  OpenAnimation("/" + std::string(PATH_MAX + 10, 'x') + ".vol");
  EXPECT_EQ(vh::Notices(), Texts{"Image (vol) file not found or corrupted"});
  EXPECT_EQ(s2, open);
}

// --- The list of modes --------------------------------------------------------------

TEST_F(ShellTest, ModesListsEveryModeAndLoadsTheOneChosen) {
  Start();
  std::string vol = dir.write("m.vol", FrameVol());
  dir.write("m.vmo", FrameVmo(3));
  OpenModal(vol);
  vh::Reset();
  vh::QueueListSelect(1);
  ASSERT_TRUE(vh::ChooseMenu(CMD_MODES));
  ASSERT_EQ(vh::ListSelectLog().size(), 1u);
  const vh::ListSelectCall& call = vh::ListSelectLog()[0];
  EXPECT_EQ(call.title, "Modes");
  ASSERT_EQ(call.items.size(), 3u);
  EXPECT_EQ(call.items[0], "   1       12.5000 Hz    2.0000 %  real");
  EXPECT_EQ(call.items[2], "   3       37.5000 Hz    6.0000 %  real");
  EXPECT_EQ(call.selected, 0);  // the mode shown
  EXPECT_EQ(StatusText(), "Modal - Freq(Hz)= 25.0000 Damp(%)=  4.0000");
  EXPECT_EQ(InfoText(), "mode 2 / 3");
  // Cancel changes nothing; the list marks the mode now shown.
  vh::QueueListSelectCancel();
  vh::ChooseMenu(CMD_MODES);
  EXPECT_EQ(vh::ListSelectLog()[1].selected, 1);
  EXPECT_EQ(InfoText(), "mode 2 / 3");
  EXPECT_TRUE(vh::Notices().empty());
}

TEST_F(ShellTest, ModesOfAUniversalFileTellRealFromComplex) {
  Start();
  // A complex mode: eigenvalue -0.5 + 62.83i (10 Hz, damping 0.0080).
  std::string complexMode =
      "    -1\n    55\nid1\nid2\nid3\nid4\nid5\n"
      "         1         3         2         8         5         3\n"
      "         2         6         2         2\n"
      "  -0.5  62.831853  0.0  0.0  1.0  0.0\n"
      "         1\n  0.0  0.0  0.0  0.0  0.1  0.0\n"
      "         2\n  0.0  0.0  0.0  0.0  0.2  0.0\n"
      "         3\n  0.0  0.0  0.0  0.0  0.3  0.0\n"
      "    -1\n";
  vh::QueueFileSelect(dir.write("g.unv", UniversalGeometry()));
  vh::QueueFileSelect(dir.write("m.unv", UniversalModes({5.0}) + complexMode + UniversalModes({30.0})));
  vh::ChooseMenu(CMD_OPEN_UNIVERSAL);
  ASSERT_NE(s4, nullptr);
  vh::QueueListSelect(1);
  vh::ChooseMenu(CMD_MODES);
  const vh::ListSelectCall& call = vh::ListSelectLog().back();
  ASSERT_EQ(call.items.size(), 3u);
  EXPECT_NE(call.items[0].find("5.0000 Hz"), std::string::npos) << call.items[0];
  EXPECT_NE(call.items[0].find("real"), std::string::npos);
  EXPECT_NE(call.items[1].find("10.0003 Hz"), std::string::npos) << call.items[1];
  EXPECT_NE(call.items[1].find("complex"), std::string::npos);
  EXPECT_NE(call.items[2].find("30.0000 Hz"), std::string::npos);
  // The one chosen is loaded as Load mode would.
  EXPECT_EQ(InfoText(), "mode 2 / 3");
  EXPECT_NEAR(s4->frequency, 10.0f, 1e-3);
}

TEST_F(ShellTest, ModesIsGreyedWithoutAModalModel) {
  Start();
  EXPECT_FALSE(vh::ChooseMenu(CMD_MODES));
  OpenAnimation(FrameWithImages(3));
  EXPECT_FALSE(vh::ChooseMenu(CMD_MODES));
  EXPECT_TRUE(vh::ListSelectLog().empty());
  EXPECT_EQ(vh::Notices(), Texts{"Configuration (cfg) file not found or not conform"});
}

TEST_F(ShellTest, AGeometryOnlyHasNoModesToList) {
  Start();
  vh::QueueFileSelect(dir.write("g.unv", UniversalGeometry()));
  vh::QueueFileSelect(dir.file("g.unv"));
  vh::ChooseMenu(CMD_OPEN_UNIVERSAL);
  ASSERT_NE(s4, nullptr);
  vh::Reset();
  EXPECT_FALSE(vh::ChooseMenu(CMD_MODES));
  EXPECT_TRUE(vh::Notices().empty());
  EXPECT_EQ(StatusText(), "Modal - Geometry only, no mode");
  EXPECT_EQ(InfoText(), "geometry only");
}

// --- Where the file selector starts -------------------------------------------------------

TEST_F(ShellTest, FileSelectorStartsInTheFolderOfTheLastFileChosen) {
  Start();
  ScratchFolder other;
  other.write("x.van", FrameVan(2));
  OpenAnimation(other.write("x.vol", FrameVol()));
  OpenModal(dir.file("none.vol"));  // chosen, even if it fails
  vh::QueueFileSelect(dir.write("g.unv", UniversalGeometry()));
  vh::QueueFileSelectCancel();
  vh::ChooseMenu(CMD_OPEN_UNIVERSAL);
  const auto& log = vh::FileSelectLog();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].startPath, "");
  EXPECT_EQ(log[1].startPath, other.path() + "/");
  EXPECT_EQ(log[2].startPath, dir.path() + "/");
  EXPECT_EQ(log[3].startPath, dir.file("g.unv"));  // the modal file: on the geometry file
}

}  // namespace
}  // namespace shelltest
