// Allocation failures and allocation sizes around geometry files: every
// allocation of the .vol scene constructors, of LoadMode and of saving a view
// configuration is made to fail in turn; none may throw, leak or report
// anything but memory or what the same files give otherwise. Reading a view
// configuration must not allocate in proportion to a token's length.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <set>
#include <string>
#include <type_traits>

#include "readers/volume.h"
#include "view/camera.h"
#include "view/config.h"

namespace {

// The allocation with this number fails while `counting` is set; -1: none.
bool counting = false;
long failAt = -1;
long allocations = 0;
bool injected = false;
std::size_t largest = 0;  // largest request while counting

bool ShouldFail(std::size_t n) {
  if (!counting) return false;
  if (n > largest) largest = n;
  if (allocations++ == failAt) {
    injected = true;
    return true;
  }
  return false;
}

void* Allocate(std::size_t n) { return std::malloc(n == 0 ? 1 : n); }

}  // namespace

// Every form goes through malloc/free so that replaced and default forms never mix.
void* operator new(std::size_t n) {
  void* p = ShouldFail(n) ? nullptr : Allocate(n);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void* operator new[](std::size_t n) {
  void* p = ShouldFail(n) ? nullptr : Allocate(n);
  if (p == nullptr) throw std::bad_alloc();
  return p;
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return ShouldFail(n) ? nullptr : Allocate(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return ShouldFail(n) ? nullptr : Allocate(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace {

std::filesystem::path Scratch() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "." + info->name();
  for (char& c : name)
    if (c == '/') c = '_';
  const auto dir = std::filesystem::path(OV_READERS_SCRATCH) / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

std::string Put(const std::filesystem::path& p, const std::string& content) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << content;
  return p.string();
}

std::string Slurp(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The frame of the other reader tests, with a motion and a mode.
const char* kVol =
    "Frame with one panel\n"
    "3 nodes\n"
    "P1 0 0 0\nP2 1 0 0\nP3 0 1 0\n"
    "2\nE1 P1 P2 2\nE2 P2 P3 2\n"
    "1\nS1 3 P1 P2 P3 4\n";
const char* kVan = "0 0 0\n1 0 0\n0 1 0\n0 0 0.1\n1 0 0.1\n0 1 0.1\n";
const char* kVmo = "1 0 12.5 0.02\n0 0 0.1\n1 0 0.1\n0 1 0.2\n0 0 0\n1 0 0\n0 1 0\n";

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
  int fives = 0;
  for (failAt = 0;; ++failAt) {
    allocations = 0;
    injected = false;
    int status = -1;
    void* memory = ::operator new(sizeof(Scene));
    Scene* s = nullptr;
    counting = true;
    try {
      s = new (memory) Scene(vol.c_str(), status);
    } catch (...) {
      counting = false;
      ADD_FAILURE() << "exception out of the constructor at allocation " << failAt;
    }
    counting = false;
    const bool done = !injected;
    if (s != nullptr) {
      if (done) {
        EXPECT_EQ(status, 1);
        EXPECT_EQ(s->nbrNodes, 3);
        const int images = std::is_same<Scene, def_volvan>::value ? 2 : 50;
        EXPECT_EQ(s->nbrImages, images);
      } else {
        EXPECT_TRUE(allowed.count(status) == 1) << "allocation " << failAt << ": status " << status;
        if (status == 5) ++fives;
      }
      // A scene left by a failure still animates without harm.
      s->Next();
      s->LoadImage(1);
      s->~Scene();
    }
    ::operator delete(memory);
    if (done) break;
    ASSERT_LT(failAt, 20000);
  }
  EXPECT_GT(fives, 3) << failAt << " allocations";
  std::printf("%ld allocations, %d gave status 5\n", failAt, fives);
}

TEST_P(VolAllocation, EveryFailureGivesAStatus) {
  const auto dir = Scratch();
  const std::string vol = Put(dir / "frame.vol", kVol);
  Put(dir / "frame.van", kVan);
  Put(dir / "frame.vmo", kVmo);
  if (GetParam().cfg != nullptr) Put(dir / "frame.cfg", GetParam().cfg);
  if (GetParam().modal) {
    EveryFailureGivesAStatus<def_volvmo>(vol);
  } else {
    EveryFailureGivesAStatus<def_volvan>(vol);
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, VolAllocation, ::testing::ValuesIn(kSceneCases),
                         [](const ::testing::TestParamInfo<SceneCase>& i) { return std::string(i.param.name); });

TEST(VolAllocation, LoadModeGivesTwoAndTheReferenceShape) {
  const auto dir = Scratch();
  const std::string vol = Put(dir / "frame.vol", kVol);
  Put(dir / "frame.vmo", kVmo);
  int status = -1;
  def_volvmo s(vol.c_str(), status);
  ASSERT_EQ(status, 1);
  int twos = 0;
  for (failAt = 0;; ++failAt) {
    allocations = 0;
    injected = false;
    int result = -1;
    counting = true;
    try {
      result = s.LoadMode(1);
    } catch (...) {
      counting = false;
      ADD_FAILURE() << "exception out of LoadMode at allocation " << failAt;
    }
    counting = false;
    if (!injected) {
      EXPECT_EQ(result, 0);
      break;
    }
    EXPECT_TRUE(result == 0 || result == 2) << "allocation " << failAt << ": " << result;
    if (result == 2) {
      ++twos;
      EXPECT_EQ(s.nbrImages, 0);
      for (int i = 0; i < s.nbrNodes; ++i) EXPECT_EQ(s.nodes[i].z, s.refPos[3 * i + 2]);
    }
    ASSERT_LT(failAt, 20000);
  }
  EXPECT_GT(twos, 0);
}

TEST(VolAllocation, SavingFailsWithTwoAndLeavesTheOldFile) {
  const auto dir = Scratch();
  const std::string cfg = Put(dir / "view.cfg", "old\n");
  int twos = 0;
  for (failAt = 0;; ++failAt) {
    allocations = 0;
    injected = false;
    int result = -1;
    counting = true;
    try {
      result = Sauve_Config(cfg.c_str());
    } catch (...) {
      counting = false;
      ADD_FAILURE() << "exception out of Sauve_Config at allocation " << failAt;
    }
    counting = false;
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
      (void)e;
      ++files;
    }
    EXPECT_EQ(files, 1) << "allocation " << failAt << ": a temporary file was left";
    if (!injected) {
      EXPECT_EQ(result, 0);
      break;
    }
    EXPECT_TRUE(result == 0 || result == 2) << "allocation " << failAt << ": " << result;
    if (result == 2) {
      ++twos;
      EXPECT_EQ(Slurp(cfg), "old\n");
    } else {
      Put(cfg, "old\n");
    }
    ASSERT_LT(failAt, 20000);
  }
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
