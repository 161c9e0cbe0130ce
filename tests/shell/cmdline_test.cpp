// The command line: what each form opens or exports, and the one-line
// reason for each form that does not fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cmdline.h"

namespace {

// Parses args (after the program's name) at `stage`.
bool Parse(const std::vector<std::string>& args, ParseStage stage, CommandLine& cl, std::string& error) {
  // Puts the program's name first, as a real argv has it, so that argc counts it. The pointers
  // taken below point into `storage`, which is filled completely first and outlives the call.
  std::vector<std::string> storage{"oscivista"};
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // Takes a writable char* into each string's own buffer. Appending to `storage` after this could
  // move the strings and leave these pointers dangling.
  for (std::string& s : storage) argv.push_back(&s[0]);
  // Ends argv with a null pointer, as the C convention argv[argc] == nullptr requires.
  argv.push_back(nullptr);
  return ParseCommandLine(static_cast<int>(storage.size()), argv.data(), stage, cl, error);
}

// One command line that must be accepted, the stage it is parsed at, and every field the parse
// must leave behind.
struct Good {
  const char* name;
  std::vector<std::string> args;
  ParseStage stage;
  // Expected paths; an empty string means the parse set no such file.
  std::string config, model, modal;
  // Expected mode number; 0 where the line gives no --mode.
  int mode;
  CommandLine::Kind kind;
  std::string exportPath;
};
// Lets gtest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const Good& c, std::ostream* os) { *os << c.name; }
class GoodLines : public ::testing::TestWithParam<Good> {};

// Parsing must succeed first, since the field checks mean nothing after a failure; the error text
// is printed if it does not.
TEST_P(GoodLines, MeanWhatTheySay) {
  const Good& g = GetParam();
  CommandLine cl;
  std::string error;
  ASSERT_TRUE(Parse(g.args, g.stage, cl, error)) << error;
  EXPECT_EQ(cl.config, g.config);
  EXPECT_EQ(cl.model, g.model);
  EXPECT_EQ(cl.modal, g.modal);
  EXPECT_EQ(cl.mode, g.mode);
  EXPECT_EQ(cl.kind, g.kind);
  EXPECT_EQ(cl.exportPath, g.exportPath);
}

const CommandLine::Kind kDef = CommandLine::DefaultKind, kAnim = CommandLine::AnimationKind,
                        kModes = CommandLine::ModesKind;

INSTANTIATE_TEST_SUITE_P(
    Cases, GoodLines,
    ::testing::Values(
        Good{"nothing", {}, Complete, "", "", "", 0, kDef, ""},
        Good{"configAlone", {"view.cfg"}, Complete, "view.cfg", "", "", 0, kDef, ""},
        Good{"anyOneArgumentIsAConfig", {"notes.txt"}, Complete, "notes.txt", "", "", 0, kDef, ""},
        Good{"twoConfigsReadNothing", {"a.cfg", "b.cfg"}, Complete, "", "", "", 0, kDef, ""},
        Good{"animation", {"b.vol"}, Complete, "", "b.vol", "", 0, kDef, ""},
        Good{"modesAfter", {"b.vol", "--modes"}, Complete, "", "b.vol", "", 0, kModes, ""},
        Good{"modesBefore", {"--modes", "B.VOL"}, Complete, "", "B.VOL", "", 0, kModes, ""},
        Good{"modeNumberMeansModes", {"--mode", "3", "b.vol"}, Complete, "", "b.vol", "", 3, kModes, ""},
        Good{"explicitAnimation", {"b.vol", "--animation"}, Complete, "", "b.vol", "", 0, kAnim, ""},
        Good{"configAndModel", {"v.cfg", "b.vol"}, Complete, "v.cfg", "b.vol", "", 0, kDef, ""},
        Good{"modelThenConfig", {"b.vol", "v.cfg"}, Complete, "v.cfg", "b.vol", "", 0, kDef, ""},
        Good{"universalIsItsOwnModal", {"t.unv"}, Complete, "", "t.unv", "t.unv", 0, kModes, ""},
        Good{"universalWithModal", {"--modal", "m.uff", "t.unv", "--mode=2"}, Complete, "", "t.unv", "m.uff", 2,
             kModes, ""},
        Good{"export", {"--export", "o.gif", "b.vol", "--modes"}, Complete, "", "b.vol", "", 0, kModes, "o.gif"},
        Good{"exportEquals", {"--export=o.PNG", "t.uff"}, ExportOnly, "", "t.uff", "t.uff", 0, kModes, "o.PNG"},
        Good{"exportPassesFrameworkOptions", {"-vDebug", "0x10", "--export", "o.png", "-vReportLayout", "b.vol"},
             ExportOnly, "", "b.vol", "", 0, kDef, "o.png"},
        Good{"dashDashEndsOptions", {"--", "--odd.vol"}, Complete, "", "--odd.vol", "", 0, kDef, ""},
        // Before the toolkit: its options and their values are left alone.
        Good{"toolkitOptionsWait", {"-display", ":5", "b.vol", "-xrm", "*x: 1"}, BeforeToolkit, "", "", "", 0, kDef,
             ""}),
    [](const ::testing::TestParamInfo<Good>& i) { return std::string(i.param.name); });

// One command line that must be refused, the stage it is parsed at, and the exact one-line message
// expected.
struct Bad {
  const char* name;
  std::vector<std::string> args;
  ParseStage stage;
  std::string error;
};
void PrintTo(const Bad& c, std::ostream* os) { *os << c.name; }
class BadLines : public ::testing::TestWithParam<Bad> {};

// Only the result and the message are checked; what the failed parse leaves in `cl` is not.
TEST_P(BadLines, SayWhatIsWrongInOneLine) {
  CommandLine cl;
  std::string error;
  EXPECT_FALSE(Parse(GetParam().args, GetParam().stage, cl, error));
  EXPECT_EQ(error, GetParam().error);
}

// The stage changes what is an error: a double-dash unknown option fails even at BeforeToolkit, a
// single-dash one is checked at Complete, and -display fails at ExportOnly. With a.cfg, b.cfg and
// c.vol, the message names the first extra argument, 'b.cfg'. A mode too large for a number gets
// the same message as one that is not a number.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadLines,
    ::testing::Values(
        Bad{"unknownLong", {"--bogus", "b.vol"}, BeforeToolkit, "unknown option '--bogus'"},
        Bad{"unknownShortAfterToolkit", {"-bogus", "b.vol"}, Complete, "unknown option '-bogus'"},
        Bad{"toolkitOptionInExport", {"--export", "o.png", "-display", ":0", "b.vol"}, ExportOnly,
            "unknown option '-display'"},
        Bad{"missingValue", {"b.vol", "--mode"}, BeforeToolkit, "option '--mode' needs a value"},
        Bad{"flagWithValue", {"b.vol", "--modes=1"}, Complete, "option '--modes' takes no value"},
        Bad{"modeZero", {"b.vol", "--mode", "0"}, Complete, "option '--mode' needs a mode number from 1 up, not '0'"},
        Bad{"modeNotANumber", {"b.vol", "--mode", "2x"}, Complete,
            "option '--mode' needs a mode number from 1 up, not '2x'"},
        Bad{"modeTooBig", {"b.vol", "--mode", "99999999999"}, Complete,
            "option '--mode' needs a mode number from 1 up, not '99999999999'"},
        Bad{"bothKinds", {"b.vol", "--modes", "--animation"}, Complete, "--animation and --modes exclude each other"},
        Bad{"modalWithVol", {"b.vol", "--modal", "m.unv"}, Complete,
            "--modal goes with a universal file; a .vol takes its modes from its .vmo (--modes)"},
        Bad{"modeWithAnimation", {"b.vol", "--animation", "--mode", "2"}, Complete,
            "--mode goes with modes, not with --animation"},
        Bad{"universalAnimation", {"t.unv", "--animation"}, Complete,
            "a universal file holds modes, not a recorded animation (--animation)"},
        Bad{"twoModels", {"a.vol", "t.unv"}, Complete, "more than one model: 'a.vol' and 't.unv'"},
        Bad{"tooMany", {"a.cfg", "b.cfg", "c.vol"}, Complete, "too many arguments: 'b.cfg'"},
        Bad{"modelOptionsWithoutModel", {"--modes"}, Complete,
            "no model (a .vol, .unv or .uff file) for the model options"},
        Bad{"exportWithoutModel", {"--export", "o.png"}, ExportOnly, "no model to export (a .vol, .unv or .uff file)"},
        Bad{"exportFormat", {"--export", "o.jpg", "b.vol"}, ExportOnly,
            "the export file's name must end in .png or .gif: 'o.jpg'"},
        Bad{"sizeZero", {"--export", "o.png", "--size", "0x10", "b.vol"}, ExportOnly,
            "option '--size' needs WIDTHxHEIGHT, each from 1 to 8192, not '0x10'"},
        Bad{"sizeWords", {"--export", "o.png", "--size", "big", "b.vol"}, ExportOnly,
            "option '--size' needs WIDTHxHEIGHT, each from 1 to 8192, not 'big'"},
        Bad{"sizeHuge", {"--export", "o.png", "--size", "100000x10", "b.vol"}, ExportOnly,
            "option '--size' needs WIDTHxHEIGHT, each from 1 to 8192, not '100000x10'"},
        Bad{"sizeNegative", {"--export", "o.png", "--size", "-5x10", "b.vol"}, ExportOnly,
            "option '--size' needs WIDTHxHEIGHT, each from 1 to 8192, not '-5x10'"},
        Bad{"view", {"--export", "o.png", "--view", "w+", "b.vol"}, ExportOnly,
            "option '--view' takes x+, x-, y+, y-, z+, z-, start or four, not 'w+'"},
        Bad{"imagesBackwards", {"--export", "o.gif", "--images", "5-2", "b.vol"}, ExportOnly,
            "option '--images' needs A-B with 1 <= A <= B, not '5-2'"},
        Bad{"sizeWithoutExport", {"b.vol", "--size", "10x10"}, Complete, "--size goes with --export"},
        Bad{"verboseWithoutExport", {"b.vol", "--verbose"}, Complete, "--verbose goes with --export"},
        Bad{"verboseWithValue", {"--export", "o.png", "--verbose=1", "b.vol"}, ExportOnly,
            "option '--verbose' takes no value"}),
    [](const ::testing::TestParamInfo<Bad>& i) { return std::string(i.param.name); });

