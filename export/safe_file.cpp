// Writing beside the target, then renaming: see safe_file.h.
#include "export/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

std::string ErrnoText(int err) { return std::strerror(err); }

bool SafeFile::Open(const std::string& path, std::string& why) {
  Abort();
  writeErrno_ = 0;
  if (path.empty()) {
    why = "no file name";
    return false;
  }
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    why = ErrnoText(EISDIR);
    return false;
  }
  const size_t slash = path.find_last_of('/');
  const std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  if (base.empty()) {
    why = "no file name";
    return false;
  }
  // A hidden name in the same folder, so that the rename stays on one file system.
  std::string name = (dir == "/" ? "/" : dir + "/") + "." + base + ".XXXXXX";
  std::vector<char> buf(name.begin(), name.end());
  buf.push_back('\0');
  const int fd = mkstemp(buf.data());
  if (fd < 0) {
    why = ErrnoText(errno);
    return false;
  }
  // mkstemp makes the file private; the picture gets the usual permissions.
  const mode_t mask = umask(0);
  umask(mask);
  if (fchmod(fd, 0666 & ~mask) != 0) {
    // Keep going: a private file is still a written file.
  }
  file_ = fdopen(fd, "wb");
  if (file_ == nullptr) {
    why = ErrnoText(errno);
    close(fd);
    unlink(buf.data());
    return false;
  }
  temp_ = buf.data();
  target_ = path;
  return true;
}

void SafeFile::NoteWriteError() {
  if (writeErrno_ == 0) writeErrno_ = errno != 0 ? errno : EIO;
}

bool SafeFile::Commit(std::string& why) {
  if (file_ == nullptr) {
    why = "the file is not open";
    return false;
  }
  int err = writeErrno_;
  if (err == 0 && std::fflush(file_) != 0) err = errno;
  if (err == 0 && std::ferror(file_)) err = EIO;
  if (err == 0 && fsync(fileno(file_)) != 0 && errno != EINVAL && errno != EROFS) err = errno;
  const int closed = std::fclose(file_);
  file_ = nullptr;
  if (err == 0 && closed != 0) err = errno;
  if (err == 0 && rename(temp_.c_str(), target_.c_str()) != 0) err = errno;
  if (err != 0) {
    why = ErrnoText(err);
    unlink(temp_.c_str());
    temp_.clear();
    return false;
  }
  temp_.clear();
  return true;
}

void SafeFile::Abort() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  if (!temp_.empty()) {
    unlink(temp_.c_str());
    temp_.clear();
  }
}
