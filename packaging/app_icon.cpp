// The application icon, drawn from the command-bar icons: PNG files at the
// hicolor sizes and an SVG, written at build time into a folder.
//
// The icon is a tile in the command bars' face colour holding four of the
// program's own icons in two rows: the coordinate marker and a node, a side
// and "next image", which say what the program shows (a structure in space)
// and does (moves it). At 16 pixels only the marker fits. The pictures are
// pixel art: every icon pixel becomes a square of whole screen pixels.
//
//   oscivista_app_icon OUTDIR     writes OUTDIR/<N>x<N>/oscivista.png for the
//                                 hicolor sizes and OUTDIR/oscivista.svg
#include <png.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "icons/icons.h"

namespace {

struct RGBA {
  unsigned char r = 0, g = 0, b = 0, a = 0;
};

// The command bars' face colour, shown where an icon is transparent.
const RGBA kFace{217, 217, 217, 255};
// The tile's outline.
const RGBA kEdge{128, 128, 128, 255};

const int kSizes[] = {16, 32, 48, 64, 128, 256};

// The picture in icon pixels.
struct Grid {
  int side = 0;
  std::vector<RGBA> px;  // side * side; alpha 0 where an icon is transparent
  RGBA at(int x, int y) const { return px[(size_t)y * side + x]; }
};

// One icon as it is, or four in two rows: each without its outer ring of
// pixels (blank in the icons chosen), a pixel from the edge and two apart.
Grid Compose(const std::vector<const vIcon*>& icons) {
  const bool four = icons.size() > 1;
  Grid g;
  g.side = four ? 32 : 16;
  g.px.assign((size_t)g.side * g.side, RGBA{});
  const int crop = four ? 1 : 0, cell = 16 - 2 * crop;
  for (size_t i = 0; i < icons.size(); ++i) {
    const int ox = crop + (int)(i % 2) * (cell + 2 * crop), oy = crop + (int)(i / 2) * (cell + 2 * crop);
    for (int y = 0; y < cell; ++y)
      for (int x = 0; x < cell; ++x) {
        unsigned char c[3];
        if (icons[i]->Pixel(x + crop, y + crop, c))
          g.px[(size_t)(oy + y) * g.side + ox + x] = RGBA{c[0], c[1], c[2], 255};
      }
  }
  return g;
}

// Inside a square of `size` pixels with rounded corners of `radius`.
bool InTile(int x, int y, int size, int radius) {
  auto corner = [&](int cx, int cy) {
    const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
    return dx * dx + dy * dy <= (double)radius * radius;
  };
  const int lo = radius, hi = size - radius;
  if (x < lo && y < lo) return corner(lo, lo);
  if (x >= hi && y < lo) return corner(hi, lo);
  if (x < lo && y >= hi) return corner(lo, hi);
  if (x >= hi && y >= hi) return corner(hi, hi);
  return true;
}

// The icon at `size` pixels: the tile, then the grid scaled by a whole
// factor and centred on it.
std::vector<RGBA> Render(const Grid& g, int size) {
  std::vector<RGBA> out((size_t)size * size, RGBA{});
  const int radius = size / 8, edge = size >= 48 ? size / 48 : 0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      if (!InTile(x, y, size, radius)) continue;
      const bool inner = edge == 0 || (InTile(x - edge, y - edge, size - 2 * edge, radius - edge) &&
                                       x >= edge && y >= edge && x < size - edge && y < size - edge);
      out[(size_t)y * size + x] = inner ? kFace : kEdge;
    }
  const int scale = size / g.side > 0 ? size / g.side : 1;
  const int offset = (size - g.side * scale) / 2;
  for (int y = 0; y < g.side * scale; ++y)
    for (int x = 0; x < g.side * scale; ++x) {
      const RGBA c = g.at(x / scale, y / scale);
      if (c.a && InTile(offset + x, offset + y, size, radius)) out[(size_t)(offset + y) * size + offset + x] = c;
    }
  return out;
}

bool WritePng(const std::string& path, const std::vector<RGBA>& px, int size) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    std::fprintf(stderr, "oscivista_app_icon: %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    std::fprintf(stderr, "oscivista_app_icon: %s: PNG error\n", path.c_str());
    return false;
  }
  png_init_io(png, f);
  png_set_IHDR(png, info, size, size, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < size; ++y)
    png_write_row(png, reinterpret_cast<png_const_bytep>(&px[(size_t)y * size]));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fclose(f) != 0) {
    std::fprintf(stderr, "oscivista_app_icon: %s: %s\n", path.c_str(), std::strerror(errno));
    return false;
  }
  return true;
}

std::string Hex(const RGBA& c) {
  char s[8];
  std::snprintf(s, sizeof s, "#%02x%02x%02x", c.r, c.g, c.b);
  return s;
}

// The same picture drawn with squares, one rectangle per run of equal
// pixels along a row, on the rounded tile: it scales to any size.
std::string Svg(const Grid& g) {
  const int n = g.side;
  auto num = [](double v) {
    char t[32];
    std::snprintf(t, sizeof t, "%g", v);
    return std::string(t);
  };
  std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 " +
                  num(n) + " " + num(n) + "\">\n  <title>Oscivista</title>\n";
  s += "  <rect x=\"0.25\" y=\"0.25\" width=\"" + num(n - 0.5) + "\" height=\"" + num(n - 0.5) + "\" rx=\"" +
       num(n / 8.0) + "\" fill=\"" + Hex(kFace) + "\" stroke=\"" + Hex(kEdge) + "\" stroke-width=\"0.5\"/>\n";
  s += "  <g shape-rendering=\"crispEdges\">\n";
  auto same = [](const RGBA& a, const RGBA& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; };
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n;) {
      const RGBA c = g.at(x, y);
      int end = x + 1;
      while (end < n && same(g.at(end, y), c)) ++end;
      if (c.a)
        s += "    <rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(end - x) +
             "\" height=\"1\" fill=\"" + Hex(c) + "\"/>\n";
      x = end;
    }
  s += "  </g>\n</svg>\n";
  return s;
}

bool MakeDir(const std::string& path) {
  if (mkdir(path.c_str(), 0755) == 0 || errno == EEXIST) return true;
  std::fprintf(stderr, "oscivista_app_icon: %s: %s\n", path.c_str(), std::strerror(errno));
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: oscivista_app_icon OUTDIR\n");
    return 2;
  }
  const std::string out = argv[1];
  if (!MakeDir(out)) return 1;
  const Grid four = Compose({&repicon, &nodeicon, &sideicon, &suivicon});
  const Grid one = Compose({&repicon});
  for (int size : kSizes) {
    const std::string dir = out + "/" + std::to_string(size) + "x" + std::to_string(size);
    if (!MakeDir(dir) || !WritePng(dir + "/oscivista.png", Render(size < 32 ? one : four, size), size)) return 1;
  }
  FILE* f = std::fopen((out + "/oscivista.svg").c_str(), "w");
  const std::string svg = Svg(four);
  if (!f || std::fputs(svg.c_str(), f) < 0 || std::fclose(f) != 0) {
    std::fprintf(stderr, "oscivista_app_icon: %s/oscivista.svg: cannot write\n", out.c_str());
    return 1;
  }
  return 0;
}
