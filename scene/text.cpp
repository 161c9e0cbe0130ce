// Text through FreeType and fontconfig: the font found once, glyphs drawn
// into a grey-level atlas as they are first needed, the atlas sent to the
// current GL context when it has new glyphs, strings drawn as quads.
#include "scene/text.h"

#include <GL/gl.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <unordered_map>

namespace {

// Pixel height passed to FT_Set_Pixel_Sizes. The atlas is 512 by 512 one-byte pixels.
constexpr int kPixelSize = 12;
constexpr int kAtlasSide = 512;

// A glyph that could not be loaded, is not 8-bit grey, is larger than 64 pixels, or does not fit
// stays out of the atlas. It still moves the pen by its advance, which is 0 if loading failed.
struct Glyph {
  bool inAtlas = false;
  int x = 0, y = 0, w = 0, h = 0;  // place in the atlas
  int left = 0, top = 0;           // bitmap offset from the pen, top above the baseline
  int advance = 0;
};

class Font {
 public:
  // A failed Load leaves face_ null, so ready() is false and every Get returns an empty glyph.
  Font() { Load(); }
  ~Font() {
    if (face_ != nullptr) FT_Done_Face(face_);
    if (library_ != nullptr) FT_Done_FreeType(library_);
  }
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  bool ready() const { return face_ != nullptr; }
  const std::string& file() const { return file_; }
  int ascent() const { return ascent_; }
  int descent() const { return descent_; }

  // Results are cached by code point, failures included, so each character is rendered by FreeType
  // at most once. The references stay valid, since unordered_map keeps elements in place across
  // rehashing.
  const Glyph& Get(unsigned long code) {
    auto it = glyphs_.find(code);
    if (it != glyphs_.end()) return it->second;
    Glyph& g = glyphs_[code];
    if (face_ == nullptr) return g;
    if (FT_Load_Char(face_, code, FT_LOAD_RENDER) != 0) return g;
    const FT_GlyphSlot slot = face_->glyph;
    const FT_Bitmap& b = slot->bitmap;
    // FreeType gives advances in 26.6 fixed point; shifting by 6 keeps whole pixels, so 480 (7.5
    // pixels) becomes 7.
    g.advance = static_cast<int>(slot->advance.x >> 6);
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.w = static_cast<int>(b.width);
    g.h = static_cast<int>(b.rows);
    if (b.pixel_mode != FT_PIXEL_MODE_GRAY || g.w <= 0 || g.h <= 0 || g.w > 64 || g.h > 64) {
      g.w = g.h = 0;
      return g;
    }
    // Shelves from the top of the atlas; a full atlas takes no more glyphs.
    if (shelfX_ + g.w + 1 > kAtlasSide) {
      shelfX_ = 0;
      shelfY_ += shelfH_ + 1;
      shelfH_ = 0;
    }
    if (shelfY_ + g.h + 1 > kAtlasSide) {
      g.w = g.h = 0;
      return g;
    }
    g.x = shelfX_;
    g.y = shelfY_;
    // Rows are copied one by one because the bitmap's pitch may differ from its width.
    for (int r = 0; r < g.h; ++r)
      std::memcpy(&atlas_[static_cast<size_t>(g.y + r) * kAtlasSide + g.x], b.buffer + r * b.pitch,
                  static_cast<size_t>(g.w));
    shelfX_ += g.w + 1;
    if (g.h > shelfH_) shelfH_ = g.h;
    g.inAtlas = true;
    // Marks the atlas as changed so the next Bind sends it again.
    ++version_;
    return g;
  }

  // Binds the atlas in the current context, sent again when it has changed
  // or the context is new.
  void Bind() {
    // A new texture name is made on the first bind or after NewContext. Setting sentVersion_ to -1
    // forces the upload.
    if (texture_ == 0 || textureEpoch_ != epoch_) {
      glGenTextures(1, &texture_);
      textureEpoch_ = epoch_;
      sentVersion_ = -1;
    }
    glBindTexture(GL_TEXTURE_2D, texture_);
    if (sentVersion_ != version_) {
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      // The whole atlas is sent as alpha, and GL_MODULATE in Draw multiplies it by each quad's
      // colour.
      glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA8, kAtlasSide, kAtlasSide, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                   atlas_.data());
      sentVersion_ = version_;
    }
  }

  // A new context: the old texture's name is not ours to use or delete.
  void NewContext() {
    // Only the epoch and name change; the atlas and glyph places stay, and Bind sends them into
    // the new context.
    ++epoch_;
    texture_ = 0;
  }

 private:
  void Load() {
    // The atlas is sized before any early return, so Get and Bind never see it empty.
    atlas_.assign(static_cast<size_t>(kAtlasSide) * kAtlasSide, 0);
    file_ = FindFontFile();
    if (file_.empty()) return;
    if (FT_Init_FreeType(&library_) != 0) {
      library_ = nullptr;
      return;
    }
    if (FT_New_Face(library_, file_.c_str(), 0, &face_) != 0) {
      face_ = nullptr;
      file_.clear();
      return;
    }
    if (FT_Set_Pixel_Sizes(face_, 0, kPixelSize) != 0) {
      FT_Done_Face(face_);
      face_ = nullptr;
      file_.clear();
      return;
    }
    // The metrics are 26.6 fixed point; adding 63 before the shift rounds up, so 717 becomes 12
    // pixels. The descender is negative, so it is negated.
    ascent_ = static_cast<int>((face_->size->metrics.ascender + 63) >> 6);
    descent_ = static_cast<int>((-face_->size->metrics.descender + 63) >> 6);
  }

