// Colour maps: viridis from its table, cool to warm built in Msh space, a
// constant-lightness circle in CIELAB, and the rainbow.
#include "scene/colour_maps.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Viridis at 65 evenly spaced points, read between them linearly (within
// half a level of 8 bits of the full table everywhere).
constexpr int kViridisPoints = 65;
const float kViridis[kViridisPoints][3] = {
    {0.2670f, 0.0049f, 0.3294f}, {0.2726f, 0.0255f, 0.3530f}, {0.2770f, 0.0502f, 0.3755f},
    {0.2802f, 0.0732f, 0.3969f}, {0.2823f, 0.0946f, 0.4170f}, {0.2832f, 0.1153f, 0.4358f},
    {0.2829f, 0.1354f, 0.4530f}, {0.2815f, 0.1553f, 0.4688f}, {0.2789f, 0.1749f, 0.4830f},
    {0.2753f, 0.1942f, 0.4956f}, {0.2708f, 0.2133f, 0.5066f}, {0.2654f, 0.2321f, 0.5162f},
    {0.2593f, 0.2507f, 0.5244f}, {0.2525f, 0.2689f, 0.5313f}, {0.2454f, 0.2867f, 0.5370f},
    {0.2379f, 0.3042f, 0.5417f}, {0.2302f, 0.3213f, 0.5455f}, {0.2225f, 0.3381f, 0.5486f},
    {0.2148f, 0.3545f, 0.5510f}, {0.2073f, 0.3706f, 0.5530f}, {0.2000f, 0.3864f, 0.5545f},
    {0.1929f, 0.4019f, 0.5557f}, {0.1861f, 0.4173f, 0.5567f}, {0.1796f, 0.4324f, 0.5574f},
    {0.1733f, 0.4474f, 0.5579f}, {0.1672f, 0.4623f, 0.5581f}, {0.1613f, 0.4770f, 0.5581f},
    {0.1554f, 0.4918f, 0.5579f}, {0.1497f, 0.5064f, 0.5573f}, {0.1440f, 0.5211f, 0.5564f},
    {0.1384f, 0.5358f, 0.5551f}, {0.1331f, 0.5504f, 0.5533f}, {0.1281f, 0.5651f, 0.5509f},
    {0.1239f, 0.5798f, 0.5479f}, {0.1209f, 0.5945f, 0.5442f}, {0.1195f, 0.6091f, 0.5397f},
    {0.1203f, 0.6238f, 0.5343f}, {0.1240f, 0.6383f, 0.5280f}, {0.1310f, 0.6529f, 0.5208f},
    {0.1414f, 0.6673f, 0.5126f}, {0.1554f, 0.6815f, 0.5032f}, {0.1727f, 0.6956f, 0.4928f},
    {0.1930f, 0.7096f, 0.4812f}, {0.2160f, 0.7232f, 0.4685f}, {0.2415f, 0.7366f, 0.4545f},
    {0.2691f, 0.7497f, 0.4394f}, {0.2986f, 0.7624f, 0.4230f}, {0.3299f, 0.7748f, 0.4054f},
    {0.3629f, 0.7867f, 0.3866f}, {0.3972f, 0.7981f, 0.3665f}, {0.4330f, 0.8091f, 0.3453f},
    {0.4700f, 0.8194f, 0.3228f}, {0.5081f, 0.8292f, 0.2992f}, {0.5472f, 0.8384f, 0.2745f},
    {0.5873f, 0.8470f, 0.2489f}, {0.6280f, 0.8549f, 0.2224f}, {0.6694f, 0.8622f, 0.1954f},
    {0.7110f, 0.8689f, 0.1685f}, {0.7529f, 0.8751f, 0.1427f}, {0.7946f, 0.8808f, 0.1196f},
    {0.8359f, 0.8861f, 0.1025f}, {0.8766f, 0.8912f, 0.0953f}, {0.9166f, 0.8961f, 0.1008f},
    {0.9554f, 0.9011f, 0.1182f}, {0.9932f, 0.9062f, 0.1439f},
};

double Clamp01(double t) {
  if (!(t > 0.0)) return 0.0;  // NaN too
  return t < 1.0 ? t : 1.0;
}

// A table of `points` colours evenly spaced over 0..1, read linearly.
void FromTable(const float (*table)[3], int points, double t, float rgb[3]) {
  const double x = Clamp01(t) * (points - 1);
  int i = static_cast<int>(x);
  if (i > points - 2) i = points - 2;
  const double f = x - i;
  for (int c = 0; c < 3; ++c) rgb[c] = static_cast<float>(table[i][c] * (1.0 - f) + table[i + 1][c] * f);
}

// ------------------------------------------------------------ CIELAB, Msh
// sRGB (0..1) <-> CIE XYZ (D65) <-> CIELAB, and Msh: the polar form of
// CIELAB that diverging maps are interpolated in (M the distance from black,
// s the angle from the grey axis, h the hue).

struct Lab {
  double L, a, b;
};

constexpr double kWhite[3] = {0.95047, 1.0, 1.08883};  // D65

double ToLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }
double FromLinear(double c) { return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055; }
double LabF(double t) { return t > 216.0 / 24389.0 ? std::cbrt(t) : (24389.0 / 27.0 * t + 16.0) / 116.0; }
double LabFInverse(double f) { return f * f * f > 216.0 / 24389.0 ? f * f * f : (116.0 * f - 16.0) * 27.0 / 24389.0; }

