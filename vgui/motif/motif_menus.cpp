// Motif backend: the menu bar, its cascade buttons and pull-down panes with
// their mnemonics and separators, and the report of a pull-down once posted.
#include <Xm/Xm.h>
#include <Xm/CascadeB.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/Separator.h>
#include <X11/IntrinsicP.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "motif_internal.h"

using namespace motif;

namespace {

struct MenuCtx {
  vPlatWindow* pw;
  vWindow* win;
  vPlatWindow::MenuTitle* title;
  bool reported = false;
};

struct EntryCtx {
  MenuCtx* menu;
  int id;
};

// Contexts of each window's menus; freed with the window.
std::map<vPlatWindow*, std::vector<MenuCtx*>>& menusOf() {
  static std::map<vPlatWindow*, std::vector<MenuCtx*>> m;
  return m;
}
std::map<vPlatWindow*, std::vector<EntryCtx*>>& entriesOf() {
  static std::map<vPlatWindow*, std::vector<EntryCtx*>> m;
  return m;
}

bool viewable(Widget w) {
  if (!XtIsRealized(w)) return false;
  XWindowAttributes at;
  if (!XGetWindowAttributes(XtDisplay(w), XtWindow(w), &at)) return false;
  return at.map_state == IsViewable;
}

void reportPane(MenuCtx* m) {
  if (m->reported || !viewable(m->title->menu)) return;
  m->reported = true;
  reportMenuPane(*m->title);
}

// The panes of one menu bar share a menu shell: a pane is on screen once both
// it and the shell are mapped, whichever comes last.
void paneMapped(Widget, XtPointer data, XEvent* ev, Boolean*) {
  MenuCtx* m = static_cast<MenuCtx*>(data);
  if (ev->type == UnmapNotify) m->reported = false;
  if (ev->type == MapNotify && reporting()) reportPane(m);
}

void shellMapped(Widget, XtPointer data, XEvent* ev, Boolean*) {
  auto* pw = static_cast<vPlatWindow*>(data);
  auto it = menusOf().find(pw);
  if (it == menusOf().end()) return;
  for (MenuCtx* m : it->second) {
    if (ev->type == UnmapNotify) m->reported = false;
    if (ev->type == MapNotify && reporting()) reportPane(m);
  }
}

void entryActivated(Widget, XtPointer data, XtPointer) {
  auto* e = static_cast<EntryCtx*>(data);
  // May delete the window and these records: nothing is touched afterwards.
  vevent_Menu(e->menu->win, e->id);
}

KeySym mnemonicOf(const std::string& label, int idx) {
  if (idx < 0 || idx >= (int)label.size()) return NoSymbol;
  // The label's own letter: Motif underlines the first letter that matches
  // the mnemonic exactly, and matches key presses in either case.
  char s[2] = {label[idx], 0};
  return XStringToKeysym(s);
}

}  // namespace

void motif::buildMenuBar(vPlatWindow* pw, vWindow* win, Widget parent, vMenu* menu) {
  Arg a[8];
  int n = 0;
  pw->menuBar = XmCreateMenuBar(parent, (char*)"menuBar", a, n);
  XtManageChild(pw->menuBar);
  std::vector<Widget> shells;
  for (int i = 0; menu && menu[i].label; ++i) {
    auto* t = new vPlatWindow::MenuTitle;
    pw->menus.push_back(t);
    t->id = menu[i].id;
    int mn = -1;
    t->label = stripAmp(menu[i].label, &mn);
    char bname[32], mname[32];
    std::snprintf(bname, sizeof bname, "title%d", i);
    std::snprintf(mname, sizeof mname, "menu%d", i);
    t->menu = XmCreatePulldownMenu(pw->menuBar, mname, nullptr, 0);
    auto* ctx = new MenuCtx{pw, win, t};
    menusOf()[pw].push_back(ctx);
    XtAddEventHandler(t->menu, StructureNotifyMask, False, paneMapped, ctx);
    Widget shell = XtParent(t->menu);
    if (std::find(shells.begin(), shells.end(), shell) == shells.end()) {
      shells.push_back(shell);
      XtAddEventHandler(shell, StructureNotifyMask, False, shellMapped, pw);
    }

    XmString xs = XmStringCreateLocalized((char*)t->label.c_str());
    n = 0;
    XtSetArg(a[n], XmNlabelString, xs), ++n;
    XtSetArg(a[n], XmNsubMenuId, t->menu), ++n;
    if (KeySym ks = mnemonicOf(t->label, mn)) XtSetArg(a[n], XmNmnemonic, ks), ++n;
    t->button = XmCreateCascadeButton(pw->menuBar, bname, a, n);
    XmStringFree(xs);
    XtManageChild(t->button);
    if (!(menu[i].flags & FLAG_SENSITIVE)) XtSetSensitive(t->button, False);

    for (vMenu* e = menu[i].subMenu; e && e->label; ++e) {
      vPlatWindow::MenuTitle::Entry en;
      en.id = e->id;
      en.separator = e->id == CMD_SEPARATOR || std::strcmp(e->label, "-") == 0;
      en.sensitive = menuEntrySensitive(win, *e);
      if (en.separator) {
        en.w = XmCreateSeparator(t->menu, (char*)"line", nullptr, 0);
      } else {
        int em = -1;
        en.label = stripAmp(e->label, &em);
        xs = XmStringCreateLocalized((char*)en.label.c_str());
        n = 0;
        XtSetArg(a[n], XmNlabelString, xs), ++n;
        if (KeySym ks = mnemonicOf(en.label, em)) XtSetArg(a[n], XmNmnemonic, ks), ++n;
        en.w = XmCreatePushButton(t->menu, (char*)"entry", a, n);
        XmStringFree(xs);
        if (!en.sensitive) XtSetSensitive(en.w, False);
        auto* ec = new EntryCtx{ctx, en.id};
        entriesOf()[pw].push_back(ec);
        XtAddCallback(en.w, XmNactivateCallback, entryActivated, ec);
      }
      XtManageChild(en.w);
      t->entries.push_back(en);
    }
  }
}

void motif::forgetMenus(vPlatWindow* pw) {
  auto m = menusOf().find(pw);
  if (m != menusOf().end()) {
    for (MenuCtx* c : m->second) {
      // The widgets may outlive this call (destruction waits for the end of
      // the event being dispatched): they must not reach freed records.
      XtRemoveEventHandler(c->title->menu, StructureNotifyMask, False, paneMapped, c);
      XtRemoveEventHandler(XtParent(c->title->menu), StructureNotifyMask, False, shellMapped, pw);
      delete c;
    }
    menusOf().erase(m);
  }
  auto e = entriesOf().find(pw);
  if (e != entriesOf().end()) {
    for (EntryCtx* c : e->second) delete c;
    entriesOf().erase(e);
  }
}

