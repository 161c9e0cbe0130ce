// Files shared by the test programs: writing and reading whole files, and the
// texts of small models (the three-node frame with its motion and modes,
// universal datasets).
#pragma once

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <locale>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace ovfiles {

inline void WriteFile(const std::filesystem::path& p, const std::string& content) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << content;
}

// The whole file; empty when it cannot be read.
inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline bool FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(path, ec);
}

// `text` with every line end a carriage return and a line feed.
inline std::string WithCrlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// The three-node frame: two edges and one triangular panel.
inline const char* FrameVol() {
  return "Frame with one panel\n"
         "3 nodes\n"
         "P1 0 0 0\n"
         "P2 1 0 0\n"
         "P3 0 1 0\n"
         "2\n"
         "E1 P1 P2 2\n"
         "E2 P2 P3 2\n"
         "1\n"
         "S1 3 P1 P2 P3 4\n";
}

// Its motion: two images, the second lifted by 0.1 along z.
inline const char* FrameVan() {
  return "0 0 0\n1 0 0\n0 1 0\n"
         "0 0 0.1\n1 0 0.1\n0 1 0.1\n";
}

// `modes` modes: mode m at 12.5 * m Hz, damping ratio 0.02 * m; P1 and P2 up
// 0.1, P3 up 0.2. Only mode `complexMode` (0: none) has an imaginary part:
// P1 up 0.3. FrameVmo() is "1 0 12.5 0.02" and the shape.
inline std::string FrameVmo(int modes = 1, int complexMode = 0) {
  std::ostringstream o;
  o.imbue(std::locale::classic());
  for (int m = 1; m <= modes; ++m) {
    o << m << " 0 " << 12.5 * m << " " << 0.02 * m << "\n";
    o << "0 0 0.1\n1 0 0.1\n0 1 0.2\n";
    o << (m == complexMode ? "0 0 0.3\n1 0 0\n0 1 0\n" : "0 0 0\n1 0 0\n0 1 0\n");
  }
  return o.str();
}

// Universal files (datasets as analysis tools write them).

// A node record of dataset 15: label, three coordinate systems, colour 11.
inline std::string UffNode(int label, double x, double y, double z) {
  char line[128];
  std::snprintf(line, sizeof line, "%10d%10d%10d%10d%13.5E%13.5E%13.5E\n", label, 0, 0, 11, x, y, z);
  return line;
}

inline std::string Dataset15(const std::string& nodeLines) { return "    -1\n    15\n" + nodeLines + "    -1\n"; }

// One trace line of `n` entries (n as written in record 1), colour 8.
inline std::string Dataset82(const std::string& n, const std::string& entries) {
  return "    -1\n    82\n         1 " + n + "         8\nTrace line\n" + entries + "\n    -1\n";
}

// A mode: records 6 and 8 as given, record 7 naming mode `mode`, then the
// node records.
inline std::string Dataset55(const std::string& record6, const std::string& record8,
                             const std::string& nodeRecords, int mode = 1) {
  return "    -1\n    55\nrecord 1\nrecord 2\nrecord 3\nrecord 4\nrecord 5\n" + record6 + "\n" +
         "         2         4         1         " + std::to_string(mode) + "\n" + record8 + "\n" + nodeRecords +
         "    -1\n";
}

// Five nodes labelled 1 to 5 along x.
inline std::string FiveNodes() {
  return Dataset15(UffNode(1, 0, 0, 0) + UffNode(2, 1, 0, 0) + UffNode(3, 2, 0, 0) + UffNode(4, 3, 0, 0) +
                   UffNode(5, 4, 0, 0));
}

// A real mode of the five nodes: node i moves by 0.1 * i along z.
inline std::string RealMode(const std::string& record8 = "1.25E+01 1.0 2.0E-02 0.0") {
  std::string records;
  for (int i = 1; i <= 5; ++i) records += std::to_string(i) + "\n0.0 0.0 " + std::to_string(0.1 * i) + "\n";
  return Dataset55("1 2 2 8 2 3", record8, records);
}

// Geometry of three nodes at (0,0,0), (1,0,0), (0,1,0) (dataset 15, colour
// 1) and the trace line 1 2 3 (dataset 82); without the nodes, 82 alone.
inline std::string UniversalGeometry(bool withNodes = true) {
  std::string s;
  if (withNodes)
    s += "    -1\n    15\n"
         "         1         0         0         1  0.0E+00  0.0E+00  0.0E+00\n"
         "         2         0         0         1  1.0E+00  0.0E+00  0.0E+00\n"
         "         3         0         0         1  0.0E+00  1.0E+00  0.0E+00\n"
         "    -1\n";
  s += "    -1\n    82\n"
       "         1         3         1\n"
       "trace line\n"
       "         1         2         3\n"
       "    -1\n";
  return s;
}

// Real modes of those three nodes, one per entry of `freqs` (Hz), damping
// ratio 0.02: node n moves 0.1 * n along z.
inline std::string UniversalModes(const std::vector<double>& freqs) {
  std::string s;
  for (size_t m = 0; m < freqs.size(); ++m) {
    std::ostringstream record8, records;
    record8.imbue(std::locale::classic());
    records.imbue(std::locale::classic());
    record8 << "  " << freqs[m] << "  1.0  0.02  0.0";
    for (int n = 1; n <= 3; ++n) records << "         " << n << "\n  0.0  0.0  " << 0.1 * n << "\n";
    s += Dataset55("         1         2         2         8         2         3", record8.str(), records.str(),
                   static_cast<int>(m) + 1);
  }
  return s;
}

}  // namespace ovfiles
