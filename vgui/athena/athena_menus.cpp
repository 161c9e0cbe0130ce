// Athena backend: the menu bar, its pull-down menus, their mnemonics (the
// underlined letter, Alt+letter to open, the letter to choose) and separators.
#include <X11/IntrinsicP.h>
#include <X11/keysym.h>
#include <X11/Xaw/MenuButtoP.h>
#include <X11/Xaw/MenuButton.h>
#include <X11/Xaw/Box.h>
#include <X11/Xaw/Paned.h>
#include <X11/Xaw/SimpleMenu.h>
#include <X11/Xaw/SmeBSBP.h>
#include <X11/Xaw/SmeLine.h>

#include <cctype>
#include <cstring>

#include "athena_internal.h"

using namespace athena;

namespace {

// Mnemonic position (index in the shown label) of each title and entry widget.
std::map<Widget, int>& underlines() {
  // Filled by buildMenuBar for titles and entries, with -1 when the label has no mnemonic; widgets
  // are never removed from it.
  static std::map<Widget, int> m;
  return m;
}

int underlineOf(Widget w) {
  auto it = underlines().find(w);
  return it == underlines().end() ? -1 : it->second;
}

// Underlines character idx: the line starts after the width of the preceding characters, spans
// that one character, and lies up to 2 pixels below the baseline. Out-of-range indexes draw
// nothing.
void drawUnderline(Display* dpy, Window win, GC gc, XFontStruct* font, const char* label, int idx,
                   int x, int baseline) {
  if (!font || !label || idx < 0 || idx >= (int)std::strlen(label)) return;
  int x0 = x + XTextWidth(font, label, idx);
  int w = XTextWidth(font, label + idx, 1);
  int y = baseline + (font->descent > 2 ? 2 : font->descent);
  XDrawLine(dpy, win, gc, x0, y, x0 + w - 1, y);
}

// A menu-bar title: a MenuButton that underlines its mnemonic.
MenuButtonClassRec titleClassRec;

// The superclass draws first, then the underline is drawn on top. It uses the inverse GC while the
// button is set, and the gray GC when the button is insensitive and one exists. label_y is the
// text's top, so the baseline adds the ascent.
void titleExpose(Widget w, XEvent* ev, Region region) {
  menuButtonClassRec.core_class.expose(w, ev, region);
  MenuButtonWidget mb = (MenuButtonWidget)w;
  GC gc = mb->command.set ? mb->command.inverse_GC : mb->label.normal_GC;
  if (!XtIsSensitive(w)) gc = mb->label.gray_GC ? mb->label.gray_GC : gc;
  XFontStruct* f = mb->label.font;
  if (!f) return;
  drawUnderline(XtDisplay(w), XtWindow(w), gc, f, mb->label.label, underlineOf(w), mb->label.label_x,
                mb->label.label_y + f->max_bounds.ascent);
}

// Built once, on first use, as a MenuButton subclass that only replaces expose; the other methods
// are inherited.
WidgetClass titleClass() {
  static bool made = false;
  if (!made) {
    made = true;
    CoreClassPart& c = titleClassRec.core_class;
    c.superclass = (WidgetClass)&menuButtonClassRec;
    c.class_name = (String) "VMenuTitle";
    c.widget_size = sizeof(MenuButtonRec);
    c.realize = XtInheritRealize;
    c.compress_motion = True;
    c.compress_exposure = XtExposeCompressMaximal;
    c.compress_enterleave = True;
    c.resize = XtInheritResize;
    c.expose = titleExpose;
    c.set_values_almost = XtInheritSetValuesAlmost;
    c.version = XtVersion;
    c.tm_table = XtInheritTranslations;
    c.query_geometry = XtInheritQueryGeometry;
    c.display_accelerator = XtInheritDisplayAccelerator;
    titleClassRec.simple_class.change_sensitive = XtInheritChangeSensitive;
  }
  return (WidgetClass)&titleClassRec;
}

// A menu entry: an SmeBSB that underlines its mnemonic.
SmeBSBClassRec entryClassRec;

// The baseline centres the font height in the entry. For example, height 20, ascent 12 and descent
// 3 give fh 15 and baseline y + 2 + 12.
void entryRedisplay(Widget w, XEvent* ev, Region region) {
  smeBSBClassRec.rect_class.expose(w, ev, region);
  SmeBSBObject e = (SmeBSBObject)w;
  XFontStruct* f = e->sme_bsb.font;
  if (!f || !e->sme_bsb.label) return;
  GC gc = XtIsSensitive(w) ? e->sme_bsb.norm_gc : e->sme_bsb.norm_gray_gc;
  int fh = f->max_bounds.ascent + f->max_bounds.descent;
  int baseline = e->rectangle.y + ((int)e->rectangle.height - fh) / 2 + f->max_bounds.ascent;
  int x = e->rectangle.x + e->sme_bsb.left_margin;
  drawUnderline(XtDisplayOfObject(w), XtWindowOfObject(w), gc, f, e->sme_bsb.label, underlineOf(w), x,
                baseline);
}

// Built once as an SmeBSB subclass whose only change is its expose.
WidgetClass entryClass() {
  static bool made = false;
  if (!made) {
    made = true;
    RectObjClassPart& c = entryClassRec.rect_class;
    c.superclass = (WidgetClass)&smeBSBClassRec;
    c.class_name = (String) "VMenuEntry";
    c.widget_size = sizeof(SmeBSBRec);
    c.resize = XtInheritResize;
    c.expose = entryRedisplay;
    c.set_values_almost = XtInheritSetValuesAlmost;
    c.version = XtVersion;
    c.query_geometry = XtInheritQueryGeometry;
    entryClassRec.sme_class.highlight = XtInheritHighlight;
    entryClassRec.sme_class.unhighlight = XtInheritUnhighlight;
    entryClassRec.sme_class.notify = XtInheritNotify;
  }
  return (WidgetClass)&entryClassRec;
}

// One per menu title, created in buildMenuBar and found by its popup shell in menuCtx.
// openedByPress keeps the release of the opening click from closing the menu. open stops key
// handling when closed, and stops a second open.
struct MenuCtx {
  vPlatWindow* pw;
  vWindow* win;
  vPlatWindow::MenuTitle* title;
  bool openedByPress = false;
  bool open = false;
};
std::map<Widget, MenuCtx*>& menuCtx() {
  static std::map<Widget, MenuCtx*> m;
  return m;
}

// Pops down before sending the command, and only for sensitive non-separator entries.
void chooseEntry(MenuCtx* m, const vPlatWindow::MenuTitle::Entry& e) {
  XtPopdown(m->title->menu);
  if (e.sensitive && !e.separator) vevent_Menu(m->win, e.id);
}

// The entry's notify callback finds its record by widget to get the command id.
void entryChosen(Widget w, XtPointer data, XtPointer) {
  MenuCtx* m = static_cast<MenuCtx*>(data);
  for (auto& e : m->title->entries)
    if (e.w == w && e.sensitive && !e.separator) vevent_Menu(m->win, e.id);
}

void menuPoppedUp(Widget menu, XtPointer data, XtPointer) {
  MenuCtx* m = static_cast<MenuCtx*>(data);
  m->open = true;
  hideTip();
  // Clicks and keys anywhere now reach the open menu, so that a click
  // outside it closes it and its letters choose its entries.
  Widget grabber = m->pw->shell;
  XtGrabPointer(grabber, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                GrabModeAsync, None, None, CurrentTime);
  XtGrabKeyboard(grabber, True, GrabModeAsync, GrabModeAsync, CurrentTime);
  (void)menu;
}

// Undoes menuPoppedUp's grabs and clears both flags whether the menu closed by key, click or
// choice.
void menuPoppedDown(Widget, XtPointer data, XtPointer) {
  MenuCtx* m = static_cast<MenuCtx*>(data);
  m->open = false;
  m->openedByPress = false;
  XtUngrabPointer(m->pw->shell, CurrentTime);
  XtUngrabKeyboard(m->pw->shell, CurrentTime);
}

// Reports the menu's pane on MapNotify, when it is actually shown.
void menuMapped(Widget, XtPointer data, XEvent* ev, Boolean*) {
  if (ev->type != MapNotify) return;
  MenuCtx* m = static_cast<MenuCtx*>(data);
  reportMenuPane(*m->title);
}

// Highlights entry e of an open menu as if the pointer were on it.
void highlightEntry(MenuCtx* m, Widget e) {
  XEvent ev;
  std::memset(&ev, 0, sizeof ev);
  ev.xmotion.type = MotionNotify;
  ev.xmotion.display = XtDisplay(m->title->menu);
  ev.xmotion.window = XtWindow(m->title->menu);
  ev.xmotion.x = e->core.x + 2;
  ev.xmotion.y = e->core.y + e->core.height / 2;
  XtCallActionProc(m->title->menu, "highlight", &ev, nullptr, 0);
}

void menuKeyPress(Widget, XtPointer data, XEvent* ev, Boolean*) {
  if (ev->type != KeyPress) return;
  MenuCtx* m = static_cast<MenuCtx*>(data);
  if (!m->open) return;
  // Index 0 gives the unshifted keysym, so letters compare as lowercase.
  KeySym ks = XLookupKeysym(&ev->xkey, 0);
  auto& es = m->title->entries;
  Widget active = XawSimpleMenuGetActiveEntry(m->title->menu);
  int cur = -1;
  for (size_t i = 0; i < es.size(); ++i)
    if (es[i].w == active) cur = (int)i;
  if (ks == XK_Escape) {
    XtPopdown(m->title->menu);
    return;
  }
  if (ks == XK_Return || ks == XK_KP_Enter) {
    if (cur >= 0) chooseEntry(m, es[cur]);
    return;
  }
  // Searches cyclically from the active entry, skipping separators and insensitive entries. Adding
  // 2n keeps the index non-negative. For example, with n 5 and cur 4, Down gives (4 + 1 + 10) % 5
  // = 0. With nothing active, Down starts at entry 0 and Up at entry n - 1.
  if (ks == XK_Down || ks == XK_Up) {
    int n = (int)es.size(), step = ks == XK_Down ? 1 : -1;
    for (int k = 1; k <= n; ++k) {
      int i = ((cur < 0 ? (step > 0 ? -1 : 0) : cur) + step * k + n * 2) % n;
      if (!es[i].separator && es[i].sensitive) {
        highlightEntry(m, es[i].w);
        break;
      }
    }
    return;
  }
  // A letter matching exactly one entry chooses it. With several matches, the first match after
  // the active entry is highlighted, wrapping to the first match.
  if (ks >= XK_a && ks <= XK_z) {
    std::vector<int> hits;
    for (size_t i = 0; i < es.size(); ++i)
      if (!es[i].separator && es[i].sensitive && es[i].mnemonic == (int)ks) hits.push_back((int)i);
    if (hits.size() == 1) {
      chooseEntry(m, es[hits[0]]);
    } else if (!hits.empty()) {
      // Several entries share the letter: each press moves to the next one.
      int next = hits[0];
      for (int i : hits)
        if (i > cur) {
          next = i;
          break;
        }
      highlightEntry(m, es[next].w);
    }
  }
}

// Button release in an open menu: choose the entry under the pointer; the
// release of the click that opened the menu leaves it open.
void menuRelease(Widget w, XEvent* ev, String*, Cardinal*) {
  auto it = menuCtx().find(w);
  if (it == menuCtx().end()) return;
  MenuCtx* m = it->second;
  // With no entry under the pointer, the first release after a press on the title is swallowed;
  // later releases close the menu. A release over an entry notifies it after popdown.
  Widget active = XawSimpleMenuGetActiveEntry(w);
  if (!active && m->openedByPress) {
    m->openedByPress = false;
    return;
  }
  XtCallActionProc(w, "MenuPopdown", ev, nullptr, 0);
  if (active) XtCallActionProc(w, "notify", ev, nullptr, 0);
  XtCallActionProc(w, "unhighlight", ev, nullptr, 0);
}

// A press on a title whose menu is already open is ignored. Otherwise the press is marked, so
// menuRelease keeps the menu open when the button comes up.
void titlePress(Widget w, XEvent* ev, String*, Cardinal*) {
  for (auto& kv : menuCtx())
    if (kv.second->title->button == w) {
      if (kv.second->open) return;
      kv.second->openedByPress = true;
    }
  XtCallActionProc(w, "reset", ev, nullptr, 0);
  XtCallActionProc(w, "PopupMenu", ev, nullptr, 0);
}

// Registers the two actions once per process; the translation tables in buildMenuBar refer to them
// by name.
void registerActions() {
  static bool done = false;
  if (done) return;
  done = true;
  static XtActionsRec actions[] = {{(String) "vMenuRelease", menuRelease},
                                   {(String) "vTitlePress", titlePress}};
  XtAppAddActions(app().ctx, actions, XtNumber(actions));
}

// Places the menu just below the title's bottom border, in root coordinates. openedByPress is
// cleared because no button release follows a keyboard opening.
void openMenu(MenuCtx* m) {
  Widget b = m->title->button, menu = m->title->menu;
  Position x = 0, y = 0;
  XtTranslateCoords(b, 0, (Position)(b->core.height + b->core.border_width), &x, &y);
  Arg a[2];
  XtSetArg(a[0], XtNx, x);
  XtSetArg(a[1], XtNy, y);
  XtSetValues(menu, a, 2);
  m->openedByPress = false;
  XtPopupSpringLoaded(menu);
}

}  // namespace