  // The file of the font fontconfig matches to DejaVu Sans (any sans-serif
  // font where that one is missing), without keeping fontconfig's state.
  static std::string FindFontFile() {
    // Each fontconfig object is destroyed before returning. The path is copied into a string first
    // because it points into match. Any failure returns an empty string.
    std::string found;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) return found;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:style=Book"));
    if (pattern != nullptr) {
      FcConfigSubstitute(config, pattern, FcMatchPattern);
      FcDefaultSubstitute(pattern);
      FcResult result = FcResultNoMatch;
      FcPattern* match = FcFontMatch(config, pattern, &result);
      if (match != nullptr) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path != nullptr)
          found = reinterpret_cast<const char*>(path);
        FcPatternDestroy(match);
      }
      FcPatternDestroy(pattern);
    }
    FcConfigDestroy(config);
    return found;
  }

  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
  std::string file_;
  int ascent_ = 0, descent_ = 0;
  std::unordered_map<unsigned long, Glyph> glyphs_;
  std::vector<unsigned char> atlas_;
  int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
  long version_ = 0, sentVersion_ = -1;
  GLuint texture_ = 0;
  unsigned epoch_ = 1, textureEpoch_ = 0;
};

// The font is found and loaded on the first text call and then kept.
Font& TheFont() {
  static Font font;
  return font;
}

// The characters of a string: UTF-8 where it is valid, a lone byte as the
// Latin-1 character of its value.
template <class Fn>
void ForEachCharacter(const std::string& s, Fn fn) {
  // A lead byte must be in C2–DF, E0–EF or F0–F4, and its continuation bytes 10xxxxxx and inside
  // the string. Overlong forms, surrogates and values past 0x10FFFF are rejected. So C3 A9 gives
  // 0xE9, while a lone E9 before 'x' gives 0xE9 and then 'x'.
  const unsigned char* p = reinterpret_cast<const unsigned char*>(s.data());
  const size_t n = s.size();
  size_t i = 0;
  while (i < n) {
    const unsigned c = p[i];
    int more = 0;
    unsigned long code = c;
    if (c >= 0xC2 && c <= 0xDF) more = 1, code = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) more = 2, code = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) more = 3, code = c & 0x07;
    bool valid = more > 0 && i + more < n;
    for (int k = 1; valid && k <= more; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) valid = false;
      else code = (code << 6) | (p[i + k] & 0x3F);
    }
    if (valid && (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF) ||
                  (more == 2 && code < 0x800) || (more == 3 && code < 0x10000)))
      valid = false;
    if (!valid) {
      fn(static_cast<unsigned long>(c));
      ++i;
    } else {
      fn(code);
      i += more + 1;
    }
  }
}

}  // namespace

bool TextReady() { return TheFont().ready(); }
const std::string& TextFontFile() { return TheFont().file(); }
int TextAscent() { return TheFont().ascent(); }
int TextDescent() { return TheFont().descent(); }
int TextLineHeight() { return TextAscent() + TextDescent(); }

int TextWidth(const std::string& s) {
  Font& f = TheFont();
  if (!f.ready()) return 0;
  int w = 0;
  // Measuring calls Get, so it also puts glyphs into the atlas.
  ForEachCharacter(s, [&](unsigned long code) { w += f.Get(code).advance; });
  return w;
}

void TextContextReset() { TheFont().NewContext(); }

// The pen starts at x. Each quad's left is the pen plus the glyph's left offset, and its top is
// the baseline plus the glyph's top, counting up. Glyphs outside the atlas still advance the pen.
void TextBatch::Add(double x, double y, const std::string& s, const float rgb[3]) {
  Font& f = TheFont();
  if (!f.ready()) return;
  double pen = x;
  ForEachCharacter(s, [&](unsigned long code) {
    const Glyph& g = f.Get(code);
    if (g.inAtlas) {
      Quad q;
      q.x0 = static_cast<float>(pen + g.left);
      q.x1 = q.x0 + static_cast<float>(g.w);
      q.y1 = static_cast<float>(y + g.top);
      q.y0 = q.y1 - static_cast<float>(g.h);
      q.u0 = static_cast<float>(g.x) / kAtlasSide;
      q.u1 = static_cast<float>(g.x + g.w) / kAtlasSide;
      q.v0 = static_cast<float>(g.y) / kAtlasSide;  // the bitmap's top row
      q.v1 = static_cast<float>(g.y + g.h) / kAtlasSide;
      std::memcpy(q.rgb, rgb, sizeof q.rgb);
      quads_.push_back(q);
    }
    pen += g.advance;
  });
}

void TextBatch::Draw() {
  if (quads_.empty()) return;
  Font& f = TheFont();
  GLint unit = GL_TEXTURE0;
  glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
  glActiveTexture(GL_TEXTURE0);
  // The client pixel store is saved as well, because Bind changes the unpack alignment.
  glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT | GL_TEXTURE_BIT | GL_CURRENT_BIT | GL_PIXEL_MODE_BIT);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glEnable(GL_TEXTURE_2D);
  f.Bind();
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  glBegin(GL_QUADS);
  for (const Quad& q : quads_) {
    glColor4f(q.rgb[0], q.rgb[1], q.rgb[2], 1.0f);
    // The atlas rows run top-down while y runs up, so the bottom vertices take v1, the bitmap's
    // last row.
    glTexCoord2f(q.u0, q.v1);
    glVertex2f(q.x0, q.y0);
    glTexCoord2f(q.u1, q.v1);
    glVertex2f(q.x1, q.y0);
    glTexCoord2f(q.u1, q.v0);
    glVertex2f(q.x1, q.y1);
    glTexCoord2f(q.u0, q.v0);
    glVertex2f(q.x0, q.y1);
  }
  glEnd();
  glPopClientAttrib();
  glPopAttrib();
  glActiveTexture(static_cast<GLenum>(unit));
  // The quads are forgotten so the batch can be filled again.
  quads_.clear();
}
