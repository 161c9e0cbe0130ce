// Xt backends: what both do alike with a command window (create, show, title,
// destroy) and with the change of a control's value, sensitivity or text;
// each backend's record builds and releases the widgets of its toolkit.
#include <X11/Intrinsic.h>

#include "xt_record.h"

vxt::WindowBase::~WindowBase() {
  for (MenuTitle* m : menus) delete m;
}

using namespace vxt;

void vplat::WindowCreate(vWindow* w) { record(w); }

void vplat::WindowShow(vWindow* w, bool show) {
  WindowBase* pw = record(w);
  if (show) {
    if (!pw->built) {
      pw->build();
      return;
    }
    XtMapWidget(pw->shell);
  } else if (pw->built) {
    XtUnmapWidget(pw->shell);
  }
}

void vplat::WindowSetTitle(vWindow* w, const char* title) {
  WindowBase* pw = record(w);
  // A title the user chose (-title, a resource) stays.
  if (!pw->shell || app().userTitle) return;
  Arg a[2];
  XtSetArg(a[0], XtNtitle, title);
  XtSetArg(a[1], XtNiconName, title);
  XtSetValues(pw->shell, a, 2);
}

void vplat::WindowDestroy(vWindow* w) {
  if (!vFramework::plat(w)) return;
  WindowBase* pw = record(w);
  for (vPlatPane* p : pw->glPanes) destroyGL(p);
  pw->release();
  if (pw->shell) {
    if (pw->shell == app().appShell) {
      // The application shell stays: it is the toolkit's root for other shells.
      XtUnmapWidget(pw->shell);
      if (pw->top) XtDestroyWidget(pw->top);
    } else {
      XtDestroyWidget(pw->shell);
    }
  }
  delete pw;  // with its controls and the pictures they own
  vFramework::plat(w) = nullptr;
  // The server has done it all when this returns (a test counting the
  // program's X resources may look now).
  XSync(app().dpy, False);
}

void vplat::ControlShowValue(vBaseWindow* owner, int id, int value) { record(owner)->showChangedValue(id, value); }

void vplat::ControlShowSensitive(vBaseWindow* owner, int id, int on) { record(owner)->showChangedSensitive(id, on); }

void vplat::ControlShowString(vBaseWindow* owner, int id, const char* text) {
  record(owner)->showChangedString(id, text);
}
