// Paths that name no readable regular file, given to every reader entry point
// that opens a file: folders and links to them, pipes, devices, missing files,
// links to nothing, files without read permission (root's overrides off), and
// for the entry points given the path itself, no path, an empty path, a
// folder with a final slash and paths too short or too long to name a model.
// None may block, read or crash: each answers as for a file it cannot open,
// and a scene whose file changed that way later keeps a state it can show.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "readers/file_reader.h"
#include "readers/mode_list.h"
#include "readers/uff.h"
#include "readers/volume.h"
#include "readers_fixture.h"
#include "reference_shape.h"
#include "view/camera.h"
#include "view/config.h"
#include "without_override.h"

namespace {

namespace fs = std::filesystem;
using ovtest::ExpectReferenceShape;

// What stands where an entry point looks for its file.
enum class Thing {
  Folder,
  LinkToAFolder,
  Fifo,
  DevZero,
  DevUrandom,
  DevNull,
  Missing,
  LinkToNothing,
  WithoutReadPermission,  // the entry point runs with root's permission overrides off
  // Paths rather than things in the folder: only for entry points given the path.
  NoPath,
  EmptyPath,
  FolderWithAFinalSlash,
  ShorterThanAnExtension,
  LongerThanTheSystemAllows,
};

struct Kind {
  const char* name;
  Thing thing;
  bool pathOnly;
};

const Kind kKinds[] = {
    {"Folder", Thing::Folder, false},
    {"LinkToAFolder", Thing::LinkToAFolder, false},
    {"Fifo", Thing::Fifo, false},
    {"DevZero", Thing::DevZero, false},
    {"DevUrandom", Thing::DevUrandom, false},
    {"DevNull", Thing::DevNull, false},
    {"Missing", Thing::Missing, false},
    {"LinkToNothing", Thing::LinkToNothing, false},
    {"WithoutReadPermission", Thing::WithoutReadPermission, false},
    {"NoPath", Thing::NoPath, true},
    {"EmptyPath", Thing::EmptyPath, true},
    {"FolderWithAFinalSlash", Thing::FolderWithAFinalSlash, true},
    {"ShorterThanAnExtension", Thing::ShorterThanAnExtension, true},
    {"LongerThanTheSystemAllows", Thing::LongerThanTheSystemAllows, true},
};

class NotRegularFiles;

const std::string kUffGeometry = ovfiles::FiveNodes() + ovfiles::Dataset82("6", "1 2 3 0 4 5");

// An entry point: the file it opens, and how it is called and answers.
struct Entry {
  const char* name;
  bool direct;       // given the path itself (rather than finding it beside a model)
  const char* file;  // the name of that file in the scratch folder
  std::string good;  // what a readable file of its kind holds
  void (*run)(NotRegularFiles& t);
};

struct Case {
  const Entry* entry;
  const Kind* kind;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.entry->name << " " << c.kind->name; }

class NotRegularFiles : public ovtest::ReaderTest, public ::testing::WithParamInterface<Case> {
 public:
  using ReaderTest::Path;
  using ReaderTest::Put;

