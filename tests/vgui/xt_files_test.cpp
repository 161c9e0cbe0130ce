// The Xt file selectors' rule for the text typed in their field: a folder to
// show, a path to give back (from the current folder when the whole path is
// longer than the caller allows) or why none can name the file.
#include <gtest/gtest.h>
#include <stdlib.h>  // mkdtemp
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "xt/xt_files.h"

namespace fs = std::filesystem;

namespace {

// A scratch folder, made the current one for the test, with a folder "sub"
// holding the file "a.vol", and a folder "other" beside it.
class TypedPath : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/xt-files-XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    root = fs::canonical(tmpl).string();
    fs::create_directories(root + "/cur/sub");
    fs::create_directories(root + "/other");
    std::ofstream(root + "/cur/sub/a.vol") << "x";
    std::ofstream(root + "/other/a.vol") << "x";
    back = fs::current_path();
    fs::current_path(root + "/cur");
    cur = root + "/cur";
  }
  void TearDown() override {
    fs::current_path(back);
    fs::remove_all(root);
  }
  std::string root, cur;
  fs::path back;
};

TEST_F(TypedPath, NamesAFolderToShowOrAPathTheProgramOpensFromItsCurrentFolder) {
  struct Case {
    const char* what;
    std::string dir, text;
    int maxLen;
    vxt::Typed::Kind kind;
    std::string path, why;
  };
  const std::string file = cur + "/sub/a.vol";
  const int fits = (int)file.size(), cut = (int)file.size() - 1;
  const std::string outside = root + "/other/a.vol";
  const std::string longName(300, 'n');
  const Case cases[] = {
      {"nothing typed", cur, "", 99, vxt::Typed::Nothing, "", ""},
      {"a folder", cur, "sub", 99, vxt::Typed::Folder, cur + "/sub", ""},
      {"the folder above", cur + "/sub", "..", 99, vxt::Typed::Folder, cur, ""},
      {"a whole path that fits", cur + "/sub", "a.vol", fits, vxt::Typed::File, file, ""},
      {"too long, below the current folder", cur + "/sub", "a.vol", cut, vxt::Typed::File, "sub/a.vol", ""},
      {"typed whole, below the current folder", cur + "/sub", file, cut, vxt::Typed::File, "sub/a.vol", ""},
      {"a file not there yet", cur + "/sub", "b.vol", cut, vxt::Typed::File, "sub/b.vol", ""},
      {"too long, outside the current folder", root + "/other", "a.vol", (int)outside.size() - 1,
       vxt::Typed::Refused, outside,
       "Path too long: " + std::to_string(outside.size()) + " characters, this program allows " +
           std::to_string(outside.size() - 1)},
      {"too long even from the current folder", cur + "/sub", "a.vol", 5, vxt::Typed::Refused, "sub/a.vol",
       "Path too long: 9 characters, this program allows 5"},
      {"a name longer than the system allows", cur, longName, 4000, vxt::Typed::Refused, cur + "/" + longName,
       "File name too long: 300 characters in one name, the system allows 255"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const vxt::Typed t = vxt::typedPath(c.dir, c.text, c.maxLen);
    EXPECT_EQ(t.kind, c.kind);
    if (c.kind != vxt::Typed::Nothing) {
      EXPECT_EQ(t.path, c.path);
    }
    EXPECT_EQ(t.why, c.why);
    if (t.kind == vxt::Typed::File) {
      EXPECT_LE(t.path.size(), (size_t)c.maxLen);
      // From the current folder, the path names the file typed.
      EXPECT_EQ(fs::weakly_canonical(t.path), fs::weakly_canonical(fs::path(c.dir) / c.text));
    }
  }
}

}  // namespace
