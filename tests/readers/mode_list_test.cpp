// Listing the modes of mode files and universal files without loading them:
// the same numbers, frequencies and dampings LoadMode gives, real or complex,
// and hostile files that list what is whole and stop.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "readers/mode_list.h"
#include "readers/uff.h"
#include "readers/volume.h"
#include "model_text.h"
#include "scratch.h"

namespace {

namespace fs = std::filesystem;

class ModeListTest : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = ovfiles::TestScratch().path(); }
  std::string Put(const std::string& name, const std::string& text) {
    ovfiles::WriteFile((dir_ / name).string(), text);
    return (dir_ / name).string();
  }
  fs::path dir_;
};

const double kRef[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};

TEST_F(ModeListTest, ModeFileGivesWhatLoadModeGives) {
  Put("f.vol", ovfiles::FrameVol());
  std::string vmo = Put("f.vmo", ovfiles::FrameVmo(3, 2));
  auto modes = ListVmoModes(vmo.c_str(), 3, kRef);
  ASSERT_EQ(modes.size(), 3u);
  int status = -1;
  def_volvmo scene((dir_ / "f.vol").string().c_str(), status);
  for (const ModeSummary& m : modes) {
    ASSERT_EQ(scene.LoadMode(m.number), 0);
    EXPECT_EQ(m.frequency, scene.frequency) << m.number;
    EXPECT_EQ(m.damping, scene.damping) << m.number;
  }
  EXPECT_FALSE(modes[0].complex);
  EXPECT_TRUE(modes[1].complex);
  EXPECT_FALSE(modes[2].complex);
}

struct BadVmo {
  const char* name;
  std::string text;
  size_t listed;
};

TEST_F(ModeListTest, HostileModeFilesListTheWholeModesOnly) {
  const std::string two = ovfiles::FrameVmo(2);
  const BadVmo cases[] = {
      {"Empty", "", 0},
      {"HeaderOnly", "1 0 3.5 0.02\n", 0},
      {"CutInTheSecondMode", two.substr(0, two.size() - 10), 1},
      {"LastValueAtTheEnd", two.substr(0, two.size() - 1), 1},
      {"Garbage", "x y z\n" + two, 0},
      {"GarbageAfterOne", ovfiles::FrameVmo(1) + "one two\n" + ovfiles::FrameVmo(1), 1},
  };
  for (const BadVmo& c : cases) {
    std::string vmo = Put(std::string(c.name) + ".vmo", c.text);
    EXPECT_EQ(ListVmoModes(vmo.c_str(), 3, kRef).size(), c.listed) << c.name;
  }
  // Without reference positions every mode counts as real.
  auto modes = ListVmoModes(Put("c.vmo", ovfiles::FrameVmo(2, 2)).c_str(), 3, nullptr);
  ASSERT_EQ(modes.size(), 2u);
  EXPECT_FALSE(modes[1].complex);
}

// A mode of the three nodes, each moving by `values` numbers of 0.1.
std::string Dataset55(const std::string& record6, const std::string& record8, int values) {
  std::string records;
  for (int n = 1; n <= 3; ++n) {
    records += "         " + std::to_string(n) + "\n";
    for (int v = 0; v < values; ++v) records += "  0.1";
    records += "\n";
  }
  return ovfiles::Dataset55(record6, record8, records);
}

const std::string kReal = "         1         2         2         8         2         3";
const std::string kComplex = "         1         3         2         8         5         3";

TEST_F(ModeListTest, UniversalFileListsItsDatasets55ByRank) {
  const std::string nodes = ovfiles::UniversalGeometry();
  std::string text = nodes + Dataset55(kReal, "  12.5  1.0  0.02  0.0", 3) +
                     Dataset55("         1         2", "  99  1.0  0.02  0.0", 3) +  // header unreadable
                     Dataset55(kComplex, "  -0.5  62.831853  0 0 1 0", 6);
  std::string path = Put("m.unv", text);
  auto modes = ListUffModes(path.c_str());
  ASSERT_EQ(modes.size(), 2u);
  EXPECT_EQ(modes[0].number, 1);
  EXPECT_FLOAT_EQ(modes[0].frequency, 12.5f);
  EXPECT_FLOAT_EQ(modes[0].damping, 0.02f);
  EXPECT_FALSE(modes[0].complex);
  EXPECT_EQ(modes[1].number, 3);  // the unreadable one keeps its rank
  EXPECT_TRUE(modes[1].complex);
  // As the mode reader computes them.
  int status = -1;
  def_uff scene(path.c_str(), path.c_str(), status);
  ASSERT_EQ(scene.LoadMode(3), 0);
  EXPECT_EQ(modes[1].frequency, scene.frequency);
  EXPECT_EQ(modes[1].damping, scene.damping);
}

TEST_F(ModeListTest, UniversalFilesWithoutModesListNothing) {
  EXPECT_TRUE(ListUffModes(Put("e.unv", "").c_str()).empty());
  EXPECT_TRUE(ListUffModes(Put("t.unv", "    -1\n    55\nid1\n").c_str()).empty());
  // A dataset left open at the end of the file still lists when its header is whole.
  std::string open = Dataset55(kReal, "  3  1.0  0.02  0.0", 3);
  open.resize(open.size() - 7);
  EXPECT_EQ(ListUffModes(Put("o.unv", open).c_str()).size(), 1u);
}

}  // namespace
