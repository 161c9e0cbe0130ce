// Pointer navigation: drags and the wheel steer the same camera globals as
// the command-bar buttons. Positions are canvas pixels, (0, 0) top left.
#pragma once

// Model units per pixel in the plane of the centre (the plane that drags
// and zooms keep under the pointer).
double pixel_size();

// Remembers the camera as it is when a button goes down at (x, y); the drags
// below are worked out from it, so dragging back to (x, y) gives it back.
void drag_begin(int x, int y);
// Turns the view about the centre: across the canvas's height is half a turn.
void drag_orbit(int x, int y);
// Moves eye and centre together so that the model follows the pointer.
void drag_pan(int x, int y);
// Zooms toward the point where the drag began: up zooms in, down zooms out.
void drag_zoom(int x, int y);

// Zooms by 1.1 per step (the buttons' step), in for steps > 0, keeping the
// point under (x, y) where it is.
void zoom_toward(int x, int y, int steps);
