// Reading model files: the regular-file check, the block-reading stream
// buffer with its read errors, and file identities.
#include "readers/file_reader.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <locale>

namespace {

FileReadFunction gRead = nullptr;
long long gReadErrors = 0;

ssize_t ReadAt(int fd, void* buffer, std::size_t size, off_t offset) {
  for (;;) {
    const ssize_t r = gRead != nullptr ? gRead(fd, buffer, size, offset) : pread(fd, buffer, size, offset);
    if (r < 0 && errno == EINTR) continue;
    return r;
  }
}

long long Nanoseconds(const struct timespec& t) {
  return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

FileIdentity IdentityOfStat(const struct stat& st) {
  FileIdentity id;
  id.dev = st.st_dev;
  id.ino = st.st_ino;
  id.size = st.st_size;
  id.mtimeNs = Nanoseconds(st.st_mtim);
  id.ctimeNs = Nanoseconds(st.st_ctim);
  return id;
}

int OpenRegular(const char* path, struct stat* out) {
  if (path == nullptr || path[0] == '\0') return -1;
  // Looked at before opening, so that a device is never opened at all; and
  // again once open, for a path that changed in between.
  struct stat st;
  if (stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return -1;
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    close(fd);
    return -1;
  }
  if (out != nullptr) *out = st;
  return fd;
}

}  // namespace

int OpenRegularFile(const char* path) { return OpenRegular(path, nullptr); }

bool IsReadableRegularFile(const char* path) {
  const int fd = OpenRegular(path, nullptr);
  if (fd < 0) return false;
  close(fd);
  return true;
}

void SetFileReadFunction(FileReadFunction f) { gRead = f; }

long long FileReadErrors() { return gReadErrors; }

FileIdentity IdentityOf(const char* path) {
  struct stat st;
  if (path == nullptr || stat(path, &st) != 0 || !S_ISREG(st.st_mode)) return FileIdentity();
  return IdentityOfStat(st);
}

FileBuf::FileBuf(std::size_t block) : blockSize_(block > 0 ? block : 1) {}

FileBuf::~FileBuf() {
  close();
  delete[] block_;
}

bool FileBuf::open(const char* path) {
  close();
  if (block_ == nullptr) block_ = new char[blockSize_];
  struct stat st;
  const int fd = OpenRegular(path, &st);
  if (fd < 0) return false;
  fd_ = fd;
  identity_ = IdentityOfStat(st);
  limit_ = static_cast<long long>(st.st_size);
  base_ = 0;
  error_ = false;
  setg(block_, block_, block_);
  return true;
}

void FileBuf::close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  base_ = 0;
  limit_ = 0;
  identity_ = FileIdentity();
  setg(block_, block_, block_);
}

FileBuf::int_type FileBuf::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (fd_ < 0 || error_ || block_ == nullptr) return traits_type::eof();
  const long long next = base_ + (egptr() - eback());
  if (next >= limit_) return traits_type::eof();
  long long want = limit_ - next;
  if (want > static_cast<long long>(blockSize_)) want = static_cast<long long>(blockSize_);
  const ssize_t r = ReadAt(fd_, block_, static_cast<std::size_t>(want), static_cast<off_t>(next));
  base_ = next;
  if (r <= 0) {
    if (r < 0) {
      error_ = true;
      ++gReadErrors;
    }
    // A file that shrank ends where its data ends.
    limit_ = next;
    setg(block_, block_, block_);
    return traits_type::eof();
  }
  setg(block_, block_, block_ + r);
  return traits_type::to_int_type(*gptr());
}

bool FileBuf::seek(long long offset) {
  if (fd_ < 0 || offset < 0 || offset > limit_) return false;
  const long long have = egptr() - eback();
  if (offset >= base_ && offset <= base_ + have) {
    setg(eback(), eback() + (offset - base_), egptr());
  } else {
    base_ = offset;
    setg(block_, block_, block_);
  }
  return true;
}

bool FileBuf::peek_before(long long offset, char* out, std::size_t n) {
  if (fd_ < 0 || offset < static_cast<long long>(n) || offset > limit_) return false;
  std::size_t got = 0;
  while (got < n) {
    const ssize_t r = ReadAt(fd_, out + got, n - got, static_cast<off_t>(offset - static_cast<long long>(n) + got));
    if (r <= 0) {
      if (r < 0) ++gReadErrors;
      return false;
    }
    got += static_cast<std::size_t>(r);
  }
  return true;
}

FileBuf::pos_type FileBuf::seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode) {
  long long target;
  if (dir == std::ios_base::beg) {
    target = off;
  } else if (dir == std::ios_base::cur) {
    target = tell() + off;
  } else {
    target = limit_ + off;
  }
  if (off == 0 && dir == std::ios_base::cur) return pos_type(tell());
  if (!seek(target)) return pos_type(off_type(-1));
  return pos_type(target);
}

FileBuf::pos_type FileBuf::seekpos(pos_type pos, std::ios_base::openmode which) {
  return seekoff(off_type(pos), std::ios_base::beg, which);
}

InFile::InFile(std::size_t block) : std::istream(nullptr), buf_(block) {
  rdbuf(&buf_);
  imbue(std::locale::classic());
}

InFile::InFile(const char* path, std::size_t block) : InFile(block) { open(path); }

void InFile::open(const char* path) {
  if (buf_.open(path)) {
    clear();
  } else {
    clear();
    setstate(std::ios::failbit);
  }
}

void InFile::close() {
  buf_.close();
}

bool InFile::seek(long long offset) {
  clear();
  if (!buf_.seek(offset)) {
    setstate(std::ios::failbit);
    return false;
  }
  return true;
}

void AdviseLargeArray(void* p, std::size_t bytes) {
#ifdef MADV_HUGEPAGE
  constexpr std::size_t kLarge = 2u << 20;
  if (p == nullptr || bytes < 2 * kLarge) return;
  const long page = sysconf(_SC_PAGESIZE);
  if (page <= 0) return;
  const std::uintptr_t first = (reinterpret_cast<std::uintptr_t>(p) + page - 1) / page * page;
  const std::uintptr_t last = (reinterpret_cast<std::uintptr_t>(p) + bytes) / page * page;
  if (last <= first) return;
  madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
#else
  (void)p;
  (void)bytes;
#endif
}
