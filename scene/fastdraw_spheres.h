// Nodes drawn as spheres in screen space: the picture of one sphere mesh,
// turned and lit as the view turns and lights it (the sphere table), drawn
// once for the view into a texture, and shown on one small square a node.
#pragma once

#include <GL/gl.h>

#include "scene/fastdraw_passes.h"

// Texels across the sphere table: an eighth of a pixel or finer for every
// sphere drawn from it (see fastdraw_detail.cpp).
constexpr int kSphereTableSize = 256;

// The table for this view, drawn again only when the view's turn or the
// light changed (a few views are kept: the four-view layout draws four).
// Binds it to its texture unit. Changes the framebuffer, viewport and depth
// and blending switches: the caller's GL state is to be saved around it.
// False when the context cannot draw one.
bool BindSphereTable(const PassView& v);
