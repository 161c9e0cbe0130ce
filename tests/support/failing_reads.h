// Reads that fail on demand, for the reader tests: the readers read through
// one function of the file layer (SetFileReadFunction), which this replaces
// with one that fails part way through a chosen file, as a failing disk does;
// and the path behind a file descriptor, to tell which file a call is for.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <string>

#include "readers/file_reader.h"

namespace ovfiles {

// The path an open file descriptor stands for; empty when it cannot be told.
inline std::string PathOfDescriptor(int fd) {
  char link[64], target[PATH_MAX];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = readlink(link, target, sizeof target - 1);
  return n > 0 ? std::string(target, static_cast<std::size_t>(n)) : std::string();
}

// While it lives, reads of files whose path ends with `suffix` fail with EIO
// from byte `at` on (a read that reaches it returns what comes before).
class FailingReads {
 public:
  FailingReads(const std::string& suffix, long long at) {
    Suffix() = suffix;
    At() = at;
    SetFileReadFunction(&Read);
  }
  ~FailingReads() {
    SetFileReadFunction(nullptr);
    Suffix().clear();
  }
  FailingReads(const FailingReads&) = delete;
  FailingReads& operator=(const FailingReads&) = delete;

 private:
  static std::string& Suffix() {
    static std::string suffix;
    return suffix;
  }
  static long long& At() {
    static long long at = 0;
    return at;
  }
  static ssize_t Read(int fd, void* buffer, std::size_t size, off_t offset) {
    const std::string& suffix = Suffix();
    const std::string path = PathOfDescriptor(fd);
    if (!suffix.empty() && path.size() >= suffix.size() &&
        path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0) {
      if (offset >= At()) {
        errno = EIO;
        return -1;
      }
      if (offset + static_cast<off_t>(size) > At()) size = static_cast<std::size_t>(At() - offset);
    }
    return pread(fd, buffer, size, offset);
  }
};

}  // namespace ovfiles