  // Puts the kind of thing under test where the entry's file goes, in place
  // of whatever stood there; the path to give the entry point.
  const char* Make() {
    const std::string path = Path(GetParam().entry->file);
    fs::remove_all(path);
    given_ = path;
    switch (GetParam().kind->thing) {
      case Thing::Folder:
        fs::create_directory(path);
        break;
      case Thing::LinkToAFolder:
        fs::create_directory(path + ".d");
        fs::create_directory_symlink(path + ".d", path);
        break;
      case Thing::Fifo:
        EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
        break;
      case Thing::DevZero:
        fs::create_symlink("/dev/zero", path);
        break;
      case Thing::DevUrandom:
        fs::create_symlink("/dev/urandom", path);
        break;
      case Thing::DevNull:
        fs::create_symlink("/dev/null", path);
        break;
      case Thing::Missing:
        break;
      case Thing::LinkToNothing:
        fs::create_symlink(path + ".gone", path);
        break;
      case Thing::WithoutReadPermission:
        Put(GetParam().entry->file, GetParam().entry->good);
        EXPECT_EQ(chmod(path.c_str(), 0200), 0);
        break;
      case Thing::NoPath:
        return nullptr;
      case Thing::EmptyPath:
        given_.clear();
        break;
      case Thing::FolderWithAFinalSlash:
        fs::create_directory(path);
        given_ += "/";
        break;
      case Thing::ShorterThanAnExtension:
        given_ = "a.v";
        break;
      case Thing::LongerThanTheSystemAllows:
        given_ = "/" + std::string(PATH_MAX, 'p') + ".vol";
        break;
    }
    return given_.c_str();
  }
  // The frame, its view file and its modes (the entry's readable file).
  std::string PutModalFrame() {
    Put("m.cfg", "_DIST 5000\n");
    Put("m.vmo", GetParam().entry->good);
    return Put("m.vol", ovfiles::FrameVol());
  }
  // The five nodes' geometry and their mode (the entry's readable file,
  // m.unv); the geometry's path.
  std::string PutUniversal() {
    Put("m.unv", GetParam().entry->good);
    return Put("g.unv", kUffGeometry);
  }
  // Puts the readable file back.
  void Restore() {
    const std::string path = Path(GetParam().entry->file);
    fs::remove_all(path);
    Put(GetParam().entry->file, GetParam().entry->good);
  }

