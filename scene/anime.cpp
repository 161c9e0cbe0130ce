// Animation state and the stepping of every model scene of the scene list.
#include "scene/anime.h"

#include <climits>

#include "scene/render.h"
#include "scene/scene.h"

int _ANIME = 0;
int _N_SKIP_IMAGE = 0;

namespace {

// Up to this many images per step, every scene gets exactly that many Next
// calls. Beyond it (a skip count only a configuration file can give) the
// count is folded (FoldImageCount) into 1 ... nbrImages calls, which show the
// very image that the full count would show, without a step running for hours:
// an animation scene ends on the same image number; a mode scene's counter
// advances by fewer whole periods (and folds itself, see FoldImageCounter).
// A scene without images does nothing in Next, so one call stands for any
// number.
constexpr long long kLiteralStepLimit = 10000;

long long NextCallsPerStep(const def_scene& s, long long count) {
  const long long period = s.GetNbrImages();
  if (count > kLiteralStepLimit && period <= 0) return 1;
  return FoldImageCount(count, period, kLiteralStepLimit, 0);
}

template <typename F>
void ForEachModelScene(F f) {
  const int count = n_scene > SCENE_SLOTS ? SCENE_SLOTS : n_scene;
  for (int j = 1; j < count; ++j)
    if (SCENE[j] != nullptr) f(*SCENE[j]);
}

}  // namespace

void start_anime() { _ANIME = 1; }
void stop_anime() { _ANIME = 0; }

void skip_image_plus() {
  // No upper bound is wanted, but the count must not wrap to a negative value.
  _N_SKIP_IMAGE = (_N_SKIP_IMAGE > INT_MAX - 2) ? INT_MAX : _N_SKIP_IMAGE + 2;
}

void skip_image_moins() { _N_SKIP_IMAGE = (_N_SKIP_IMAGE < 2) ? 0 : _N_SKIP_IMAGE - 2; }

void anime() {
  if (_ANIME == 0) return;
  const long long count = static_cast<long long>(_N_SKIP_IMAGE) + 1;
  ForEachModelScene([count](def_scene& s) {
    const long long calls = NextCallsPerStep(s, count);
    for (long long k = 0; k < calls; ++k) s.Next();
  });
  GLRenderScene();
}

void image_suivante() {
  _ANIME = 0;
  ForEachModelScene([](def_scene& s) { s.Next(); });
  GLRenderScene();
}

void image_precedente() {
  _ANIME = 0;
  ForEachModelScene([](def_scene& s) {
    const int cur = s.GetCurImage();
    if (cur > 1) s.LoadImage(cur - 1);
  });
  GLRenderScene();
}

long long FoldImageCount(long long count, long long period, long long limit, long long floor) {
  if (count <= limit || period < 1 || count <= floor + period) return count;
  return floor + (count - floor - 1) % period + 1;
}

int FoldImageCounter(long long counter, int period) {
  // Folded above period (see IMAGE_COUNTER_LIMIT) while period + period fits
  // in an int; a longer period folds into 1 ... period.
  const long long floor = period <= INT_MAX / 2 ? period : 0;
  long long c = FoldImageCount(counter, period, IMAGE_COUNTER_LIMIT, floor);
  if (c > INT_MAX) c = INT_MAX;  // only without a period
  if (c < INT_MIN) c = INT_MIN;
  return static_cast<int>(c);
}

void ReturnToImage(def_scene& s, int image, bool modal) {
  s.LoadImage(image);
  // A mode scene shows the same shape for the unreduced number; its counter
  // keeps it, folded as if it had been played there.
  if (modal && s.GetNbrImages() > 0) s.curImage = FoldImageCounter(image, s.GetNbrImages());
}
