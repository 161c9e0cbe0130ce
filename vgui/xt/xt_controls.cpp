// Xt backends: control records and the X resources they own, icon pictures,
// spinner lists, the layout report of menus.
#include "xt_controls.h"

#include <X11/Xutil.h>

#include <cstdio>
#include <cstdlib>
#include <map>

#include "common/vcontrolstore.h"
#include "xt_record.h"
#include "xt_shared.h"

// Frees only the four pixmaps the record owns; the widgets are left alone. With no display open,
// nothing is freed.
vxt::ControlBase::~ControlBase() {
  Display* dpy = app().dpy;
  if (!dpy) return;
  for (Pixmap p : {face, pressedFace, upArrow, downArrow})
    if (p != None) XFreePixmap(dpy, p);
}

// The record keeps the row pointer itself in cmd, and spinList reads its items later, so the row
// must stay valid while the record is used. A null title or tip becomes an empty string.
void vxt::ControlBase::takeRow(vBaseWindow* window, const CommandObject* row) {
  owner = window;
  cmd = row;
  id = row->id;
  kind = row->kind;
  sensitive = row->sensitive;
  text = row->title ? row->title : "";
  tip = row->tip ? row->tip : "";
}

// The lookup goes by the control's id with the Command role in the owner's store. A record with no
// owner reads as 0, as does an id the store lacks.
int vxt::storedValue(const ControlBase* c) {
  if (!c->owner) return 0;
  const vControl* v = vFramework::controls(c->owner).findRole(c->id, vControl::Command);
  return v ? v->value : 0;
}

bool vxt::keepText(ControlBase* c, const char* text) {
  c->text = text ? text : "";
  // The text is kept even when nothing shows it. True needs a widget and no face pixmap, and the
  // kind must be neither slider nor spinner.
  return c->w && c->face == None && c->kind != KIND_SLIDER && c->kind != KIND_SPINNER;
}

void vxt::showSensitive(ControlBase* c, int on) {
  // The flag is recorded even before the box exists, so it can be applied later.
  c->sensitive = on;
  if (c->box) XtSetSensitive(c->box, on ? True : False);
}

// Builds a client-side image at the default screen's depth and sets it pixel by pixel. Pixels for
// which icon->Pixel returns false take bg. The image is then copied into a new pixmap.
Pixmap vxt::iconPixmap(Widget w, const vIcon* icon, Pixel bg) {
  Display* dpy = XtDisplay(w);
  int scr = DefaultScreen(dpy);
  int depth = DefaultDepth(dpy, scr);
  Pixmap pm = XCreatePixmap(dpy, RootWindow(dpy, scr), (unsigned)icon->width, (unsigned)icon->height,
                            (unsigned)depth);
  XImage* img = XCreateImage(dpy, DefaultVisual(dpy, scr), (unsigned)depth, ZPixmap, 0, nullptr,
                             (unsigned)icon->width, (unsigned)icon->height, 32, 0);
  // The buffer is zeroed and sized bytes_per_line by height; XDestroyImage frees it with the
  // image.
  img->data = (char*)std::calloc((size_t)img->bytes_per_line, (size_t)icon->height);
  // Colours of the default colormap by their RGB, allocated once.
  static std::map<unsigned, Pixel> cache;
  for (int y = 0; y < icon->height; ++y)
    for (int x = 0; x < icon->width; ++x) {
      unsigned char rgb[3];
      Pixel p = bg;
      if (icon->Pixel(x, y, rgb)) {
        // Packs the three bytes into 24 bits, for example (0x12, 0x34, 0x56) gives key 0x123456
        // and the name "#123456".
        unsigned key = (unsigned)(rgb[0] << 16) | (unsigned)(rgb[1] << 8) | rgb[2];
        auto it = cache.find(key);
        if (it == cache.end()) {
          char hex[16];
          std::snprintf(hex, sizeof hex, "#%02x%02x%02x", rgb[0], rgb[1], rgb[2]);
          it = cache.emplace(key, colour(hex, BlackPixel(dpy, scr))).first;
        }
        p = it->second;
      }
      XPutPixel(img, x, y, p);
    }
  GC gc = XCreateGC(dpy, pm, 0, nullptr);
  XPutImage(dpy, pm, gc, img, 0, 0, 0, 0, (unsigned)icon->width, (unsigned)icon->height);
  XFreeGC(dpy, gc);
  XDestroyImage(img);
  return pm;
}

const char** vxt::spinList(const ControlBase* c) {
  // The items are cast to a string list whatever the row's kind, so this is meaningful only for a
  // spinner's row.
  return c->cmd ? static_cast<const char**>(c->cmd->items) : nullptr;
}

int vxt::listCount(const char* const* list) {
  // A null list counts as 0.
  int n = 0;
  while (list && list[n]) ++n;
  return n;
}

Widget vxt::makeWidget(const char* name, WidgetClass cls, Widget parent, ArgList a, Cardinal n, bool managed) {
  return managed ? XtCreateManagedWidget(name, cls, parent, a, n) : XtCreateWidget(name, cls, parent, a, n);
}

void vxt::reportMenuTitles(const std::vector<MenuTitle*>& menus) {
  for (const MenuTitle* t : menus) {
    char what[64];
    // Each title is reported as "menu <id>", with its button widget and label.
    std::snprintf(what, sizeof what, "menu %d", t->id);
    reportRect(what, t->button, t->label.c_str());
  }
}

void vxt::reportMenuPane(const MenuTitle& title) {
  reportRect("popup", title.menu, title.label.c_str());
  for (const auto& e : title.entries) {
    // Separators have no report line.
    if (e.separator) continue;
    char what[64];
    std::snprintf(what, sizeof what, "entry %d", e.id);
    reportRect(what, e.w, e.label.c_str());
  }
  // Written after every entry, so this line marks the end of the pane's report.
  reportLine("ready menu");
}
