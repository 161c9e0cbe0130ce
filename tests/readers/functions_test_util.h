// Helpers of the tests of measured functions: the fixtures of data/functions
// (a known modal model: the bracket's modes at ten test points), datasets 58
// and 58b written as tools write them, and the model's functions computed
// again from the modes the fixture gives.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdarg>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "readers/uff.h"
#include "readers/uff_functions.h"
#include "readers/ufffun.h"
#include "scratch.h"

namespace fntest {

using C = std::complex<double>;
constexpr double kTwoPi = 6.283185307179586476925286766559;

inline std::string Fixture(const std::string& name) { return std::string(FUNCTIONS_TEST_DATA) + "/" + name; }

inline std::string Put(const std::string& name, const std::string& content) {
  return ovfiles::TestScratch().write(name, content);
}

template <typename F>
std::string Captured(F f) {
  ::testing::internal::CaptureStdout();
  f();
  return ::testing::internal::GetCapturedStdout();
}

// --- Datasets 58 and 58b ------------------------------------------------------

// A function to write: its record 6 and 7 fields, its axes and values.
struct Fn {
  int type = 4;
  long number = 1;
  long responseNode = 1;
  int responseDir = 3;
  long referenceNode = 3;
  int referenceDir = 1;
  int ordinateType = 5;  // 2, 4, 5, 6
  bool even = true;
  double x0 = 0.0, dx = 1.0;
  int abscissaData = 18, ordinateData = 8, denominatorData = 13;
  std::vector<double> x;   // uneven abscissas
  std::vector<C> values;   // real functions keep the real parts
  std::string id1 = "Test function";
  // Record 7's count when not the values' (a header that lies).
  long declared = -1;

  bool Complex() const { return ordinateType == 5 || ordinateType == 6; }
  bool Double() const { return ordinateType == 4 || ordinateType == 6; }
  // The numbers stored, in file order.
  std::vector<double> Numbers() const {
    std::vector<double> n;
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (!even) n.push_back(x[i]);
      n.push_back(values[i].real());
      if (Complex()) n.push_back(values[i].imag());
    }
    return n;
  }
};

