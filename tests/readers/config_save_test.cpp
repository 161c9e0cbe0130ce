// Saving the view configuration safely: the new text reaches the disk before
// it replaces the old file, the old file's owner and group stay, a temporary
// file left by an earlier process of the same id is no obstacle. (A folder
// that cannot be written: ConfigTest.ReadOnlyFolderKeepsTheFile.) A program
// of its own: it replaces fsync to see when the save syncs.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "model_text.h"
#include "scratch.h"
#include "sync_watch.h"
#include "view/camera.h"
#include "view/config.h"

namespace {

namespace fs = std::filesystem;

class ConfigSave : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = ovfiles::TestScratch().path();
    _DIST = 5000.0f;
    ovfiles::Syncs().clear();
    ovfiles::WatchedFile().clear();
  }
  std::string Put(const std::string& name, const std::string& text) {
    ovfiles::WriteFile(dir_ / name, text);
    return (dir_ / name).string();
  }
  int RegularFiles(const fs::path& folder) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(folder)) n += e.is_regular_file();
    return n;
  }
  fs::path dir_;
};

TEST_F(ConfigSave, TheNewTextIsSyncedBeforeItReplacesTheOldFile) {
  const std::string p = Put("view.cfg", "old\n");
  ovfiles::WatchedFile() = fs::canonical(p).string();
  ASSERT_EQ(Sauve_Config(p.c_str()), 0);
  ovfiles::WatchedFile().clear();
  const ovfiles::SyncsSeen seen = ovfiles::SyncsOf(fs::canonical(p).string() + ".tmp", "old\n");
  EXPECT_GT(seen.syncs, 0) << "the temporary file was never synced";
  EXPECT_EQ(seen.late, 0) << "the temporary file was synced after the rename";
  EXPECT_NE(ovfiles::ReadFile(p).find("_DIST 5000\n"), std::string::npos);
}

TEST_F(ConfigSave, TheOldFilesOwnerAndGroupStay) {
  uid_t uid = geteuid();
  gid_t gid = getegid();
  if (geteuid() == 0) {
    uid = 4321;
    gid = 8765;
  } else {
    // A user can give a file only to a group of its own, other than its first.
    gid_t groups[64];
    const int n = getgroups(64, groups);
    bool found = false;
    for (int i = 0; i < n && !found; ++i)
      if (groups[i] != getegid()) gid = groups[i], found = true;
    if (!found) GTEST_SKIP() << "no second group to give the file to";
  }
  const std::string p = Put("owned.cfg", "old\n");
  ASSERT_EQ(chown(p.c_str(), uid, gid), 0);
  ASSERT_EQ(chmod(p.c_str(), 0664), 0);
  ASSERT_EQ(Sauve_Config(p.c_str()), 0);
  struct stat st;
  ASSERT_EQ(stat(p.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, uid);
  EXPECT_EQ(st.st_gid, gid);
  EXPECT_EQ(st.st_mode & 07777, 0664u);
  EXPECT_NE(ovfiles::ReadFile(p).find("_DIST 5000\n"), std::string::npos);
}

// A process that had this one's id died during a save and left its
// temporary files: they are not ours, the save goes on under another name and
// leaves them alone.
TEST_F(ConfigSave, LeftoverTemporaryFilesOfTheSameProcessIdAreNoObstacle) {
  const std::string p = Put("view.cfg", "old\n");
  const std::string tmp = p + ".tmp" + std::to_string(static_cast<long>(getpid()));
  Put(fs::path(tmp).filename().string(), "left over\n");
  Put(fs::path(tmp).filename().string() + ".1", "left over too\n");
  ASSERT_EQ(Sauve_Config(p.c_str()), 0);
  EXPECT_NE(ovfiles::ReadFile(p).find("_DIST 5000\n"), std::string::npos);
  EXPECT_EQ(ovfiles::ReadFile(tmp), "left over\n");
  EXPECT_EQ(ovfiles::ReadFile(tmp + ".1"), "left over too\n");
  EXPECT_EQ(RegularFiles(dir_), 3);
}

}  // namespace