// --help succeeds even beside --modes and --animation, a pair that otherwise fails as "bothKinds".
TEST(CommandLineHelp, WinsOverEverythingElseAndNamesTheProgram) {
  CommandLine cl;
  std::string error;
  ASSERT_TRUE(Parse({"b.vol", "--help", "--modes", "--animation"}, Complete, cl, error)) << error;
  EXPECT_TRUE(cl.help);
  const std::string usage = UsageText("oscivista-motif");
  // rfind with position 0 checks whether the usage text starts with this prefix.
  EXPECT_EQ(usage.rfind("Usage: oscivista-motif [toolkit options] [view.cfg] [MODEL", 0), 0u) << usage;
  // Every option must appear somewhere in the usage text; where it appears is not checked.
  for (const char* option : {"--modal FILE", "--mode N", "--animation", "--modes", "--export OUT", "--size WxH",
                             "--view VIEW", "--images A-B", "--verbose", "--help"})
    EXPECT_NE(usage.find(option), std::string::npos) << option;
  // ProgramName drops the directory part of a path, and gives "oscivista" when passed null.
  EXPECT_STREQ(ProgramName("/usr/bin/oscivista"), "oscivista");
  EXPECT_STREQ(ProgramName(nullptr), "oscivista");
}

// Checks that verbose is false unless asked for, and that ExportRequestOf copies the flag from the
// parsed line.
TEST(CommandLineExport, VerboseIsTheExportsAndQuietIsTheDefault) {
  CommandLine cl;
  std::string error;
  ASSERT_TRUE(Parse({"--export", "o.png", "b.vol"}, ExportOnly, cl, error)) << error;
  EXPECT_FALSE(cl.verbose);
  EXPECT_FALSE(ExportRequestOf(cl).verbose);
  // Parses a second time into the same `cl`; this time --verbose is given before --export.
  ASSERT_TRUE(Parse({"--verbose", "--export", "o.png", "b.vol"}, ExportOnly, cl, error)) << error;
  EXPECT_TRUE(cl.verbose);
  EXPECT_TRUE(ExportRequestOf(cl).verbose);
}

// WantsExport scans the raw argv before any full parse. It must find --export anywhere among the
// options, but not after "--", where it is only a file name.
TEST(CommandLineExport, IsSeenBeforeAnythingElse) {
  std::vector<std::string> a{"oscivista", "b.vol", "--export", "o.png"}, b{"oscivista", "--", "--export"},
      c{"oscivista", "b.vol"};
  auto argv = [](std::vector<std::string>& v) {
    // One static buffer is shared by every call: each call clears it, so the returned pointer is
    // valid only until the next call, and each check below uses it before that.
    static std::vector<char*> p;
    p.clear();
    for (std::string& s : v) p.push_back(&s[0]);
    p.push_back(nullptr);
    return p.data();
  };
  // The argc values count the program's name, matching each vector's size.
  EXPECT_TRUE(WantsExport(4, argv(a)));
  EXPECT_FALSE(WantsExport(3, argv(b)));
  EXPECT_FALSE(WantsExport(2, argv(c)));
}

}  // namespace
