// Pictures reach the disk before they replace the file of that name: the new
// file beside the target is synced while the old target is still in place,
// for the safe file itself and for the PNG written through it. A program of
// its own: it replaces fsync to see when a file is synced.
#include <gtest/gtest.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "export/png_file.h"
#include "export/safe_file.h"
#include "failing_reads.h"
#include "model_text.h"
#include "scratch.h"

namespace {

struct SyncCall {
  std::string path;    // the file synced
  std::string target;  // the destination's text at that moment
};
std::vector<SyncCall> g_syncs;
std::string g_watched;  // destination whose text is recorded at each sync

}  // namespace

// Every fsync of the program comes here, is recorded and then done.
extern "C" int fsync(int fd) {
  g_syncs.push_back({ovfiles::PathOfDescriptor(fd), g_watched.empty() ? "" : ovfiles::ReadFile(g_watched)});
  return static_cast<int>(syscall(SYS_fsync, fd));
}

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
  g_syncs.clear();
  g_watched = target;
  std::string why;
  ASSERT_TRUE(GetParam().write(target, why)) << why;
  g_watched.clear();

  // The new file is written beside the target under a hidden name.
  const std::string beside = (dir / ".picture.out.").string();
  bool synced = false;
  for (const SyncCall& c : g_syncs)
    if (c.path.compare(0, beside.size(), beside) == 0) {
      synced = true;
      EXPECT_EQ(c.target, "old\n") << "the new file was synced after it replaced the old one";
    }
  EXPECT_TRUE(synced) << "the new file was never synced";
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