// For each top-level item this builds a title, its popup menu, a MenuCtx, and one widget per
// entry. Translation tables are parsed once and shared. The popup name must equal the title's
// XtNmenuName, because the MenuButton finds its menu by that name.
void athena::buildMenuBar(vPlatWindow* pw, vWindow* win, Widget parent, vMenu* menu) {
  registerActions();
  Arg a[8];
  int n = 0;
  XtSetArg(a[n], XtNorientation, XtorientHorizontal), ++n;
  XtSetArg(a[n], XtNshowGrip, False), ++n;
  XtSetArg(a[n], XtNskipAdjust, True), ++n;
  Widget bar = XtCreateManagedWidget("menuBar", boxWidgetClass, parent, a, n);
  static XtTranslations titleTrans = XtParseTranslationTable(
      "<EnterWindow>: highlight()\n<LeaveWindow>: reset()\n<BtnDown>: vTitlePress()\n");
  static XtTranslations menuTrans = XtParseTranslationTable(
      "<EnterWindow>: highlight()\n<LeaveWindow>: unhighlight()\n<Motion>: highlight()\n"
      "<BtnUp>: vMenuRelease()\n");
  for (int i = 0; menu && menu[i].label; ++i) {
    auto* t = new vPlatWindow::MenuTitle;
    pw->menus.push_back(t);
    t->id = menu[i].id;
    int mn = -1;
    t->label = stripAmp(menu[i].label, &mn);
    // The mnemonic is the lowercased character at the stripped label's marked index, or 0 when
    // there is none.
    t->mnemonic = mn >= 0 ? std::tolower((unsigned char)t->label[mn]) : 0;
    char bname[32], mname[32];
    std::snprintf(bname, sizeof bname, "title%d", i);
    std::snprintf(mname, sizeof mname, "menu%d", i);
    n = 0;
    XtSetArg(a[n], XtNlabel, t->label.c_str()), ++n;
    XtSetArg(a[n], XtNmenuName, mname), ++n;
    XtSetArg(a[n], XtNsensitive, (menu[i].flags & FLAG_SENSITIVE) ? True : False), ++n;
    t->button = XtCreateManagedWidget(bname, titleClass(), bar, a, n);
    XtOverrideTranslations(t->button, titleTrans);
    underlines()[t->button] = mn;
    t->menu = XtCreatePopupShell(mname, simpleMenuWidgetClass, t->button, nullptr, 0);
    XtOverrideTranslations(t->menu, menuTrans);
    auto* ctx = new MenuCtx{pw, win, t};
    menuCtx()[t->menu] = ctx;
    XtAddCallback(t->menu, XtNpopupCallback, menuPoppedUp, ctx);
    XtAddCallback(t->menu, XtNpopdownCallback, menuPoppedDown, ctx);
    XtAddEventHandler(t->menu, KeyPressMask, False, menuKeyPress, ctx);
    XtAddEventHandler(t->menu, StructureNotifyMask, False, menuMapped, ctx);
    for (vMenu* e = menu[i].subMenu; e && e->label; ++e) {
      vPlatWindow::MenuTitle::Entry en;
      en.id = e->id;
      // Separators are entries with CMD_SEPARATOR or the label "-"; they get an SmeLine widget,
      // with no mnemonic and no callback.
      en.separator = e->id == CMD_SEPARATOR || std::strcmp(e->label, "-") == 0;
      en.sensitive = menuEntrySensitive(win, *e);
      if (en.separator) {
        en.w = XtCreateManagedWidget("line", smeLineObjectClass, t->menu, nullptr, 0);
      } else {
        int em = -1;
        en.label = stripAmp(e->label, &em);
        en.mnemonic = em >= 0 ? std::tolower((unsigned char)en.label[em]) : 0;
        n = 0;
        XtSetArg(a[n], XtNlabel, en.label.c_str()), ++n;
        XtSetArg(a[n], XtNsensitive, en.sensitive ? True : False), ++n;
        en.w = XtCreateManagedWidget("entry", entryClass(), t->menu, a, n);
        underlines()[en.w] = em;
        XtAddCallback(en.w, XtNcallback, entryChosen, ctx);
      }
      t->entries.push_back(en);
    }
  }
}

// Alt+letter opens the first sensitive title with that mnemonic and returns true even if its menu
// is already open. It returns false without Alt, for a non-letter, or when no sensitive title
// matches.
bool athena::menuKey(vPlatWindow* pw, XKeyEvent* ev) {
  if (!(ev->state & Mod1Mask)) return false;
  KeySym ks = XLookupKeysym(ev, 0);
  if (ks < XK_a || ks > XK_z) return false;
  for (auto* t : pw->menus) {
    if (t->mnemonic == (int)ks && XtIsSensitive(t->button)) {
      auto it = menuCtx().find(t->menu);
      if (it != menuCtx().end() && !it->second->open) openMenu(it->second);
      return true;
    }
  }
  return false;
}

