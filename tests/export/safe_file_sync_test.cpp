// Pictures reach the disk before they replace the file of that name: the new
// file beside the target is synced while the old target is still in place,
// for the safe file itself and for the PNG written through it. A program of
// its own: it replaces fsync to see when a file is synced.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "export/png_file.h"
#include "export/safe_file.h"
#include "model_text.h"
#include "scratch.h"
#include "sync_watch.h"

namespace {

namespace fs = std::filesystem;

struct Writer {
  const char* name;
  // Writes a new file at `path`; false with `why` on failure.
  std::function<bool(const std::string& path, std::string& why)> write;
};
void PrintTo(const Writer& w, std::ostream* os) { *os << w.name; }

class SyncedBeforeRename : public ::testing::TestWithParam<Writer> {};

TEST_P(SyncedBeforeRename, TheNewFileIsSyncedWhileTheOldOneIsInPlace) {
  const fs::path dir = fs::canonical(ovfiles::TestScratch().path());
  const std::string target = (dir / "picture.out").string();
  ovfiles::WriteFile(target, "old\n");
  ovfiles::Syncs().clear();
  ovfiles::WatchedFile() = target;
  std::string why;
  ASSERT_TRUE(GetParam().write(target, why)) << why;
  ovfiles::WatchedFile().clear();

  // The new file is written beside the target under a hidden name.
  const ovfiles::SyncsSeen seen = ovfiles::SyncsOf((dir / ".picture.out.").string(), "old\n");
  EXPECT_GT(seen.syncs, 0) << "the new file was never synced";
  EXPECT_EQ(seen.late, 0) << "the new file was synced after it replaced the old one";
  EXPECT_NE(ovfiles::ReadFile(target), "old\n");
  // Nothing is left beside it.
  int files = 0;
  for (const auto& e : fs::directory_iterator(dir)) files += e.is_regular_file();
  EXPECT_EQ(files, 1);
}

Picture Grey(int w, int h) {
  Picture p;
  p.width = w;
  p.height = h;
  p.rgb.assign(static_cast<size_t>(w) * h * 3, 128);
  return p;
}

INSTANTIATE_TEST_SUITE_P(
    Writers, SyncedBeforeRename,
    ::testing::Values(Writer{"SafeFile",
                             [](const std::string& path, std::string& why) {
                               SafeFile f;
                               if (!f.Open(path, why)) return false;
                               std::fputs("new\n", f.stream());
                               return f.Commit(why);
                             }},
                      Writer{"Png",
                             [](const std::string& path, std::string& why) {
                               return WritePngFile(path, Grey(16, 8), why);
                             }}),
    [](const ::testing::TestParamInfo<Writer>& i) { return std::string(i.param.name); });

}  // namespace
