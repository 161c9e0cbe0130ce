// Writing a file so that it appears whole or not at all: the bytes go to a
// new file beside the target, which replaces the target only once it has
// been written, flushed and closed without error.
#pragma once

#include <cstdio>
#include <string>

class SafeFile {
 public:
  SafeFile() = default;
  ~SafeFile() { Abort(); }
  SafeFile(const SafeFile&) = delete;
  SafeFile& operator=(const SafeFile&) = delete;

  // Creates the file beside `path` and opens it for writing. On failure
  // `why` says why (the system's reason) and nothing exists on disk.
  bool Open(const std::string& path, std::string& why);
  FILE* stream() const { return file_; }
  // Records the reason of a failed write (the current errno when non-zero).
  void NoteWriteError();
  // The errno of the first failed write, 0 when none failed.
  int writeError() const { return writeErrno_; }
  // Flushes, syncs and closes the file and renames it over the target.
  // On failure `why` says why and the file beside is removed.
  bool Commit(std::string& why);
  // Closes and removes the file beside the target, if any.
  void Abort();

 private:
  FILE* file_ = nullptr;
  std::string target_;
  std::string temp_;
  int writeErrno_ = 0;
};

// The system's text for an errno value ("Permission denied").
std::string ErrnoText(int err);
