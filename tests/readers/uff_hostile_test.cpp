// Hostile input for the universal-file readers: empty, binary, huge and
// unterminated files must give a status, never a crash, a hang or an access
// out of bounds (the tests also run under AddressSanitizer).
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <climits>
#include <random>
#include <string>
#include <vector>

#include "uff_test_util.h"

namespace {

using namespace uff_test;

const std::string kGeometry = FiveNodes() + Dataset82("3", "1 2 3");

std::string Garbage(unsigned seed, size_t size) {
  std::mt19937 gen(seed);
  std::string s(size, '\0');
  for (char& c : s) c = static_cast<char>(gen() & 0xff);
  return s;
}

// Lines drawn from the words the readers look for, so that random files
// reach deep into the datasets.
std::string Shuffled(unsigned seed, int lines) {
  static const char* const pieces[] = {"    -1", "    15", "    82", "    55", "0", "1", "2", "3", "5",
                                       "6", "8", "1 2 2 8 2 3", "1 3 3 8 5 6", "1 0 0 11 0 0 0",
                                       "2 0 0 11 1 0 0", "1 2 3 4 5 6", "0.1 0.2 0.3", "-1 0", "1e400",
                                       "nan", "", "   ", "\t", "x", "1 2147483647 1", "2 -5 3", "-3 100 0 0 0 0"};
  std::mt19937 gen(seed);
  std::string s;
  for (int i = 0; i < lines; ++i) {
    s += pieces[gen() % (sizeof pieces / sizeof pieces[0])];
    s += (gen() % 7 == 0) ? "\r\n" : "\n";
  }
  return s;
}

struct HostileCase {
  const char* name;
  std::string content;
};

std::vector<HostileCase> Cases() {
  std::vector<HostileCase> cases = {
      {"Empty", ""},
      {"OnlyLineEnds", std::string(1000, '\n') + std::string(1000, '\r')},
      {"Binary", Garbage(1, 1 << 16)},
      {"NulBytes", std::string("    -1\n    15\n1\0 0 0 11 0 0 0\n    -1\n", 36)},
      {"HugeLine", "    -1\n    15\n" + std::string(1 << 22, '7') + " 0 0 11 0 0 0\n    -1\n"},
      {"HugeWordCount", "    -1\n    15\n" + [] {
         std::string s;
         for (int i = 0; i < 200000; ++i) s += "1 ";
         return s;
       }() + "\n    -1\n"},
      {"NodesNeverClose", "    -1\n    15\n" + std::string(100000, '\n')},
      {"ManyDelimiters", [] {
         std::string s;
         for (int i = 0; i < 100000; ++i) s += "-1\n";
         return s;
       }()},
      {"TraceCountHuge", FiveNodes() + "    -1\n    82\n1 2147483647 1\nid\n1 2\n    -1\n"},
      {"TraceCountOverflowingLong", FiveNodes() + "    -1\n    82\n1 99999999999999999999999 1\nid\n1 2\n    -1\n"},
      {"ModeNeverCloses", kGeometry + "    -1\n    55\nr\nr\nr\nr\nr\n1 2 2 8 2 3\n2 4 1 1\n1 1 0 0\n" + [] {
         std::string s;
         for (int i = 0; i < 20000; ++i) s += "1\n0.1 0.2 0.3\n";
         return s;
       }()},
      {"ModeOfHugeRecords", kGeometry + "    -1\n    55\nr\nr\nr\nr\nr\n1 2 2 8 2 3\n2 4 1 1\n1 1 0 0\n1\n" +
                                std::string(1 << 20, '9') + " 1 1\n    -1\n"},
  };
  for (unsigned seed = 1; seed <= 3; ++seed) {
    cases.push_back({"Shuffled", Shuffled(seed, 2000)});
    cases.push_back({"GeometryThenShuffled", kGeometry + Shuffled(seed + 100, 2000)});
  }
  return cases;
}

TEST(UffHostile, GeometryFilesGiveAStatus) {
  for (const HostileCase& c : Cases()) {
    std::string path = Put("geometry.unv", c.content);
    Built b;
    Build(b, path, path);
    EXPECT_GE(b.status, 0) << c.name;
    EXPECT_LE(b.status, 9) << c.name;
    if (b.status <= 1) {
      EXPECT_GT(b.scene->nbrNodes, 0) << c.name;
      EXPECT_EQ(b.scene->nbrImages, b.status == 0 ? 50 : 0) << c.name;
    }
  }
}

TEST(UffHostile, ModalFilesGiveAResult) {
  std::string geometry = Put("geometry.unv", kGeometry);
  for (const HostileCase& c : Cases()) {
    std::string modal = Put("modes.unv", c.content);
    Built b;
    Build(b, geometry, modal);
    EXPECT_TRUE(b.status == 1 || b.status == 2 || b.status == 9 || b.status == 0) << c.name;
    for (int n : {2, 7, INT_MAX}) {
      int r = -1;
      Captured([&] { r = b.scene->LoadMode(n); });
      EXPECT_TRUE(r == 0 || r == 1 || r == 2 || r == 9) << c.name;
    }
  }
}

TEST(UffHostile, RandomFilesAsGeometryAndModes) {
  for (unsigned seed = 10; seed < 60; ++seed) {
    std::string path = Put("random.unv", kGeometry + Shuffled(seed, 300));
    Built b;
    Build(b, path, path);
    EXPECT_GE(b.status, 0);
    EXPECT_LE(b.status, 9);
    if (b.status == 0) {
      EXPECT_EQ(b.scene->nbrImages, 50);
      b.scene->LoadImage(13);
      b.scene->Next();
    }
  }
}

TEST(UffHostile, NullPaths) {
  int status = -1;
  def_uff* s = nullptr;
  Captured([&] { s = new def_uff(nullptr, nullptr, status); });
  EXPECT_EQ(status, 6);
  int r = -1;
  Captured([&] { r = s->LoadMode(1); });
  EXPECT_EQ(r, 1);
  s->LoadImage(3);
  s->Next();
  delete s;
}

}  // namespace

