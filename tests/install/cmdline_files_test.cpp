// The command line as a file manager or a desktop uses it: files named by
// file:// URIs open as their paths do (or are refused with one line saying
// why), and --version prints the project's version.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/cmdline.h"

namespace {

// Builds an argv like the one main receives: the program name first, then args, each a writable
// char* into storage (which outlives the call), ended by a null pointer; argc counts the name but
// not the null.
bool Parse(const std::vector<std::string>& args, ParseStage stage, CommandLine& cl, std::string& error) {
  std::vector<std::string> storage{"oscivista"};
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& s : storage) argv.push_back(&s[0]);
  argv.push_back(nullptr);
  return ParseCommandLine(static_cast<int>(storage.size()), argv.data(), stage, cl, error);
}

// One LocalPathOf case: name labels the test, and ok chooses whether pathOrError is the expected
// path or the expected error text.
struct Uri {
  const char* name;
  std::string argument;
  bool ok;
  std::string pathOrError;
};
void PrintTo(const Uri& c, std::ostream* os) { *os << c.name; }
class LocalPaths : public ::testing::TestWithParam<Uri> {};

TEST_P(LocalPaths, AreThePathsTheURIsName) {
  const Uri& c = GetParam();
  // The output starts as "untouched" so that a refused argument can be checked to leave it
  // unchanged.
  std::string path = "untouched", error;
  ASSERT_EQ(LocalPathOf(c.argument, path, error), c.ok) << error;
  if (c.ok) {
    EXPECT_EQ(path, c.pathOrError);
  } else {
    EXPECT_EQ(error, c.pathOrError);
    EXPECT_EQ(path, "untouched");
  }
}

// Plain paths, even one holding %25, come back byte for byte; in a URI, escapes of either case are
// decoded, so %C3%A2 becomes the two bytes of â and %25 a single %. The host must be empty or
// localhost in any letter case, and a query, a fragment, a bad or short escape or %00 refuses the
// whole argument.
INSTANTIATE_TEST_SUITE_P(
    Cases, LocalPaths,
    ::testing::Values(
        Uri{"plainPath", "examples/building.vol", true, "examples/building.vol"},
        Uri{"pathWithSpacesAndAccents", "/tmp/Modèles d'essai/Bâtiment.vol", true, "/tmp/Modèles d'essai/Bâtiment.vol"},
        // A relative name that holds a colon is a path.
        Uri{"colonInARelativeName", "file:notes.cfg", true, "file:notes.cfg"},
        Uri{"percentInAPath", "/tmp/100%25.vol", true, "/tmp/100%25.vol"},
        Uri{"emptyHost", "file:///tmp/a%20b/B%C3%A2timent%20%C3%A0%2010.vol", true, "/tmp/a b/Bâtiment à 10.vol"},
        Uri{"localhost", "file://localhost/srv/tower.unv", true, "/srv/tower.unv"},
        Uri{"localhostAnyCase", "FILE://LocalHost/srv/tower.unv", true, "/srv/tower.unv"},
        Uri{"noAuthority", "file:/srv/tower.unv", true, "/srv/tower.unv"},
        Uri{"encodedReservedCharacters", "file:///tmp/a%23b%3Fc%25d.vol", true, "/tmp/a#b?c%d.vol"},
        Uri{"lowerCaseHex", "file:///tmp/%c3%a9.vol", true, "/tmp/\xc3\xa9.vol"},
        Uri{"unencodedSpaces", "file:///tmp/a b.vol", true, "/tmp/a b.vol"},
        Uri{"otherMachine", "file://server/share/b.vol", false, "'file://server/share/b.vol' names a file on another machine"},
        Uri{"hostLikeLocalhost", "file://localhost2/b.vol", false, "'file://localhost2/b.vol' names a file on another machine"},
        Uri{"noPath", "file://", false, "'file://' is not a well-formed file URI"},
        Uri{"hostOnly", "file://localhost", false, "'file://localhost' is not a well-formed file URI"},
        Uri{"shortEscape", "file:///tmp/b%2", false, "'file:///tmp/b%2' is not a well-formed file URI"},
        Uri{"notHex", "file:///tmp/b%zz.vol", false, "'file:///tmp/b%zz.vol' is not a well-formed file URI"},
        Uri{"nullByte", "file:///tmp/b%00.vol", false, "'file:///tmp/b%00.vol' is not a well-formed file URI"},
        Uri{"fragment", "file:///tmp/b.vol#2", false, "'file:///tmp/b.vol#2' is not a well-formed file URI"},
        Uri{"query", "file:///tmp/b.vol?mode=2", false, "'file:///tmp/b.vol?mode=2' is not a well-formed file URI"}),
    [](const ::testing::TestParamInfo<Uri>& i) { return std::string(i.param.name); });