 private:
  std::string given_;
};

// Standard output while f runs.
std::string Printed(const std::function<void()>& f) {
  ::testing::internal::CaptureStdout();
  f();
  return ::testing::internal::GetCapturedStdout();
}

const double kRef[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};

// Two images of the frame: every node up 0.1, then 0.2.
const char* const kTwoImages = "0 0 0.1\n1 0 0.1\n0 1 0.1\n0 0 0.2\n1 0 0.2\n0 1 0.2\n";

const Entry kEntries[] = {
    {"VolvanAndVolvmoGeometry", true, "g.vol", ovfiles::FrameVol(),
     [](NotRegularFiles& t) {
       const char* path = t.Make();
       int status = -1;
       {
         def_volvan s(path, status);
         EXPECT_EQ(s.nodes, nullptr);
       }
       EXPECT_EQ(status, 6);
       {
         def_volvmo s(path, status);
         EXPECT_EQ(s.nodes, nullptr);
       }
       EXPECT_EQ(status, 6);
     }},
    {"VolvanAnimationFile", false, "m.van", ovfiles::FrameVan(),
     [](NotRegularFiles& t) {
       t.Put("m.vol", ovfiles::FrameVol());
       t.Put("m.cfg", "_DIST 5000\n");
       t.Make();
       int status = -1;
       def_volvan s(t.Path("m.vol").c_str(), status);
       EXPECT_EQ(status, 2);
       EXPECT_EQ(s.nbrImages, 0);
       s.Next();
       s.LoadImage(3);
       EXPECT_EQ(s.curImage, 0);
       EXPECT_DOUBLE_EQ(s.nodes[1].x, 1.0);
     }},
    // Next and LoadImage open the animation file again at the first image.
    {"VolvanImagesAfterTheFileChanged", false, "m.van", kTwoImages,
     [](NotRegularFiles& t) {
       const std::string vol = t.Put("m.vol", ovfiles::FrameVol());
       t.Put("m.cfg", "_DIST 5000\n");
       t.Put("m.van", kTwoImages);
       int status = -1;
       def_volvan s(vol.c_str(), status);
       ASSERT_EQ(status, 0);
       s.Next();
       s.Next();
       ASSERT_EQ(s.curImage, 2);
       t.Make();
       const std::string told = "Cannot reopen file " + t.Path("m.van") + "\n";
       EXPECT_EQ(Printed([&] { s.Next(); }), told);
       EXPECT_EQ(s.curImage, 2);
       EXPECT_NEAR(s.nodes[1].z, 0.2, 1e-12);
       EXPECT_EQ(Printed([&] { s.LoadImage(1); }), told);
       EXPECT_EQ(s.curImage, 0);
       EXPECT_NEAR(s.nodes[1].z, 0.2, 1e-12);
       // The failed stream reads nothing until the next restart finds the file.
       t.Restore();
       s.Next();
       s.Next();
       EXPECT_EQ(s.curImage, 2);
       EXPECT_NEAR(s.nodes[1].z, 0.2, 1e-12);
       s.Next();
       EXPECT_EQ(s.curImage, 1);
       EXPECT_NEAR(s.nodes[1].z, 0.1, 1e-12);
     }},
    {"VolvmoModeFile", false, "m.vmo", ovfiles::FrameVmo(),
     [](NotRegularFiles& t) {
       const std::string vol = t.Put("m.vol", ovfiles::FrameVol());
       t.Put("m.cfg", "_DIST 5000\n");
       t.Make();
       int status = -1;
       def_volvmo s(vol.c_str(), status);
       EXPECT_EQ(status, 2);
       ExpectReferenceShape(s);
       EXPECT_EQ(s.LoadMode(1), 2);
       ExpectReferenceShape(s);
       // Without a view file as well.
       fs::remove(t.Path("m.cfg"));
       def_volvmo bare(vol.c_str(), status);
       EXPECT_EQ(status, 3);
       EXPECT_EQ(bare.nbrImages, 0);
     }},
    // LoadMode and ListModes open the mode file again.
    {"VolvmoModesAfterTheFileChanged", false, "m.vmo", ovfiles::FrameVmo(2),
     [](NotRegularFiles& t) {
       int status = -1;
       def_volvmo s(t.PutModalFrame().c_str(), status);
       ASSERT_EQ(status, 0);
       ASSERT_EQ(s.ListModes().size(), 2u);
       s.LoadImage(7);
       const double z7 = s.nodes[2].z;
       t.Make();
       EXPECT_TRUE(s.ListModes().empty());
       // A mode number below 1 changes nothing, file or not.
       EXPECT_EQ(s.LoadMode(-1), 1);
       EXPECT_EQ(s.nbrImages, 50);
       EXPECT_EQ(s.curImage, 7);
       EXPECT_DOUBLE_EQ(s.nodes[2].z, z7);
       EXPECT_FLOAT_EQ(s.frequency, 12.5f);
       // Mode 1: the reference shape, no images, header values 0.
       EXPECT_EQ(s.LoadMode(1), 2);
       EXPECT_FLOAT_EQ(s.modeValue1, 0.0f);
       EXPECT_FLOAT_EQ(s.frequency, 0.0f);
       EXPECT_FLOAT_EQ(s.damping, 0.0f);
       ExpectReferenceShape(s);
       // Without a mode the animation leaves everything as it is.
       s.LoadImage(3);
       s.Next();
       EXPECT_EQ(s.curImage, 7);
       ExpectReferenceShape(s);
       // Back again, the modes list and load as before.
       t.Restore();
       EXPECT_EQ(s.ListModes().size(), 2u);
       EXPECT_EQ(s.LoadMode(2), 0);
       EXPECT_FLOAT_EQ(s.frequency, 25.0f);
     }},
    {"VolvanAndVolvmoViewFile", false, "m.cfg", "_DIST 5000\n",
     [](NotRegularFiles& t) {
       const std::string vol = t.Put("m.vol", ovfiles::FrameVol());
       t.Put("m.van", ovfiles::FrameVan());
       t.Put("m.vmo", ovfiles::FrameVmo());
       t.Make();
       int status = -1;
       { def_volvan s(vol.c_str(), status); }
       EXPECT_EQ(status, 1);
       { def_volvmo s(vol.c_str(), status); }
       EXPECT_EQ(status, 1);
     }},
    {"LectureConfig", true, "v.cfg", "_DIST 5000\n",
     [](NotRegularFiles& t) {
       _DIST = 77.0f;
       EXPECT_EQ(Lecture_Config(t.Make()), 1);
       EXPECT_FLOAT_EQ(_DIST, 77.0f);
     }},
    {"IsReadableRegularFile", true, "f.vol", ovfiles::FrameVol(),
     [](NotRegularFiles& t) { EXPECT_FALSE(IsReadableRegularFile(t.Make())); }},
    {"OpenRegularFile", true, "f.vol", ovfiles::FrameVol(),
     [](NotRegularFiles& t) { EXPECT_EQ(OpenRegularFile(t.Make()), -1); }},
    {"InFile", true, "f.vol", ovfiles::FrameVol(),
     [](NotRegularFiles& t) {
       InFile in(t.Make());
       EXPECT_FALSE(in.is_open());
       EXPECT_TRUE(in.fail());
     }},
    {"UffGeometry", true, "g.unv", kUffGeometry,
     [](NotRegularFiles& t) {
       const char* path = t.Make();
       int status = -1;
       EXPECT_EQ(Printed([&] { def_uff s(path, path, status); }), "");
       EXPECT_EQ(status, 6);
       status = -1;
       Printed([&] { def_uff s(path, "", status); });
       EXPECT_EQ(status, 6);
     }},
    {"UffModalFile", true, "m.unv", ovfiles::RealMode(),
     [](NotRegularFiles& t) {
       const std::string g = t.Put("g.unv", kUffGeometry);
       const char* path = t.Make();
       int status = -1;
       Printed([&] {
         def_uff s(g.c_str(), path, status);
         EXPECT_EQ(s.nbrNodes, 5);
         EXPECT_EQ(s.nbrImages, 0);
       });
       EXPECT_EQ(status, 1);
     }},
    // LoadMode and ListModes open the modal file again.
    {"UffModesAfterTheFileChanged", false, "m.unv", ovfiles::RealMode(),
     [](NotRegularFiles& t) {
       const std::string g = t.PutUniversal();
       int status = -1;
       Printed([&] {
         def_uff s(g.c_str(), t.Path("m.unv").c_str(), status);
         ASSERT_EQ(status, 0);
         ASSERT_EQ(s.ListModes().size(), 1u);
         t.Make();
         EXPECT_TRUE(s.ListModes().empty());
         EXPECT_EQ(s.LoadMode(1), 1);
         ExpectReferenceShape(s);
         // Back again, the mode lists and loads as before.
         t.Restore();
         EXPECT_EQ(s.ListModes().size(), 1u);
         EXPECT_EQ(s.LoadMode(1), 0);
         EXPECT_FLOAT_EQ(s.frequency, 12.5f);
       });
     }},
    {"ListVmoModes", true, "m.vmo", ovfiles::FrameVmo(),
     [](NotRegularFiles& t) { EXPECT_TRUE(ListVmoModes(t.Make(), 3, kRef).empty()); }},
    {"ListUffModes", true, "m.unv", ovfiles::RealMode(),
     [](NotRegularFiles& t) { EXPECT_TRUE(ListUffModes(t.Make()).empty()); }},
};

// Every entry point with every kind that applies to it.
std::vector<Case> Cases() {
  std::vector<Case> cases;
  for (const Entry& e : kEntries)
    for (const Kind& k : kKinds)
      if (e.direct || !k.pathOnly) cases.push_back({&e, &k});
  return cases;
}

TEST_P(NotRegularFiles, AreAnsweredAsFilesThatCannotBeOpened) {
  const auto run = [&] { GetParam().entry->run(*this); };
  if (GetParam().kind->thing == Thing::WithoutReadPermission) {
    ASSERT_TRUE(ovtest::WithoutPermissionOverride(run)) << "could not turn the permission overrides off";
  } else {
    run();
  }
}

INSTANTIATE_TEST_SUITE_P(EntryPoints, NotRegularFiles, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& i) {
                           return std::string(i.param.entry->name) + "_" + i.param.kind->name;
                         });

}  // namespace