Lab FromRgb(const double rgb[3]) {
  const double r = ToLinear(rgb[0]), g = ToLinear(rgb[1]), b = ToLinear(rgb[2]);
  const double x = 0.4124564 * r + 0.3575761 * g + 0.1804375 * b;
  const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
  const double z = 0.0193339 * r + 0.1191920 * g + 0.9503041 * b;
  const double fx = LabF(x / kWhite[0]), fy = LabF(y / kWhite[1]), fz = LabF(z / kWhite[2]);
  return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

void ToRgb(const Lab& c, float rgb[3]) {
  const double fy = (c.L + 16.0) / 116.0, fx = fy + c.a / 500.0, fz = fy - c.b / 200.0;
  const double x = kWhite[0] * LabFInverse(fx), y = kWhite[1] * LabFInverse(fy), z = kWhite[2] * LabFInverse(fz);
  const double lin[3] = {3.2404542 * x - 1.5371385 * y - 0.4985314 * z,
                         -0.9692660 * x + 1.8760108 * y + 0.0415560 * z,
                         0.0556434 * x - 0.2040259 * y + 1.0572252 * z};
  for (int k = 0; k < 3; ++k) rgb[k] = static_cast<float>(Clamp01(FromLinear(Clamp01(lin[k]))));
}

struct Msh {
  double M, s, h;
};

Msh ToMsh(const Lab& c) {
  const double M = std::sqrt(c.L * c.L + c.a * c.a + c.b * c.b);
  return {M, M > 0.0 ? std::acos(c.L / M) : 0.0, std::atan2(c.b, c.a)};
}

Lab FromMsh(const Msh& m) {
  return {m.M * std::cos(m.s), m.M * std::sin(m.s) * std::cos(m.h), m.M * std::sin(m.s) * std::sin(m.h)};
}

// The hue an unsaturated colour of magnitude M takes towards a saturated
// one, so that the hue turns as it leaves the grey axis.
double AdjustHue(const Msh& saturated, double M) {
  if (saturated.M >= M) return saturated.h;
  const double spin = saturated.s * std::sqrt(M * M - saturated.M * saturated.M) / (saturated.M * std::sin(saturated.s));
  return saturated.h > -kPi / 3.0 ? saturated.h + spin : saturated.h - spin;
}

// From c1 (t = 0) to c2 (t = 1) through an unsaturated middle when both
// ends are saturated and of distant hues.
Lab Diverge(Msh a, Msh b, double t) {
  if (a.s > 0.05 && b.s > 0.05 && std::fabs(a.h - b.h) > kPi / 3.0) {
    const double middle = std::fmax(std::fmax(a.M, b.M), 88.0);
    if (t < 0.5) {
      b = {middle, 0.0, 0.0};
      t = 2.0 * t;
    } else {
      a = {middle, 0.0, 0.0};
      t = 2.0 * t - 1.0;
    }
  }
  if (a.s < 0.05 && b.s > 0.05) a.h = AdjustHue(b, a.M);
  else if (b.s < 0.05 && a.s > 0.05) b.h = AdjustHue(a, b.M);
  return FromMsh({(1.0 - t) * a.M + t * b.M, (1.0 - t) * a.s + t * b.s, (1.0 - t) * a.h + t * b.h});
}

constexpr int kBuiltPoints = 129;

struct BuiltMaps {
  float diverging[kBuiltPoints][3];
  float cyclic[kBuiltPoints][3];
  BuiltMaps() {
    const double cool[3] = {59.0 / 255.0, 76.0 / 255.0, 192.0 / 255.0};
    const double warm[3] = {180.0 / 255.0, 4.0 / 255.0, 38.0 / 255.0};
    const Msh a = ToMsh(FromRgb(cool)), b = ToMsh(FromRgb(warm));
    for (int i = 0; i < kBuiltPoints; ++i) {
      const double t = static_cast<double>(i) / (kBuiltPoints - 1);
      ToRgb(Diverge(a, b, t), diverging[i]);
      // Lightness 62 and chroma 34 stay inside sRGB all the way round;
      // 0 degrees of phase (the middle) is blue-green, +-180 orange.
      const double h = 2.0 * kPi * t + kPi / 6.0;
      ToRgb({62.0, 34.0 * std::cos(h), 34.0 * std::sin(h)}, cyclic[i]);
    }
  }
};

const BuiltMaps& Built() {
  static const BuiltMaps maps;
  return maps;
}

// Hue (0 red to 1 red again) at full saturation and value.
void Hue(double h, float rgb[3]) {
  h = h - std::floor(h);
  const double x = 6.0 * h;
  const int sector = static_cast<int>(x) % 6;
  const float f = static_cast<float>(x - std::floor(x));
  const float up = f, down = 1.0f - f;
  const float table[6][3] = {{1, up, 0}, {down, 1, 0}, {0, 1, up}, {0, down, 1}, {up, 0, 1}, {1, 0, down}};
  for (int c = 0; c < 3; ++c) rgb[c] = table[sector][c];
}

}  // namespace

void MapColour(int kind, ColourMapShape shape, double t, float rgb[3]) {
  t = Clamp01(t);
  if (kind == MAP_RAINBOW) {
    // Blue (two thirds of the hue circle) to red; phases all the way round.
    Hue(shape == MAP_CYCLIC ? t : (1.0 - t) * (2.0 / 3.0), rgb);
    return;
  }
  switch (shape) {
    case MAP_SEQUENTIAL: FromTable(kViridis, kViridisPoints, t, rgb); return;
    case MAP_DIVERGING: FromTable(Built().diverging, kBuiltPoints, t, rgb); return;
    case MAP_CYCLIC: FromTable(Built().cyclic, kBuiltPoints, t, rgb); return;
  }
  FromTable(kViridis, kViridisPoints, t, rgb);
}
