// Text in the GL picture (node labels, the legend's values): glyphs drawn by
// FreeType from the sans-serif font fontconfig chooses (DejaVu Sans where it
// is installed), kept in one texture per GL context and drawn as textured
// quads. The same code draws into the window and into offscreen pictures.
#pragma once

#include <string>
#include <vector>

// Whether a font could be loaded (at the first call); without one, text
// measures 0 and draws nothing.
bool TextReady();
// The font file in use, empty without one.
const std::string& TextFontFile();

// Pixel sizes of the text: the line height, and how far it rises above and
// falls below its baseline.
int TextLineHeight();
int TextAscent();
int TextDescent();
// Width in pixels of a string (UTF-8; a byte that starts no valid sequence
// is taken as the Latin-1 character of that value).
int TextWidth(const std::string& s);

// Strings to draw together: positions are pixels of the current viewport,
// x from its left and the baseline y from its bottom.
class TextBatch {
 public:
  void Add(double x, double y, const std::string& s, const float rgb[3]);
  // Draws every string added, with blending and without depth test or
  // lighting, and forgets them. The caller's GL state is kept.
  void Draw();
  bool empty() const { return quads_.empty(); }

 private:
  struct Quad {
    float x0, y0, x1, y1;  // pixels
    float u0, v0, u1, v1;  // in the glyph texture
    float rgb[3];
  };
  std::vector<Quad> quads_;
};

// Called when a GL context is set up (GLSetupRC): the glyph texture is made
// again in it.
void TextContextReset();
