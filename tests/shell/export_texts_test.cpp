// The same files opened through the window and through --export: the text
// the export's line gives is a notice the window shows (on one line).
#include <string>

#include "shell_fixture.h"

namespace shelltest {
namespace {

using Texts = std::vector<std::string>;

enum class Named { Geometry, Modal, Mode };

struct TextCase {
  const char* name;
  ModelKind kind;
  // .vol kinds: the geometry text, whether its .van, .vmo (two modes) and
  // .cfg are there; universal kind: the geometry and modal texts.
  std::string geometry;
  bool van, vmo, cfg;
  std::string modal;
  int mode;  // mode loaded after the opening; 0: none
  std::string text;  // the notice
  Named named;       // what the export's line names before it
};
void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }

// The text as one line: a line break and the blanks after it become one blank.
std::string Folded(std::string text) {
  for (size_t at; (at = text.find("\n ")) != std::string::npos;) text.replace(at, 2, " ");
  return text;
}

class ExportTexts : public ShellTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(ExportTexts, AreTheWindowsNotices) {
  const TextCase& c = GetParam();
  const bool universal = c.kind == ModelKind::Universal;
  const std::string geometry = dir.write(universal ? "g.unv" : "m.vol", c.geometry);
  const std::string modal = universal ? dir.write("m.uff", c.modal) : "";
  if (c.van) dir.write("m.van", FrameVan(3));
  if (c.vmo) dir.write("m.vmo", FrameVmo(2));
  if (c.cfg) dir.write("m.cfg", "_LARGEUR 7\n");

  // The export first, as the program runs it: before any window.
  std::vector<std::string> args = {"--export", dir.file("out.png"), geometry};
  if (universal) args.insert(args.end(), {"--modal", modal});
  if (c.kind == ModelKind::ModeFile) args.push_back("--modes");
  if (c.mode > 0) args.insert(args.end(), {"--mode", std::to_string(c.mode)});
  ::testing::internal::CaptureStderr();
  const int status = RunProgram(args);
  const std::string line = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(status, 1);
  const std::string named = c.named == Named::Geometry ? geometry
                            : c.named == Named::Modal  ? modal
                                                       : "mode " + std::to_string(c.mode);
  EXPECT_EQ(line, "oscivista: " + named + ": " + Folded(c.text) + "\n");

  // The window, on the same files.
  Start();
  if (universal) {
    vh::QueueFileSelect(geometry);
    vh::QueueFileSelect(modal);
  } else {
    Choose(geometry);
  }
  const int command = c.kind == ModelKind::Animation ? CMD_OPEN_VOL_VAN
                      : c.kind == ModelKind::ModeFile ? CMD_OPEN_VOL_VMO
                                                      : CMD_OPEN_UNIVERSAL;
  ASSERT_TRUE(vh::ChooseMenu(command));
  if (c.mode > 0) {
    vh::QueueReply(std::to_string(c.mode));
    ASSERT_TRUE(vh::ChooseMenu(CMD_LOAD_MODE));
  }
  const Texts notices = vh::Notices();
  ASSERT_FALSE(notices.empty());
  EXPECT_EQ(notices.back(), c.text);
}

// Mode 1 with record 6 replaced.
std::string ModesWithRecord6(const std::string& record) {
  const std::string good = "         1         2         2         8         2         3";
  std::string s = UniversalModes({10.0});
  return s.replace(s.find(good), good.size(), record);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ExportTexts,
    ::testing::Values(
        TextCase{"AnimationMissing", ModelKind::Animation, FrameVol(), false, false, true, "", 0,
                 "Animation (van) file not found or corrupted", Named::Geometry},
        TextCase{"ModeFileMissing", ModelKind::ModeFile, FrameVol(), false, false, false, "", 0,
                 "Mode (vmo) file not found or corrupted", Named::Geometry},
        TextCase{"GeometryMalformed", ModelKind::Animation, "bad\n0 nodes\n", true, false, true, "", 0,
                 "Image (vol) file not found or corrupted", Named::Geometry},
        TextCase{"ModePastTheFile", ModelKind::ModeFile, FrameVol(), false, true, true, "", 3,
                 "Invalid mode number: choose 1 to 2", Named::Mode},
        TextCase{"UniversalWithoutNodes", ModelKind::Universal, UniversalGeometry(false), false, false,
                 false, UniversalModes({10.0}), 0, "Uff block 15 not found", Named::Geometry},
        TextCase{"UniversalModalMalformed", ModelKind::Universal, UniversalGeometry(), false, false, false,
                 ModesWithRecord6("1 2 2 8 2"), 0, "Error in modal file", Named::Modal},
        TextCase{"UniversalFlagsInconsistent", ModelKind::Universal, UniversalGeometry(), false, false,
                 false, ModesWithRecord6("1 2 2 8 5 3"), 0,
                 "Inconsistency between real\n and complex mode flags", Named::Geometry}),
    [](const ::testing::TestParamInfo<TextCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace shelltest