inline std::string Format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
inline std::string Format(const char* fmt, ...) {
  char buffer[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(buffer, sizeof buffer, fmt, args);
  va_end(args);
  return buffer;
}

inline std::string Axis(int dataType) {
  const int length = dataType == 8 || dataType == 11 || dataType == 12 ? 1 : 0;
  const int force = dataType == 13 ? 1 : 0;
  return Format("%10d%5d%5d%5d %-20s %-20s\n", dataType, length, force, 0, "NONE", "NONE");
}

inline std::string Record6(const Fn& f) {
  return Format("%5d%10ld%5d%10d %-10s%10ld%4d %-10s%10ld%4d\n", f.type, f.number, 1, 0, "NONE", f.responseNode,
                f.responseDir, "NONE", f.referenceNode, f.referenceDir);
}

inline std::string Record7(const Fn& f) {
  const long count = f.declared >= 0 ? f.declared : static_cast<long>(f.values.size());
  return Format("%10d%10ld%10d%13.5E%13.5E%13.5E\n", f.ordinateType, count, f.even ? 1 : 0, f.even ? f.x0 : 0.0,
                f.even ? f.dx : 0.0, 0.0);
}

// Records 1 to 11.
inline std::string Records(const Fn& f) {
  return f.id1 + "\nNONE\n01-Jan-24 00:00:00\nNONE\nNONE\n" + Record6(f) + Record7(f) + Axis(f.abscissaData) +
         Axis(f.ordinateData) + Axis(f.denominatorData) + Axis(0);
}

// Record 12 as the format of its case writes it.
inline std::string Values(const Fn& f) {
  const std::vector<double> n = f.Numbers();
  std::vector<const char*> fmts;
  std::size_t per;
  if (!f.Double()) {
    fmts.assign(6, "%13.5E"), per = 6;
  } else if (f.even) {
    fmts.assign(4, "%20.12E"), per = 4;
  } else if (!f.Complex()) {
    fmts = {"%13.5E", "%20.12E", "%13.5E", "%20.12E"}, per = 4;
  } else {
    fmts = {"%13.5E", "%20.12E", "%20.12E"}, per = 3;
  }
  std::string out;
  for (std::size_t i = 0; i < n.size(); i += per) {
    for (std::size_t k = i; k < n.size() && k < i + per; ++k) out += Format(fmts[k - i], n[k]);
    out += "\n";
  }
  return out;
}

inline const char* const kDelimiter = "    -1\n";

inline std::string Text58(const Fn& f) { return std::string(kDelimiter) + "    58\n" + Records(f) + Values(f) + kDelimiter; }

// The values of a function as bytes of the precision of its ordinate.
inline std::string Bytes(const Fn& f, bool little) {
  std::string out;
  for (double v : f.Numbers()) {
    unsigned char b[8];
    std::size_t size = f.Double() ? 8 : 4;
    std::uint64_t u = 0;
    if (f.Double()) {
      std::memcpy(&u, &v, 8);
    } else {
      const float fl = static_cast<float>(v);
      std::uint32_t w;
      std::memcpy(&w, &fl, 4);
      u = w;
    }
    for (std::size_t k = 0; k < size; ++k) b[little ? k : size - 1 - k] = static_cast<unsigned char>(u >> (8 * k));
    out.append(reinterpret_cast<const char*>(b), size);
  }
  return out;
}

// 58b: its number line with the byte order, 2 (IEEE 754), the 11 records
// and the byte count, the bytes, the closing "-1".
inline std::string Binary58(const Fn& f, bool little, long floatFormat = 2, long long bytes = -1,
                            const std::string& payload = std::string(), bool payloadGiven = false) {
  const std::string data = payloadGiven ? payload : Bytes(f, little);
  const long long count = bytes >= 0 ? bytes : static_cast<long long>(data.size());
  return std::string(kDelimiter) +
         Format("%6d%c%6d%6ld%12d%12lld%6d%6d%12d%12d\n", 58, 'b', little ? 1 : 2, floatFormat, 11, count, 0, 0, 0, 0) +
         Records(f) + data + kDelimiter;
}

// n values of a test curve: a damped resonance at 3.5 Hz on lines of 0.5 Hz.
inline std::vector<C> Curve(int n, double scale = 1.0) {
  std::vector<C> v;
  for (int i = 0; i < n; ++i) {
    const double f = 0.5 * i;
    v.push_back(scale * 1.0 / C(3.5 * 3.5 - f * f, 0.1 * f));
  }
  return v;
}

// --- The known modal model --------------------------------------------------

// The modes of bracket_test.unv (its datasets 55): each mode's frequency,
// damping and displacement of every node in global axes, with the
// displacement axes of the nodes.
struct KnownModel {
  struct Mode {
    double frequency, damping;
    std::vector<double> phi;  // 3 a node, global
  };
  std::vector<Mode> modes;
  std::vector<std::string> labels;
  std::vector<double> axes;  // 9 a node
  std::vector<double> positions;

  void Load() {
    int status = -1;
    const std::string path = Fixture("bracket_test.unv");
    ::testing::internal::CaptureStdout();
    def_uff s(path.c_str(), path.c_str(), status);
    for (int m = 1; status == 0; ++m) {
      if (m > 1 && s.LoadMode(m) != 0) break;
      Mode mode{s.frequency, s.damping, {}};
      for (int j = 0; j < 3 * s.nbrNodes; ++j) mode.phi.push_back(s.realPos[j] - s.refPos[j]);
      modes.push_back(mode);
    }
    ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0);
    for (int i = 0; i < s.nbrNodes; ++i) {
      labels.push_back(s.nodes[i].name);
      for (int k = 0; k < 9; ++k) axes.push_back(s.dispAxes ? s.dispAxes[9 * i + k] : (k % 4 == 0 ? 1.0 : 0.0));
      for (int k = 0; k < 3; ++k) positions.push_back(s.refPos[3 * i + k]);
    }
  }
  int NodeOf(const std::string& label) const {
    for (std::size_t i = 0; i < labels.size(); ++i)
      if (labels[i] == label) return static_cast<int>(i);
    return -1;
  }
  // Mode r along a node's direction d (±1..±3 of its displacement axes).
  double Component(std::size_t r, int node, int d) const {
    const int a = (d < 0 ? -d : d) - 1;
    double v = 0.0;
    for (int k = 0; k < 3; ++k) v += modes[r].phi[3 * node + k] * axes[9 * node + 3 * a + k];
    return d < 0 ? -v : v;
  }
  // H(f) between two degrees of freedom: the sum over the modes.
  C Frf(int node, int d, int refNode, int refD, double f) const {
    const double w = kTwoPi * f;
    C h;
    for (std::size_t r = 0; r < modes.size(); ++r) {
      const double wr = kTwoPi * modes[r].frequency, z = modes[r].damping;
      h += Component(r, node, d) * Component(r, refNode, refD) / C(wr * wr - w * w, 2 * z * wr * w);
    }
    return h;
  }
};

// MAC of a complex shape and a real one over the given nodes (3 values a node).
inline double Mac(const std::vector<C>& u, const std::vector<double>& phi, const std::vector<int>& nodes) {
  C num;
  double uu = 0.0, pp = 0.0;
  for (int n : nodes)
    for (int k = 0; k < 3; ++k) {
      const std::size_t j = 3 * static_cast<std::size_t>(n) + k;
      num += phi[j] * u[j];
      uu += std::norm(u[j]);
      pp += phi[j] * phi[j];
    }
  return std::norm(num) / (uu * pp);
}

// A scene of functions opened from two files, with what it printed.
struct Opened {
  def_ufffun* scene = nullptr;
  int status = -1;
  std::string out;
  Opened(const std::string& geometry, const std::string& functions) {
    out = Captured([&] { scene = new def_ufffun(geometry.c_str(), functions.c_str(), status); });
  }
  ~Opened() { delete scene; }
  Opened(const Opened&) = delete;
  Opened& operator=(const Opened&) = delete;
  def_ufffun* operator->() const { return scene; }
};

}  // namespace fntest
