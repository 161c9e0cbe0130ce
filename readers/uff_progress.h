// Progress lines of the universal-file readers: what they print on standard
// output as they read, gathered in large blocks.
#pragma once

#include <cstddef>
#include <cstring>

// Progress lines go to standard output in large blocks: a model of 100,000
// nodes prints as many lines, and flushing each one would cost more than the
// reading. The scene's public operations flush before they return. The
// operations a line of every node takes are written here, to be inlined.
class UffProgress {
 public:
  UffProgress& operator<<(const char* s) {
    Put(s, std::strlen(s));
    return *this;
  }
  UffProgress& operator<<(char c) {
    Put(&c, 1);
    return *this;
  }
  UffProgress& operator<<(long long v) {
    // Decimal digits without the formatting machinery.
    char text[24];
    char* end = text + sizeof text;
    char* q = end;
    unsigned long long u = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    do {
      *--q = static_cast<char>('0' + u % 10);
      u /= 10;
    } while (u != 0);
    if (v < 0) *--q = '-';
    Put(q, static_cast<std::size_t>(end - q));
    return *this;
  }
  UffProgress& operator<<(int v) { return *this << static_cast<long long>(v); }
  UffProgress& operator<<(long v) { return *this << static_cast<long long>(v); }
  // Like an output stream's default float format (six significant digits),
  // with the period as decimal separator whatever the C locale.
  UffProgress& operator<<(float v);
  // Writes what is gathered and flushes standard output.
  void Flush();

 private:
  void Put(const char* s, std::size_t n) {
    while (n > 0) {
      if (len_ == sizeof buffer_) WriteOut();
      const std::size_t room = sizeof buffer_ - len_;
      const std::size_t take = n < room ? n : room;
      std::memcpy(buffer_ + len_, s, take);
      len_ += take;
      s += take;
      n -= take;
    }
  }
  void WriteOut();
  char buffer_[1 << 16];
  std::size_t len_ = 0;
};

// The one progress output of the universal-file readers.
UffProgress& UffOut();
