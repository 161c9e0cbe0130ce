// View configuration files (.cfg): reading them into the view globals and
// writing the current view.
#include "view/config.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <locale>
#include <new>
#include <sstream>
#include <string>

#include "readers/file_reader.h"
#include "scene/anime.h"
#include "scene/render.h"
#include "view/camera.h"

namespace {

// Longest token of the format; longer ones are unknown words.
constexpr std::size_t kMaxToken = 999;

enum class Kind { kInt, kDouble, kFloat };

struct Key {
  const char* name;
  Kind kind;
  void* target;  // the global that receives the value
};

// Reads one white-space separated token, keeping at most kMaxToken
// characters: the rest of a longer token is skipped, never stored, so the
// token costs no more memory than the longest word of the format. False at
// the end of the file with no token.
bool ReadConfigToken(std::istream& in, std::string& token) {
  token.clear();
  std::istream::sentry first(in);  // skips leading white space
  if (!first) return false;
  std::streambuf* sb = in.rdbuf();
  const std::ctype<char>& ct = std::use_facet<std::ctype<char>>(in.getloc());
  const int eof = std::char_traits<char>::eof();
  int c = sb->sgetc();
  while (c != eof && !ct.is(std::ctype_base::space, static_cast<char>(c))) {
    if (token.size() <= kMaxToken) token.push_back(static_cast<char>(c));
    c = sb->snextc();
  }
  if (c == eof) in.setstate(std::ios::eofbit);
  if (token.empty()) {
    in.setstate(std::ios::failbit);
    return false;
  }
  return true;
}

// Reads a value of the key's type into a temporary and stores it only when
// it was read, so a malformed value leaves the global as it was.
template <typename T>
void ReadValue(std::istream& in, void* target) {
  T v{};
  if (in >> v) *static_cast<T*>(target) = v;
}

int ReadConfig(const char* path) {
  // Only a regular file is read (a folder, device or pipe cannot be
  // opened), up to the size it had when opened, in small blocks.
  InFile in(32 * 1024);
  in.open(path);
  if (!in.is_open() || !in.good()) return CONFIG_CANNOT_OPEN;

  int preset = 2;  // _FILAIRE: 0 wire frame with sides, 1 wire frame, other: none
  const Key keys[] = {
      {"_ORTHO", Kind::kInt, &_ORTHO},
      {"_FILAIRE", Kind::kInt, &preset},
      {"SHOWNODES", Kind::kInt, &SHOWNODES},
      {"SHOWEDGES", Kind::kInt, &SHOWEDGES},
      {"SHOWSIDES", Kind::kInt, &SHOWSIDES},
      {"NodeRadius", Kind::kDouble, &NodeRadius},
      {"EdgeRadius", Kind::kDouble, &EdgeRadius},
      {"_CENTER_X", Kind::kFloat, &_CENTER_X},
      {"_CENTER_Y", Kind::kFloat, &_CENTER_Y},
      {"_CENTER_Z", Kind::kFloat, &_CENTER_Z},
      {"_THETA", Kind::kFloat, &_THETA},
      {"_PHI", Kind::kFloat, &_PHI},
      {"_GAMMA", Kind::kFloat, &_GAMMA},
      {"_DIST", Kind::kFloat, &_DIST},
      {"_LARGEUR", Kind::kFloat, &_LARGEUR},
      {"_N_SKIP_IMAGE", Kind::kInt, &_N_SKIP_IMAGE},
      {"_COULEUR_FOND", Kind::kInt, &_COULEUR_FOND},
  };

  // Conform: the last token is a key's value, read without error and
  // followed by white space.
  int conform = 0;
  std::string token;
  while (in.rdstate() == std::ios::goodbit) {
    if (!ReadConfigToken(in, token)) break;
    conform = 0;
    if (token.size() <= kMaxToken) {
      for (const Key& k : keys) {
        if (token != k.name) continue;
        switch (k.kind) {
          case Kind::kInt: ReadValue<int>(in, k.target); break;
          case Kind::kDouble: ReadValue<double>(in, k.target); break;
          case Kind::kFloat: ReadValue<float>(in, k.target); break;
        }
        conform = 1;
        break;
      }
    }
    if (in.rdstate() != std::ios::goodbit) conform = 0;
  }
  // A read that failed leaves a file not read to its end.
  if (in.read_error()) conform = 0;
  in.close();
  if (conform == 0) return CONFIG_NOT_CONFORM;

  if (preset == 0 || preset == 1) {
    SHOWNODES = 0;
    SHOWEDGES = 1;
    SHOWSIDES = preset == 0 ? 1 : 0;
    NodeRadius = _LARGEUR * 0.005;
    EdgeRadius = _LARGEUR * 0.003;
  }
  rotation_phi_theta();
  ortho_perspective();
  Change_Couleur_Fond(_COULEUR_FOND);
  GLRenderScene();
  return CONFIG_APPLIED;
}

}  // namespace

int Lecture_Config(const char* path) {
  if (path == nullptr) return CONFIG_CANNOT_OPEN;
  try {
    return ReadConfig(path);
  } catch (const std::bad_alloc&) {
    // Memory ran out once the file was being read, or while it was opened:
    // reported as a file not read to its end. Settings read before the fault
    // may have been stored, as with any non-conform file, and the view is
    // not redrawn.
    return CONFIG_NOT_CONFORM;
  }
}

