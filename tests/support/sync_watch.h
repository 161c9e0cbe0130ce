// Watching fsync, for test programs of their own: every fsync of the program
// is recorded (the file synced, and the text a watched file held at that
// moment) and then done. Include it in one source file of the program only:
// it defines fsync.
#pragma once

#include <sys/syscall.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "failing_reads.h"
#include "model_text.h"

namespace ovfiles {

struct SyncCall {
  std::string path;    // the file synced
  std::string target;  // the watched file's text at that moment
};
inline std::vector<SyncCall>& Syncs() {
  static std::vector<SyncCall> calls;
  return calls;
}
// The file whose text is recorded at each sync; empty: none.
inline std::string& WatchedFile() {
  static std::string path;
  return path;
}

// The syncs of files whose path starts with `prefix`, and how many of them
// came when the watched file no longer held `before` (a file synced after it
// replaced the old one).
struct SyncsSeen {
  int syncs = 0;
  int late = 0;
};
inline SyncsSeen SyncsOf(const std::string& prefix, const std::string& before) {
  SyncsSeen seen;
  for (const SyncCall& c : Syncs())
    if (c.path.compare(0, prefix.size(), prefix) == 0) {
      ++seen.syncs;
      seen.late += c.target != before;
    }
  return seen;
}

}  // namespace ovfiles

// Every fsync of the program comes here, is recorded and then done.
extern "C" int fsync(int fd) {
  const std::string& watched = ovfiles::WatchedFile();
  ovfiles::Syncs().push_back({ovfiles::PathOfDescriptor(fd), watched.empty() ? "" : ovfiles::ReadFile(watched)});
  return static_cast<int>(syscall(SYS_fsync, fd));
}
