// Paths, folders and name patterns for the file selectors of the Xt backends.
#include "xt_files.h"

#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>

namespace vxt {

// stat follows links, so a link to a folder counts as one. Any stat failure gives false.
bool isDirectory(const std::string& p) {
  struct stat st;
  return stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// For example, "/tmp" and "a" give "/tmp/a", and so does "/tmp/" with "a". An empty dir gives "a".
std::string joinPath(const std::string& dir, const std::string& name) {
  if (!name.empty() && name[0] == '/') return name;
  if (dir.empty() || dir.back() == '/') return dir + name;
  return dir + "/" + name;
}

std::string canonical(const std::string& p) {
  char buf[PATH_MAX];
  // When realpath fails, for example on a path that does not exist, the text is returned
  // unchanged.
  if (realpath(p.c_str(), buf)) return buf;
  return p;
}

std::string currentDir() {
  char buf[PATH_MAX];
  // Falls back to "/" when getcwd fails.
  return getcwd(buf, sizeof buf) ? std::string(buf) : std::string("/");
}

std::string parentOf(const std::string& dir) {
  size_t slash = dir.find_last_of('/');
  // "/usr/lib" gives "/usr", while "/usr" and "usr" both give "/".
  if (slash == std::string::npos || slash == 0) return "/";
  return dir.substr(0, slash);
}

bool matches(const std::string& patterns, const char* name) {
  size_t i = 0;
  bool any = false;
  // Using <= lets the piece after the last separator be read. Empty pieces, from runs of
  // separators, are skipped: "*.c; *.h" tries "*.c" and then "*.h".
  while (i <= patterns.size()) {
    size_t j = patterns.find_first_of("; \t", i);
    if (j == std::string::npos) j = patterns.size();
    std::string pat = patterns.substr(i, j - i);
    if (!pat.empty()) {
      any = true;
      if (fnmatch(pat.c_str(), name, 0) == 0) return true;
    }
    i = j + 1;
  }
  // A string with no pattern at all, empty or only blanks, lets every name through.
  return !any;
}

bool byName(const std::string& a, const std::string& b) {
  int c = strcasecmp(a.c_str(), b.c_str());
  // "ABC" and "abc" compare equal without case, so bytes decide and "ABC" comes first.
  return c != 0 ? c < 0 : a < b;
}

std::string pathFor(const std::string& full, int maxLen) {
  if ((int)full.size() <= maxLen) return full;
  std::string cwd = currentDir() + "/";
  // The result can still be longer than maxLen; tooLong checks it afterwards.
  if (full.compare(0, cwd.size(), cwd) == 0) return full.substr(cwd.size());
  return full;
}

std::string tooLong(const std::string& path, int maxLen) {
  char text[160];
  size_t from = 0;
  while (from <= path.size()) {
    size_t slash = path.find('/', from);
    size_t end = slash == std::string::npos ? path.size() : slash;
    // Each component between slashes is measured, and an empty one measures 0.
    if (end - from > NAME_MAX) {
      std::snprintf(text, sizeof text,
                    "File name too long: %zu characters in one name, the system allows %d",
                    end - from, NAME_MAX);
      return text;
    }
    if (slash == std::string::npos) break;
    from = slash + 1;
  }
  // A maxLen of 0 or less, or one not below PATH_MAX - 1, falls back to the system's limit.
  const size_t limit = maxLen > 0 && maxLen < PATH_MAX - 1 ? (size_t)maxLen : (size_t)PATH_MAX - 1;
  if (path.size() > limit) {
    std::snprintf(text, sizeof text, "Path too long: %zu characters, %s allows %zu", path.size(),
                  limit == (size_t)PATH_MAX - 1 ? "the system" : "this program", limit);
    return text;
  }
  return "";
}

Typed typedPath(const std::string& dir, const std::string& text, int maxLen) {
  Typed t;
  if (text.empty()) return t;  // nothing chosen: the caller decides what that means
  const std::string full = joinPath(dir, text);
  if (isDirectory(full)) {
    t.kind = Typed::Folder;
    t.path = canonical(full);
    return t;
  }
  // The length checks apply to the path as pathFor shortens it, not to the joined one.
  t.path = pathFor(full, maxLen);
  t.why = tooLong(t.path, maxLen);
  t.kind = t.why.empty() ? Typed::File : Typed::Refused;
  return t;
}

}  // namespace vxt
