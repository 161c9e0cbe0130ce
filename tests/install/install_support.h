// What the install tests share: running a program and reading what it
// printed, scratch folders, an install of the build into a scratch prefix,
// and the Exec line of a desktop entry expanded as a file manager does.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace install {

struct Result {
  int status = -1;  // exit status; -1 when it did not end by itself in time
  std::string out, err;
};

// Runs argv (argv[0] looked up in PATH unless it holds a slash) without a
// shell, in `cwd` when given, with `env` changes ("NAME=value" sets,
// "NAME" alone unsets). Stops it after timeoutSeconds.
Result RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env = {},
           const std::string& cwd = "", int timeoutSeconds = 120);

// A new folder /tmp/<prefix>-XXXXXX.
std::string TempFolder(const std::string& prefix);
std::string ReadFile(const std::string& path);
// Every regular file and symbolic link under dir, as paths relative to it, sorted.
std::vector<std::string> FilesUnder(const std::string& dir);

// `cmake --install` of this build into a new scratch prefix, removed again
// when the object goes unless the test failed.
class ScratchInstall {
 public:
  ScratchInstall();
  ~ScratchInstall();
  ScratchInstall(const ScratchInstall&) = delete;
  ScratchInstall& operator=(const ScratchInstall&) = delete;
  bool ok() const { return ok_; }
  const std::string& prefix() const { return prefix_; }
  const std::string& log() const { return log_; }
  // The place of an installed file, from its path under the prefix.
  std::string operator()(const std::string& relative) const { return prefix_ + "/" + relative; }

 private:
  std::string prefix_, log_;
  bool ok_ = false;
};

// The keys of a desktop entry's [Desktop Entry] group, values unescaped
// (\s \n \t \r \\); empty when the file cannot be read.
std::map<std::string, std::string> DesktopEntry(const std::string& path);

// What a file manager runs for an entry's Exec value given one file: the
// value split into arguments (double quotes with \" \` \$ \\ inside), %f
// replaced by the file's path and %u by its file:// URI (each one argument),
// %F and %U by the same, %i by --icon and the icon, %c by the name, %k by
// the entry's path, %% by %; the deprecated codes dropped. Empty when the
// value is malformed.
struct ExecFields {
  std::string path, uri, icon, name, entryPath;
};
std::vector<std::string> ExpandExec(const std::string& exec, const ExecFields& fields);

// The file:// URI of an absolute path, every byte outside the unreserved
// characters and '/' percent-encoded (as file managers pass it).
std::string FileUri(const std::string& absolutePath);

}  // namespace install
