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
// calls are reduced to the same position within the scene's period: an
// animation scene wraps to image 1 after its last image and a mode scene
// repeats its shape every nbrImages images, so ((count - 1) mod nbrImages) + 1
// calls show the very image that count calls would show, without a step
// running for hours or a mode scene's phase counter running past INT_MAX.
// An animation scene ends on the same image number; a mode scene's phase
// counter advances by fewer whole periods. A scene without images does
// nothing in Next, so one call stands for any number.
constexpr long long kLiteralStepLimit = 10000;

long long NextCallsPerStep(const def_scene& s, long long count) {
  if (count <= kLiteralStepLimit) return count;
  const long long period = s.GetNbrImages();
  if (period <= 0) return 1;
  return (count - 1) % period + 1;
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
