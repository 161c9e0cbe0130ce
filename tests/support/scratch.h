// Scratch folders of the tests: a private folder below the system's temporary
// folder that removes itself with everything in it, and the running test's own.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "model_text.h"

namespace ovfiles {

class ScratchFolder {
 public:
  // A new folder named `prefix`-XXXXXX in $TMPDIR (or /tmp).
  explicit ScratchFolder(const std::string& prefix = "oscivista") {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string name = (base / (prefix + "-XXXXXX")).string();
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()) == nullptr) {
      ADD_FAILURE() << "cannot make a scratch folder " << name;
      return;
    }
    path_ = buffer.data();
  }
  // Removes the folder, unless the running test failed: then it stays to be
  // looked at and its path is printed.
  ~ScratchFolder() {
    if (path_.empty()) return;
    if (::testing::Test::HasFailure()) {
      std::printf("scratch folder kept: %s\n", path_.c_str());
      return;
    }
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  // Writes `text` as the file `name` in the folder; its path.
  std::string write(const std::string& name, const std::string& text) const {
    WriteFile(file(name), text);
    return file(name);
  }

 private:
  std::string path_;
};

namespace detail {

// Ends the running test's folder with the test (tests that run in one
// process each get a folder of their own all the same).
class ScratchPerTest : public ::testing::EmptyTestEventListener {
 public:
  void OnTestEnd(const ::testing::TestInfo&) override { folder.reset(); }
  std::unique_ptr<ScratchFolder> folder;
};

inline ScratchPerTest& PerTest() {
  static ScratchPerTest* listener = [] {
    auto* l = new ScratchPerTest;
    ::testing::UnitTest::GetInstance()->listeners().Append(l);  // GoogleTest owns it
    return l;
  }();
  return *listener;
}

}  // namespace detail

// The running test's folder, named after the test: made on first use, gone
// when the test ends (kept after a failure, as every scratch folder).
inline const ScratchFolder& TestScratch() {
  auto& folder = detail::PerTest().folder;
  if (!folder) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = info != nullptr ? std::string(info->test_suite_name()) + "." + info->name() : "oscivista";
    for (char& c : name)
      if (c == '/') c = '_';
    folder = std::make_unique<ScratchFolder>(name);
  }
  return *folder;
}

}  // namespace ovfiles
