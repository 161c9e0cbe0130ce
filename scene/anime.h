// Animation state and the stepping of every model scene of the list.
#pragma once

class def_scene;

extern int _ANIME;
extern int _N_SKIP_IMAGE;

void start_anime();
void stop_anime();
void skip_image_plus();
void skip_image_moins();
void anime();
void image_suivante();
void image_precedente();

// --- Image counts of looping scenes -------------------------------------------
// A scene's pictures repeat every `period` images (an animation scene wraps to
// image 1 after its last image, a mode scene's motion is periodic), so a count
// of images can be brought back by whole periods without changing the picture.
// This is the one rule for every count that could otherwise grow without
// bound (a mode scene's image counter, the images of one step):
// a count up to `limit` stays as it is; a larger one is brought back by whole
// periods to the first count above `floor` that shows the same picture
// (floor + 1 ... floor + period). Without a period (period < 1) counts stay.
long long FoldImageCount(long long count, long long period, long long limit, long long floor);

// A mode scene's image counter grows while it plays. Past this it is brought
// back by whole periods to period + 1 ... 2 * period: the same shape, and still
// past the last image, so the end of the animation, which is met only at the
// last image exactly, is neither met nor missed because of the fold, and the
// progress shown (beyond 100 %) does not move.
constexpr int IMAGE_COUNTER_LIMIT = 1000000000;

// The counter that follows `counter` images into a play (the counter plus the
// images just shown), folded by the rule above; always an int.
int FoldImageCounter(long long counter, int period);

// Shows image `image` of a scene again and leaves its counter at `image`:
// LoadImage of a mode scene reduces the number by whole periods, which would
// move its counter back into the first period (used after Save animation has
// drawn other images).
void ReturnToImage(def_scene& s, int image, bool modal);
