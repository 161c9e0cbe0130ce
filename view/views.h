// The views a frame draws (one, or four in the four-view layout), with the
// same viewports, eyes and matrices the drawing gives GL, worked out without
// GL: for placing labels and the legend, and for finding the node under the
// pointer.
#pragma once

struct ViewTransform {
  int viewport[4];        // x, y (from the bottom), width, height, as glViewport takes them
  double eye[3], centre[3], up[3];  // as gluLookAt takes them
  double modelView[16];   // column-major, as GL keeps them
  double projection[16];
};

// The views of the frame now, in the order the frame draws them (the user's
// view first); returns their count (1 or 4), 0 when the canvas has no size.
int FrameViews(ViewTransform views[4]);

// Window position of a model point in a view: x and y in pixels from the
// lower-left corner of the canvas (as GL counts them), and its depth along
// the line of sight from the eye. False when it does not project (behind the
// eye in perspective, or not a number).
bool ProjectToWindow(const ViewTransform& v, double x, double y, double z, double win[3]);

// Model units per pixel at a given depth in a view (for sizes on screen).
double UnitsPerPixel(const ViewTransform& v, double depth);

// The view whose viewport holds canvas pixel (x, y) (top-left origin), or -1.
int ViewAt(const ViewTransform* views, int count, int x, int y);
