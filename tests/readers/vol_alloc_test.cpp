// Allocation failures and allocation sizes around geometry files: every
// allocation of the .vol scene constructors, of LoadMode and of saving a view
// configuration is made to fail in turn; none may throw, leak or report
// anything but memory or what the same files give otherwise. Reading a view
// configuration must not allocate in proportion to a token's length.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <type_traits>

#include "alloc_failure.h"
#include "model_text.h"
#include "scratch.h"
#include "readers/volume.h"
#include "view/camera.h"
#include "view/config.h"

namespace {

using namespace alloc_failure;

std::filesystem::path Scratch() { return ovfiles::TestScratch().path(); }

std::string Put(const std::filesystem::path& p, const std::string& content) {
  ovfiles::WriteFile(p, content);
  return p.string();
}

struct SceneCase {
  const char* name;
  bool modal;
  const char* cfg;  // nullptr: no configuration file
};

// Configurations that leave the view alone (no redraw, so no GL context is
// needed): missing, or not conform. Either way the files give status 1.
const SceneCase kSceneCases[] = {
    {"AnimationWithoutConfig", false, nullptr},
    {"AnimationWithConfig", false, "_ORTHO 0 _DIST 5000"},
    {"ModesWithoutConfig", true, nullptr},
    {"ModesWithConfig", true, "_ORTHO 0 _DIST 5000"},
};

class VolAllocation : public ::testing::TestWithParam<SceneCase> {};

template <typename Scene>
void EveryFailureGivesAStatus(const std::string& vol) {
  // Memory (5); the files' own status (1); or a companion whose stream ran out
  // of memory, which reads as an unreadable companion (3 = 2 + 1). Never a
  // malformed geometry (4) or a file that cannot be opened (6).
  const std::set<int> allowed = {1, 3, 5};
  int status = -1;
  int fives = 0;
  const long at = ConstructFailingEachAllocation<Scene>(
      20000,
      [&](void* memory) {
        status = -1;
        return new (memory) Scene(vol.c_str(), status);
      },
      [&](Scene& s, long n, bool complete) {
        if (complete) {
          EXPECT_EQ(status, 1);
          EXPECT_EQ(s.nbrNodes, 3);
          const int images = std::is_same<Scene, def_volvan>::value ? 2 : 50;
          EXPECT_EQ(s.nbrImages, images);
        } else {
          EXPECT_TRUE(allowed.count(status) == 1) << "allocation " << n << ": status " << status;
          if (status == 5) ++fives;
        }
        // A scene left by a failure still animates without harm.
        s.Next();
        s.LoadImage(1);
      });
  EXPECT_GT(fives, 3) << at << " allocations";
  std::printf("%ld allocations, %d gave status 5\n", at, fives);
}

TEST_P(VolAllocation, EveryFailureGivesAStatus) {
  const auto dir = Scratch();
  const std::string vol = Put(dir / "frame.vol", ovfiles::FrameVol());
  Put(dir / "frame.van", ovfiles::FrameVan());
  Put(dir / "frame.vmo", ovfiles::FrameVmo());
  if (GetParam().cfg != nullptr) Put(dir / "frame.cfg", GetParam().cfg);
  if (GetParam().modal) {
    EveryFailureGivesAStatus<def_volvmo>(vol);
  } else {
    EveryFailureGivesAStatus<def_volvan>(vol);
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, VolAllocation, ::testing::ValuesIn(kSceneCases),
                         [](const ::testing::TestParamInfo<SceneCase>& i) { return std::string(i.param.name); });

// `run` gives 0, or 2 when it ran out of memory. It is run with each of its
// allocations failing in turn: complete, it must give 0; otherwise 0 or 2.
// `after(at, result)` looks at what each run left. Returns how many gave 2.
int TwosUnderFailures(const char* what, const std::function<int()>& run,
                      const std::function<void(long, int)>& after) {
  int twos = 0;
  int result = -1;
  FailEachAllocation(what, 20000, [&] { result = run(); }, [&](long at, bool complete) {
    after(at, result);
    if (complete) {
      EXPECT_EQ(result, 0);
    } else {
      EXPECT_TRUE(result == 0 || result == 2) << "allocation " << at << ": " << result;
      twos += result == 2;
    }
  });
  return twos;
}

TEST(VolAllocation, LoadModeGivesTwoAndTheReferenceShape) {
  const auto dir = Scratch();
  const std::string vol = Put(dir / "frame.vol", ovfiles::FrameVol());
  Put(dir / "frame.vmo", ovfiles::FrameVmo());
  int status = -1;
  def_volvmo s(vol.c_str(), status);
  ASSERT_EQ(status, 1);
  const int twos = TwosUnderFailures(
      "LoadMode", [&] { return s.LoadMode(1); },
      [&](long, int result) {
        if (result != 2) return;
        EXPECT_EQ(s.nbrImages, 0);
        for (int i = 0; i < s.nbrNodes; ++i) EXPECT_EQ(s.nodes[i].z, s.refPos[3 * i + 2]);
      });
  EXPECT_GT(twos, 0);
}

TEST(VolAllocation, SavingFailsWithTwoAndLeavesTheOldFile) {
  const auto dir = Scratch();
  const std::string cfg = Put(dir / "view.cfg", "old\n");
  const auto left = [&](long at, int result) {
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      (void)e;
      ++files;
    }
    EXPECT_EQ(files, 1) << "allocation " << at << ": a temporary file was left";
    if (result == 2) {
      EXPECT_EQ(ovfiles::ReadFile(cfg), "old\n");
    } else {
      Put(cfg, "old\n");
    }
  };
  const int twos = TwosUnderFailures("Sauve_Config", [&] { return Sauve_Config(cfg.c_str()); }, left);
  EXPECT_GT(twos, 0);
}

struct TokenCase {
  const char* name;
  std::string text;
  float dist;  // _DIST afterwards (it starts at 1)
};

// An over-long token is one unknown word, whatever it starts with: what
// follows it is read as usual.
const TokenCase kTokenCases[] = {
    {"LongWordThenKey", std::string(4 << 20, 'x') + " _DIST 5000", 5000.0f},
    {"KeyThenLongWord", "_DIST 7 " + std::string(4 << 20, 'y'), 7.0f},
    {"LongWordStartingWithAKey", "_DIST" + std::string(4 << 20, '9') + " 3 _DIST 8", 8.0f},
};

class ConfigTokenSize : public ::testing::TestWithParam<TokenCase> {};

TEST_P(ConfigTokenSize, ReadsWithSmallAllocations) {
  const auto dir = Scratch();
  const std::string cfg = Put(dir / "long.cfg", GetParam().text);
  _DIST = 1.0f;
  largest = 0;
  failAt = -1;
  counting = true;
  const int result = Lecture_Config(cfg.c_str());
  counting = false;
  EXPECT_EQ(result, 2);  // the text ends without white space: not conform
  EXPECT_EQ(_DIST, GetParam().dist);
  EXPECT_LT(largest, 64u * 1024u) << "an allocation grew with the token";
}

INSTANTIATE_TEST_SUITE_P(Tokens, ConfigTokenSize, ::testing::ValuesIn(kTokenCases),
                         [](const ::testing::TestParamInfo<TokenCase>& i) { return std::string(i.param.name); });

}  // namespace