namespace {

using namespace uff_test;

// Resident memory of this process, in bytes.
long long ResidentBytes() {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return -1;
  long long size = 0, resident = -1;
  if (std::fscanf(f, "%lld %lld", &size, &resident) != 2) resident = -1;
  std::fclose(f);
  return resident < 0 ? -1 : resident * sysconf(_SC_PAGESIZE);
}

// A dataset 15 of one-word lines counts one node per line and sizes the node
// arrays by it (about 140 bytes a node for 2 bytes of file); the node pass
// stops at the first line. The arrays must not be touched before they are
// written, so the memory they reserve is never committed. (Lines of blanks
// are skipped, not counted.)
TEST(UffHostile, BlankNodeLinesCommitNoMemory) {
  constexpr long long kLines = 1000000;
  std::string blank;
  blank.reserve(2 * kLines);
  for (long long i = 0; i < kLines; ++i) blank += "1\n";
  const std::string geometry = Put("blank.unv", "    -1\n    15\n" + blank + "    -1\n" + Dataset82("1", "1"));
  blank.clear();
  blank.shrink_to_fit();
  const long long before = ResidentBytes();
  if (before < 0) GTEST_SKIP() << "no /proc/self/statm";
  Built b;
  Build(b, geometry, geometry);
  const long long grown = ResidentBytes() - before;
  EXPECT_EQ(b.status, 7);
  EXPECT_NE(b.out.find("Number of nodes:1000000\n"), std::string::npos);
  ASSERT_NE(b.scene, nullptr);
  // Nothing of the partial node table is visible.
  EXPECT_EQ(b.scene->nbrNodes, 0);
  EXPECT_EQ(b.scene->GetNumNodeOfName(""), -1);
  const long long reserved = kLines * static_cast<long long>(sizeof(def_node) + 9 * sizeof(double));
  EXPECT_LT(grown, reserved / 4) << "of " << reserved << " bytes reserved";
}

}  // namespace