namespace {

// The configuration text of the current view, always with a period as
// decimal separator.
std::string ConfigText() {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  out << "_ORTHO " << _ORTHO << " SHOWNODES " << SHOWNODES << " SHOWEDGES " << SHOWEDGES
      << " SHOWSIDES " << SHOWSIDES << "\n"
      << "NodeRadius " << NodeRadius << " EdgeRadius " << EdgeRadius << "\n"
      << "_CENTER_X " << _CENTER_X << " _CENTER_Y " << _CENTER_Y << " _CENTER_Z " << _CENTER_Z
      << "\n"
      << "_THETA " << _THETA << " _PHI " << _PHI << " _GAMMA " << _GAMMA << "\n"
      << "_DIST " << _DIST << "\n"
      << " _LARGEUR " << _LARGEUR << "\n"
      << "_N_SKIP_IMAGE " << _N_SKIP_IMAGE << "\n"
      << "_COULEUR_FOND " << _COULEUR_FOND << "\n";
  return out.str();
}

// True when reading `text` back would take every value it holds: a value
// that is not finite is written as text no reading accepts, and saving it
// would make the file not conform.
bool ReadsBack(const std::string& text) {
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  std::string key;
  while (in >> key) {
    bool ok = true;
    if (key == "NodeRadius" || key == "EdgeRadius") {
      double v;
      ok = static_cast<bool>(in >> v);
    } else if (key[0] == '_' && key != "_ORTHO" && key != "_N_SKIP_IMAGE" && key != "_COULEUR_FOND") {
      float v;
      ok = static_cast<bool>(in >> v);
    } else {
      int v;
      ok = static_cast<bool>(in >> v);
    }
    if (!ok) return false;
  }
  return in.eof();
}

bool WriteAll(int fd, const std::string& text) {
  const char* p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// The file to replace: a symbolic link is followed to the file it names, so
// that saving updates that file and the link stays a link. Empty when the
// link leads nowhere.
std::string Destination(const char* path) {
  struct stat st;
  if (lstat(path, &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char* real = realpath(path, nullptr);
  if (real == nullptr) return std::string();
  std::string target(real);
  std::free(real);
  return target;
}

// Creates the temporary file beside the destination: "<target>.tmp<pid>",
// or with a further ".<n>" when a file of that name is left over from an
// earlier process that had the same id. Returns its descriptor, -1 on failure
// (then `tmp` is empty: nothing of ours to remove).
int CreateTemporary(const std::string& target, std::string& tmp) {
  const std::string base = target + ".tmp" + std::to_string(static_cast<long>(getpid()));
  for (int n = 0; n < 100; ++n) {
    tmp = n == 0 ? base : base + "." + std::to_string(n);
    const int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) break;
  }
  tmp.clear();
  return -1;
}

// The folder that holds `target`.
std::string FolderOf(const std::string& target) {
  const std::string::size_type slash = target.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : target.substr(0, slash);
}

// Flushes `folder`, so that the rename is on disk too. Best effort: some file
// systems refuse to sync a folder. Allocates nothing: it runs after the
// rename, when the save has succeeded and nothing may fail any more.
void SyncFolder(const std::string& folder) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

// Writes beside the destination, syncs, and renames over it once complete,
// so that a failed write or a crash never leaves a truncated file where a
// good one stood. The new file keeps the owner, group and permission bits of
// the one it replaces (the owner only where the system lets us give it: as
// a user, a file of someone else's that we may write becomes ours, with its
// group kept when we belong to it). The folder must be writable: a file that
// is writable in a read-only folder is not written in place (an interrupted
// write would truncate it) and the save fails with 2, leaving the file as it
// was.
int WriteConfig(const char* path, std::string& tmp) {
  const std::string text = ConfigText();
  if (!ReadsBack(text)) return CONFIG_CANNOT_WRITE;
  const std::string target = Destination(path);
  if (target.empty()) return CONFIG_CANNOT_WRITE;
  struct stat old;
  const bool replacing = stat(target.c_str(), &old) == 0;
  if (replacing && !S_ISREG(old.st_mode)) return CONFIG_CANNOT_WRITE;

  const std::string folder = FolderOf(target);
  const int fd = CreateTemporary(target, tmp);
  if (fd < 0) return CONFIG_CANNOT_WRITE;
  bool ok = true;
  if (replacing) {
    // Owner first: changing it may clear the set-id bits, which fchmod restores.
    if (fchown(fd, old.st_uid, old.st_gid) != 0) (void)!fchown(fd, static_cast<uid_t>(-1), old.st_gid);
    if (fchmod(fd, old.st_mode & 07777) != 0) ok = false;
  }
  if (ok) ok = WriteAll(fd, text);
  if (ok && fsync(fd) != 0) ok = false;
  if (close(fd) != 0) ok = false;
  if (!ok || std::rename(tmp.c_str(), target.c_str()) != 0) return CONFIG_CANNOT_WRITE;
  tmp.clear();
  SyncFolder(folder);
  return CONFIG_SAVED;
}

}  // namespace

int Sauve_Config(const char* path) {
  if (path == nullptr) return CONFIG_NO_PATH;
  std::string tmp;
  int result = CONFIG_CANNOT_WRITE;
  try {
    result = WriteConfig(path, tmp);
  } catch (const std::bad_alloc&) {
    result = CONFIG_CANNOT_WRITE;
  }
  if (!tmp.empty()) std::remove(tmp.c_str());
  return result;
}