// Decoded paths, not the URIs as given, are expected in config, model and modal, both in a
// complete parse and in an export-only parse.
TEST(CommandLineUris, NameTheModelTheViewAndTheModalFile) {
  CommandLine cl;
  std::string error;
  ASSERT_TRUE(Parse({"file:///tmp/v%20w.cfg", "file:///tmp/B%C3%A2t%20A.vol", "--modes"}, Complete, cl, error))
      << error;
  EXPECT_EQ(cl.config, "/tmp/v w.cfg");
  EXPECT_EQ(cl.model, "/tmp/Bât A.vol");
  EXPECT_EQ(cl.kind, CommandLine::ModesKind);

  ASSERT_TRUE(Parse({"FILE:///tmp/T.UNV", "--modal", "file://localhost/tmp/m%201.uff"}, Complete, cl, error)) << error;
  EXPECT_EQ(cl.model, "/tmp/T.UNV");
  EXPECT_EQ(cl.modal, "/tmp/m 1.uff");

  // An export takes them too.
  ASSERT_TRUE(Parse({"--export", "o.png", "file:///tmp/t%20u.unv"}, ExportOnly, cl, error)) << error;
  EXPECT_EQ(cl.model, "/tmp/t u.unv");
  // In this export parse the one file is expected in both model and modal.
  EXPECT_EQ(cl.modal, "/tmp/t u.unv");
}

// Each refusal leaves a single error line that names the argument exactly as it was given; the
// export case checks only that it is refused.
TEST(CommandLineUris, ThatCannotBeOpenedAreRefusedInOneLine) {
  CommandLine cl;
  std::string error;
  EXPECT_FALSE(Parse({"file://server/b.vol"}, Complete, cl, error));
  EXPECT_EQ(error, "'file://server/b.vol' names a file on another machine");
  EXPECT_FALSE(Parse({"b.vol", "--modal", "file:///m%zz.uff"}, Complete, cl, error));
  EXPECT_EQ(error, "'file:///m%zz.uff' is not a well-formed file URI");
  EXPECT_FALSE(Parse({"--export", "o.gif", "file:///b%2.vol"}, ExportOnly, cl, error));
  // Before the toolkit has taken its options, a word may be one of their
  // values: nothing positional is judged yet.
  EXPECT_TRUE(Parse({"-title", "file://server/x", "b.vol"}, BeforeToolkit, cl, error)) << error;
}

TEST(CommandLineVersion, IsTheProjectsVersionAndWinsOverTheRest) {
  CommandLine cl;
  std::string error;
  // Alone, --version is accepted at the BeforeToolkit stage and sets version without setting help.
  ASSERT_TRUE(Parse({"--version"}, BeforeToolkit, cl, error)) << error;
  EXPECT_TRUE(cl.version);
  EXPECT_FALSE(cl.help);
  // What else the line holds does not matter, as for --help.
  ASSERT_TRUE(Parse({"b.vol", "--animation", "--modes", "--version"}, Complete, cl, error)) << error;
  EXPECT_TRUE(cl.version);
  // An attached value is an error, and the message names the option without that value.
  EXPECT_FALSE(Parse({"--version=2"}, Complete, cl, error));
  EXPECT_EQ(error, "option '--version' takes no value");

  // The version text is the given program name, a space, PROJECT_VERSION_TEXT and a newline; the
  // usage text must mention --version.
  EXPECT_EQ(VersionText("oscivista-motif"), std::string("oscivista-motif ") + PROJECT_VERSION_TEXT + "\n");
  EXPECT_NE(UsageText("oscivista").find("--version"), std::string::npos);
}

}  // namespace
