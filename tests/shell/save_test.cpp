// File / "Save image..." and "Save animation..." on the headless backend,
// and the model named on the command line: what the selector proposes, what
// the files hold (read back with libpng and giflib), failures and Cancel.
#include <sys/stat.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "picture_decode.h"
#include "picture_png.h"
#include "shell_fixture.h"

namespace shelltest {
namespace {

// The presented frame as a Picture, for comparing with files.
Picture Screen() {
  // Takes the presented frame's width, height and pixel data into a Picture, the type ReadPng and
  // DecodeGif fill, so DifferingPixels can compare the screen with a saved file pixel for pixel.
  vh::Image img = vh::ScreenImage();
  Picture p;
  p.width = img.width;
  p.height = img.height;
  p.rgb = img.rgb;
  return p;
}

// Only the folder's direct entries, by name. A set compares regardless of order, so a test can
// show that a cancelled or failed save added no file.
std::set<std::string> Listing(const std::string& dir) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.insert(e.path().filename().string());
  return names;
}

class SaveTest : public ShellTest {
 protected:
  // A modal frame of `modes` modes, opened through the File menu.
  std::string OpenModalFrame(int modes = 2) {
    // The modes go in a file with the same stem beside the geometry, because OpenModal names only
    // the .vol.
    const std::string vol = dir.write("frame.vol", FrameVol());
    dir.write("frame.vmo", FrameVmo(modes));
    OpenModal(vol);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
    // returning void and this one returns the path.
    EXPECT_NE(s3, nullptr);
    // Its notice (no view file beside it) and its selection are not what is looked at.
    vh::Reset();
    return vol;
  }
};

TEST_F(SaveTest, SaveImageProposesTheModelsNameAndWritesTheCanvasAsShown) {
  Start();
  OpenModalFrame();
  // One tick presents the frame the open drew, so Screen() shows what the user sees when saving.
  vh::TickTimers(1);
  const Picture shown = Screen();
  // Queued before the menu, so the selector the command opens answers with this path.
  Choose(dir.file("picture.png"));
  ASSERT_TRUE(vh::ChooseMenu(CMD_SAVE_IMAGE));
  ASSERT_FALSE(vh::FileSelectLog().empty());
  const vh::FileSelectCall& call = vh::FileSelectLog().back();
  EXPECT_EQ(call.caption, "Save image");
  // The proposal is the model's own name with the format's ending, in the model's folder:
  // frame.vol becomes frame.png.
  EXPECT_EQ(call.startPath, dir.file("frame.png"));
  EXPECT_EQ(call.filters, std::vector<std::string>{"*.png"});
  EXPECT_EQ(call.doOpen, 0);
  EXPECT_EQ(call.maxLen, PATH_MAX - 1);
  Picture saved;
  ASSERT_TRUE(ReadPng(dir.file("picture.png"), saved));
  EXPECT_EQ(saved.width, shown.width);
  EXPECT_EQ(saved.height, shown.height);
  // Exact equality: the file holds the canvas as presented, not a fresh render.
  EXPECT_EQ(DifferingPixels(saved, shown), 0);
  // A successful save reports nothing.
  EXPECT_TRUE(vh::Notices().empty());
}

TEST_F(SaveTest, ANameWithoutEndingGetsTheFormatsEnding) {
  Start();
  OpenModalFrame();
  Choose(dir.file("noending"));
  ASSERT_TRUE(vh::ChooseMenu(CMD_SAVE_IMAGE));
  // The answer "noending" is written as noending.png, and no file with the bare name appears.
  EXPECT_TRUE(FileExists(dir.file("noending.png")));
  EXPECT_FALSE(FileExists(dir.file("noending")));
}

TEST_F(SaveTest, SaveAnimationWritesOnePeriodFromTheShownPictureAndComesBack) {
  Start();
  OpenModalFrame();
  // Somewhere in the period, animation stopped.
  for (int i = 0; i < 7; ++i) vh::Click(CMD_NEXT_FRAME);
  vh::TickTimers(1);
  const Picture shown = Screen();
  // Image, status and picture are taken now, to check that recording puts them all back.
  const int current = s3->GetCurImage();
  const std::string status = StatusText();
  Choose(dir.file("mode.gif"));
  ASSERT_TRUE(vh::ChooseMenu(CMD_SAVE_ANIMATION));
  const vh::FileSelectCall& call = vh::FileSelectLog().back();
  EXPECT_EQ(call.caption, "Save animation");
  EXPECT_EQ(call.startPath, dir.file("frame.gif"));
  EXPECT_EQ(call.filters, std::vector<std::string>{"*.gif"});
  EXPECT_TRUE(vh::Notices().empty());

  DecodedGif gif;
  ASSERT_TRUE(DecodeGif(dir.file("mode.gif"), gif)) << gif.error;
  // One GIF frame per image of the modal period.
  ASSERT_EQ(static_cast<int>(gif.frames.size()), s3->GetNbrImages());
  EXPECT_EQ(DifferingPixels(gif.frames[0], shown), 0);
  int moving = 0;
  // Counts neighbouring frames that differ. More than half must differ, so the file shows motion
  // rather than one picture repeated.
  for (size_t i = 1; i < gif.frames.size(); ++i) moving += DifferingPixels(gif.frames[i], gif.frames[i - 1]) > 0;
  EXPECT_GT(moving, static_cast<int>(gif.frames.size()) / 2);
  // GIF delays are in hundredths of a second, so each frame lasts 40 ms.
  EXPECT_EQ(gif.delays[0], 4);
  EXPECT_EQ(gif.loopCount, 0);
  // As it was: image, status bar, picture.
  EXPECT_EQ(s3->GetCurImage(), current);
  EXPECT_EQ(StatusText(), status);
  // After a tick the presented picture is the one from before the save, so no recorded frame is
  // left on the canvas.
  vh::TickTimers(1);
  EXPECT_EQ(DifferingPixels(Screen(), shown), 0);
}

TEST_F(SaveTest, ARecordedAnimationFromItsImageToTheLastWithTheSkip) {
  Start();
  OpenAnimation(FrameWithImages(9));
  vh::Click(CMD_NEXT_FRAME);
  vh::Click(CMD_NEXT_FRAME);  // image 2
  win->WindowCommand(CMD_SKIP_MORE, CMD_SKIP_MORE, KIND_BUTTON);  // every third image
  Choose(dir.file("anim.gif"));
  // An animation is recorded from its current image to the last, not as a full period as in the
  // modal case.
  ASSERT_TRUE(vh::ChooseMenu(CMD_SAVE_ANIMATION));
  DecodedGif gif;
  ASSERT_TRUE(DecodeGif(dir.file("anim.gif"), gif)) << gif.error;
  EXPECT_EQ(gif.frames.size(), 3u);  // images 2, 5, 8
  // Recording returns the animation to the image it started from.
  EXPECT_EQ(s2->GetCurImage(), 2);
}

TEST_F(SaveTest, WithoutAnAnimationANoticeAndNoSelector) {
  Start();
  ASSERT_TRUE(vh::ChooseMenu(CMD_SAVE_ANIMATION));
  EXPECT_EQ(vh::Notices(), std::vector<std::string>{"There is no animation to save"});
  // With nothing to record, the command stops before any selector opens.
  EXPECT_TRUE(vh::FileSelectLog().empty());
}

TEST_F(SaveTest, SaveImageWithoutAModelProposesTheProgramsName) {
  Start();
  Choose(dir.file("marker.png"));
  ASSERT_TRUE(vh::ChooseMenu(CMD_SAVE_IMAGE));
  // Without a model the proposal is the program's name plus .png, with no folder.
  EXPECT_EQ(vh::FileSelectLog().back().startPath, "oscivista.png");
  EXPECT_TRUE(FileExists(dir.file("marker.png")));
}

TEST_F(SaveTest, CancelWritesNothing) {
  Start();
  OpenModalFrame();
  const std::set<std::string> before = Listing(dir.path());
  for (int id : {CMD_SAVE_IMAGE, CMD_SAVE_ANIMATION}) {
    // Makes the next selector answer Cancel. One is queued per command.
    vh::QueueFileSelectCancel();
    ASSERT_TRUE(vh::ChooseMenu(id));
  }
  EXPECT_EQ(Listing(dir.path()), before);
  EXPECT_TRUE(vh::Notices().empty());
  // Both selectors were shown: Cancel comes from the dialog, not from the command refusing to ask.
  EXPECT_EQ(vh::FileSelectLog().size(), 2u);
}

TEST_F(SaveTest, AFailedWriteNamesTheFileAndTheReasonAndLeavesNothing) {
  Start();
  OpenModalFrame();
  const std::set<std::string> before = Listing(dir.path());
  // The first path lies in a folder that does not exist (ENOENT). The second uses the regular file
  // frame.vol as a folder (ENOTDIR), so each command fails for a different reason.
  const std::string image = dir.file("missing/x.png"), anim = dir.file("frame.vol/x.gif");
  Choose(image);
  ASSERT_TRUE(vh::ChooseMenu(CMD_SAVE_IMAGE));
  Choose(anim);
  ASSERT_TRUE(vh::ChooseMenu(CMD_SAVE_ANIMATION));
  // The notice is "Was not able to save <what> <path>: " followed by the system's text for the
  // error.
  EXPECT_EQ(vh::Notices(), (std::vector<std::string>{
                               "Was not able to save image " + image + ": No such file or directory",
                               "Was not able to save animation " + anim + ": Not a directory"}));
  // A failed write leaves no partial file behind.
  EXPECT_EQ(Listing(dir.path()), before);
  // The window goes on: the mode still plays.
  EXPECT_TRUE(vh::Click(CMD_START_STOP));
  // After both failures the window still handles commands: start/stop sets the animation running.
  EXPECT_EQ(_ANIME, 1);
}

// --- The model on the command line ---------------------------------------

TEST_F(SaveTest, ModelOnTheCommandLineOpensAsTheMenuWouldWithItsMode) {
  const std::string vol = dir.write("frame.vol", FrameVol());
  dir.write("frame.vmo", FrameVmo(2));
  // The options come both before and after the model path, so their position does not matter.
  Start({"--mode", "2", vol, "--modes"});
  ASSERT_NE(s3, nullptr);
  // The path is kept exactly as given on the command line.
  EXPECT_STREQ(nomfichiervol, vol.c_str());
  EXPECT_EQ(StatusText(), "Modal - Freq(Hz)= 25.0000 Damp(%)=  4.0000");
  // As through the menu: no view file beside, so its notice.
  EXPECT_EQ(vh::Notices(), std::vector<std::string>{"Configuration (cfg) file not found or not conform"});
  // Opening from the command line asks neither for a file nor for a reply.
  EXPECT_TRUE(vh::FileSelectLog().empty());
  EXPECT_TRUE(vh::ReplyLog().empty());
}

TEST_F(SaveTest, AnimationIsTheDefaultForAVol) {
  const std::string vol = FrameWithImages(4);
  // A .vol alone opens as an animation with the .van beside it, here with four images.
  Start({vol});
  ASSERT_NE(s2, nullptr);
  EXPECT_EQ(StatusText(), "Anim - Number of images=   4");
}

TEST_F(SaveTest, UniversalFileWithItsOwnModes) {
  // One universal file holds both geometry and modes, at 3.5 and 7.0 Hz.
  const std::string unv = dir.write("plate.unv", UniversalGeometry() + UniversalModes({3.5, 7.0}));
  Start({unv, "--mode", "2"});
  ASSERT_NE(s4, nullptr);
  // --mode 2 picks the second mode, so the status shows 7.0 Hz.
  EXPECT_EQ(StatusText(), "Modal - Freq(Hz)=  7.0000 Damp(%)=  2.0000");
  // Unlike the .vol opened from the command line above, this start gives no notice.
  EXPECT_TRUE(vh::Notices().empty());
}

TEST_F(SaveTest, AViewFileAndAMissingModelGiveTheMenusNotice) {
  const std::string cfg = dir.write("view.cfg", "_COULEUR_FOND 15\n");
  // The view file is read and applied even though the model beside it on the command line is
  // missing.
  Start({cfg, dir.file("missing.vol")});
  EXPECT_EQ(_COULEUR_FOND, 15);
  EXPECT_EQ(s2, nullptr);
  EXPECT_EQ(vh::Notices(), std::vector<std::string>{"Image (vol) file not found or corrupted"});
  // With no model opened, the status bar keeps its start-up text.
  EXPECT_EQ(StatusText(), "No application yet");
}

struct WrongCase {
  const char* name;
  std::vector<std::string> args;
};
// gtest uses this to print a case in failure messages, so failures show the case name and not the
// raw bytes.
void PrintTo(const WrongCase& c, std::ostream* os) { *os << c.name; }
class WrongCommandLine : public ShellTest, public ::testing::WithParamInterface<WrongCase> {};

TEST_P(WrongCommandLine, EndsWithStatus2BeforeAnyWindow) {
  ::testing::internal::CaptureStderr();
  // Calls RunProgram directly, because Start asserts a zero status.
  const int status = RunProgram(GetParam().args);
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 2);
  // The command line is rejected before any command window is made.
  EXPECT_EQ(_myCmdWin, nullptr);
  // The usage line must start on a new line, so it cannot run on from an earlier message on the
  // same line.
  EXPECT_NE(err.find("\nUsage: oscivista "), std::string::npos) << err;
}

// The cases are an unknown long option, an unknown single-dash option, two models, and --mode
// without a model. The lambda names each run after its case.
INSTANTIATE_TEST_SUITE_P(Cases, WrongCommandLine,
                         ::testing::Values(WrongCase{"unknownLong", {"--frobnicate"}},
                                           WrongCase{"unknownShort", {"-frobnicate"}},
                                           WrongCase{"twoModels", {"a.vol", "b.vol"}},
                                           WrongCase{"modeWithoutModel", {"--mode", "2"}}),
                         [](const ::testing::TestParamInfo<WrongCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace shelltest
