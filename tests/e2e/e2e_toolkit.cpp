// What the Athena and Motif programs draw differently, as the end-to-end
// tests need to know it, and the capture folders of each program.
#include "e2e_toolkit.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <map>

namespace e2e {

namespace {

const RGB kBlack{0, 0, 0};

int brightness(RGB p) { return p.r + p.g + p.b; }

int countAll(const Shot& sh, bool (*f)(RGB)) {
  return sh.countWhere(Rect{0, 0, sh.width(), sh.height()}, f);
}

// Pairs of black pixels side by side: solid strokes have many, stippled
// (greyed) text none.
int blackPairs(const Shot& sh) {
  int n = 0;
  for (int y = 0; y < sh.height(); ++y)
    for (int x = 0; x + 1 < sh.width(); ++x) n += sh.at(x, y) == kBlack && sh.at(x + 1, y) == kBlack;
  return n;
}

// The longest run of pixels passing f along row y.
Rect longestRun(const Shot& sh, int y, const std::function<bool(RGB)>& f) {
  Rect best{0, y, 0, 1}, run{0, y, 0, 1};
  for (int x = 0; x < sh.width(); ++x) {
    if (f(sh.at(x, y))) {
      if (run.w == 0) run.x = x;
      ++run.w;
      if (run.w > best.w) best = run;
    } else {
      run.w = 0;
    }
  }
  return best;
}

// Athena: a released toggle shows the face colour just inside its border;
// a set one is drawn in reverse.
bool athenaReleased(const Shot& t) { return t.width() > 2 && t.height() > 2 && t.at(2, 2) == kFace; }

// Athena's scrollbar thumb is the bluish stipple of the thumb resource.
Rect athenaThumb(const Shot& sh) {
  return longestRun(sh, sh.height() / 2, [](RGB p) { return p.b > p.r + 20; });
}

bool athenaGreyed(const Shot& e) {
  return e.countWhere(Rect{0, 0, e.width(), e.height()}, [](RGB p) { return p == kBlack; }) > 5 &&
         blackPairs(e) == 0;
}
bool athenaPlain(const Shot& e) { return blackPairs(e) > 5; }

// Motif: a button's shadow is light on its top-left and dark on its
// bottom-right while out (released) and the other way round while in. The
// first pixels that differ from the face, coming in from the left and the
// right along the middle row, are those shadows.
bool motifReleased(const Shot& t) {
  int y = t.height() / 2, l = -1, r = -1;
  for (int x = 0; x < t.width() && l < 0; ++x)
    if (t.at(x, y) != kFace) l = x;
  for (int x = t.width() - 1; x >= 0 && r < 0; --x)
    if (t.at(x, y) != kFace) r = x;
  if (l < 0 || r <= l) return false;
  return brightness(t.at(l, y)) > brightness(t.at(r, y));
}

// Motif's scale: a thumb in a trough of one colour, framed by a shadow. The
// trough is the commonest colour of the middle row but the face; the thumb
// (with its shadows and mark) the longest run of neither.
Rect motifThumb(const Shot& sh) {
  int y = sh.height() / 2;
  std::map<int, int> count;
  for (int x = 0; x < sh.width(); ++x) {
    RGB p = sh.at(x, y);
    if (p != kFace) ++count[(p.r << 16) | (p.g << 8) | p.b];
  }
  if (count.empty()) return Rect{0, y, 0, 1};
  int c = std::max_element(count.begin(), count.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  RGB trough{c >> 16, (c >> 8) & 255, c & 255};
  return longestRun(sh, y, [trough](RGB p) { return p != trough && p != kFace; });
}

// Motif draws insensitive text in shadow colours: shown, but never black.
bool motifGreyed(const Shot& e) {
  return countAll(e, [](RGB p) { return p == kBlack; }) == 0 &&
         countAll(e, [](RGB p) { return brightness(p) < brightness(kFace) - 60; }) > 5;
}
bool motifPlain(const Shot& e) { return countAll(e, [](RGB p) { return p == kBlack; }) > 10; }

}  // namespace

const Toolkit& athenaToolkit() {
  static const Toolkit tk{"athena", 3, athenaReleased, athenaThumb, true, athenaGreyed, athenaPlain, 1};
  return tk;
}

const Toolkit& motifToolkit() {
  static const Toolkit tk{"motif", 4, motifReleased, motifThumb, false, motifGreyed, motifPlain, 2};
  return tk;
}

Shot crop(const Shot& sh, const Rect& r) {
  Shot out(r.w, r.h);
  for (int y = 0; y < r.h; ++y)
    for (int x = 0; x < r.w; ++x)
      if (r.x + x >= 0 && r.y + y >= 0 && r.x + x < sh.width() && r.y + y < sh.height())
        out.set(x, y, sh.at(r.x + x, r.y + y));
  return out;
}

void printTail(const Session& s, int lines) {
  const auto& all = s.lines();
  size_t from = all.size() > (size_t)lines ? all.size() - (size_t)lines : 0;
  std::printf("--- the program's last %zu lines of standard error:\n", all.size() - from);
  for (size_t i = from; i < all.size(); ++i) std::printf("  %s\n", all[i].c_str());
}

std::string captureDir(const Program& p) {
  std::string d = Session::artefactDir() + "/" + p.name;
  mkdir(d.c_str(), 0755);
  return d;
}

int grabX(Session& s, const Toolkit& tk, const Rect& slider, int from) {
  if (tk.pressMovesThumb) return from;
  Rect t = tk.thumb(s.capture(slider));
  return t.w > 0 ? slider.x + t.x + t.w / 2 : from;
}

void dragSlider(Session& s, const Toolkit& tk, const Rect& slider, int from, int to) {
  s.drag(grabX(s, tk, slider, from), slider.cy(), to, slider.cy());
}

}  // namespace e2e
