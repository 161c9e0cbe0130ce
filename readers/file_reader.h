// Reading model files: regular files only, opened without blocking, read in
// large blocks up to the size they had when opened, read errors recorded
// (never thrown), positions that can be remembered and returned to.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <istream>
#include <streambuf>
#include <string>

// Opens `path` for reading when it names a regular file (or a symbolic link
// to one), without ever blocking: a folder, device, pipe or socket is
// refused at once, without being read. Returns the descriptor (close-on-exec,
// blocking reads) or -1.
int OpenRegularFile(const char* path);

// True when `path` could be opened by OpenRegularFile (it is opened and
// closed again).
bool IsReadableRegularFile(const char* path);

// The function every block is read with; tests put one in its place to make
// reads fail. nullptr puts pread back.
using FileReadFunction = ssize_t (*)(int fd, void* buffer, std::size_t size, off_t offset);
void SetFileReadFunction(FileReadFunction f);

// How many reads have failed since the program started: a reader compares
// the value before and after its work to learn whether a read failed.
long long FileReadErrors();

// What identifies the contents of a file without reading it.
struct FileIdentity {
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = -1;
  long long mtimeNs = 0;
  long long ctimeNs = 0;
  bool operator==(const FileIdentity& o) const {
    return dev == o.dev && ino == o.ino && size == o.size && mtimeNs == o.mtimeNs && ctimeNs == o.ctimeNs;
  }
  bool operator!=(const FileIdentity& o) const { return !(*this == o); }
  bool known() const { return size >= 0; }
};

// A stream buffer over one regular file, read in blocks of `block` bytes.
// The end of the file is the size it had when it was opened. A failed read
// ends the file there and is counted (FileReadErrors); the buffer then
// reports no further characters.
class FileBuf : public std::streambuf {
 public:
  explicit FileBuf(std::size_t block = 256 * 1024);
  ~FileBuf() override;
  FileBuf(const FileBuf&) = delete;
  FileBuf& operator=(const FileBuf&) = delete;

  // False when the path is not a regular file that can be opened. The block
  // is allocated here (std::bad_alloc leaves the buffer closed).
  bool open(const char* path);
  void close();
  bool is_open() const { return fd_ >= 0; }
  bool read_error() const { return error_; }
  const FileIdentity& identity() const { return identity_; }

  // Offset in the file of the next character to be read.
  long long tell() const { return base_ + (gptr() - eback()); }
  // Moves to `offset` (0 .. the size at opening); false when out of range.
  bool seek(long long offset);
  // Reads `n` bytes ending at `offset` into `out` without moving; false when
  // they cannot be read.
  bool peek_before(long long offset, char* out, std::size_t n);

  // The characters available without reading (from gptr to egptr); refill()
  // reads the next block when none are left and returns false at the end.
  const char* cur() const { return gptr(); }
  const char* end() const { return egptr(); }
  void advance_to(const char* p) { setg(eback(), const_cast<char*>(p), egptr()); }
  bool refill() { return underflow() != traits_type::eof(); }

 protected:
  int_type underflow() override;
  pos_type seekoff(off_type off, std::ios_base::seekdir dir, std::ios_base::openmode which) override;
  pos_type seekpos(pos_type pos, std::ios_base::openmode which) override;

 private:
  int fd_ = -1;
  char* block_ = nullptr;
  std::size_t blockSize_;
  long long base_ = 0;   // file offset of eback()
  long long limit_ = 0;  // size when opened
  bool error_ = false;
  FileIdentity identity_;
};

// An input stream over a FileBuf, read in the "C" locale.
class InFile : public std::istream {
 public:
  explicit InFile(std::size_t block = 256 * 1024);
  explicit InFile(const char* path, std::size_t block = 256 * 1024);
  explicit InFile(const std::string& path) : InFile(path.c_str()) {}
  // Sets failbit when the file cannot be opened; clears the state otherwise.
  void open(const char* path);
  void open(const std::string& path) { open(path.c_str()); }
  void close();
  bool is_open() const { return buf_.is_open(); }
  bool read_error() const { return buf_.read_error(); }
  FileBuf& file() { return buf_; }
  long long tell() const { return buf_.tell(); }
  // Clears the state and moves to `offset`.
  bool seek(long long offset);

 private:
  FileBuf buf_;
};

// Identity of the file at `path` (size -1 when it cannot be read).
FileIdentity IdentityOf(const char* path);

// Tells the system that the `bytes` bytes at `p`, an array about to be
// filled whole, may be backed by large pages: a model's arrays then cost a
// few page faults instead of one per 4 kB. Only a hint; nothing changes
// where it is not supported.
void AdviseLargeArray(void* p, std::size_t bytes);
