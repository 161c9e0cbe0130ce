// Athena backend: the list dialog. A message, the lines in a List widget
// inside a scrolling Viewport, OK and Cancel, in a modal transient shell;
// arrows move the choice, Return or a double click takes it, Escape cancels.
#include <X11/IntrinsicP.h>
#include <X11/Xaw/Command.h>
#include <X11/Xaw/Label.h>
#include <X11/Xaw/List.h>
#include <X11/Xaw/ListP.h>
#include <X11/Xaw/Viewport.h>
#include <X11/keysym.h>

#include <string>
#include <vector>

#include "athena_dialogs.h"

using namespace athena;

namespace {

// rows point at the caller's strings, or at "" for null items, so items must stay valid while the
// dialog is open. current is -1 until a line is chosen, and result stays CMD_CANCEL unless OK
// succeeds.
struct ListSel : ModalCtx {
  Widget list = nullptr, view = nullptr;
  std::vector<const char*> rows;
  int current = -1;
  int lastIndex = -1;
  Time lastTime = 0;
  int result = CMD_CANCEL;
};

// Marks line i and scrolls the viewport so that it shows.
void mark(ListSel* s, int i) {
  // Out-of-range indexes are ignored, including the -1 that End gives for an empty list.
  if (i < 0 || i >= (int)s->rows.size()) return;
  s->current = i;
  XawListHighlight(s->list, i);
  ListWidget lw = (ListWidget)s->list;
  int rowH = lw->list.row_height;
  // The viewport moves the list up by a negative y, so -y is the first visible pixel. A row above
  // it is scrolled to the top. A row ending past the bottom, less 4 pixels, is scrolled up to end
  // 4 pixels above it. For example, with rowH 15, internal 2, viewH 184 and top 0, row 12 has y
  // 182; 197 is past 180, so the new top is 182 + 15 - 184 + 4 = 17.
  int y = lw->list.internal_height + i * rowH;
  Dimension viewH = s->view->core.height;
  Position top = (Position)(-s->list->core.y);
  if (y < top)
    XawViewportSetCoordinates(s->view, 0, (Position)y);
  else if (y + rowH > top + (int)viewH - 4)
    XawViewportSetCoordinates(s->view, 0, (Position)(y + rowH - (int)viewH + 4));
  reportLine("selected %d", i);
}

// OK with no line chosen only beeps and leaves the dialog open.
void finish(ListSel* s, bool ok) {
  if (ok && s->current < 0) {
    XBell(XtDisplay(s->shell), 0);  // OK with nothing chosen: choose first
    return;
  }
  s->result = ok ? CMD_OK : CMD_CANCEL;
  s->done = true;
}

// A click chooses the line; a second click on the same line within 500 ms also takes OK.
void rowClicked(Widget w, XtPointer data, XtPointer callData) {
  ListSel* s = static_cast<ListSel*>(data);
  auto* r = static_cast<XawListReturnStruct*>(callData);
  int i = r->list_index;
  if (i < 0 || i >= (int)s->rows.size()) return;
  Time now = XtLastTimestampProcessed(XtDisplay(w));
  bool twice = i == s->lastIndex && now - s->lastTime < 500;
  s->lastIndex = i;
  s->lastTime = now;
  s->current = i;
  reportLine("selected %d", i);
  if (twice) finish(s, true);
}

void reportRows(ListSel* s) {
  ListWidget lw = (ListWidget)s->list;
  for (size_t i = 0; i < s->rows.size(); ++i) {
    int y = lw->list.internal_height + (int)i * lw->list.row_height;
    Window child;
    int rx = 0, ry = 0;
    XTranslateCoordinates(XtDisplay(s->list), XtWindow(s->list), DefaultRootWindow(XtDisplay(s->list)),
                          lw->list.internal_width, y, &rx, &ry, &child);
    reportLine("row %d %d %d %d %d %s", (int)i, rx, ry, lw->list.col_width, lw->list.row_height,
               s->rows[i]);
  }
}

}  // namespace

// Returns CMD_OK and writes the chosen index to selected, or CMD_CANCEL and leaves selected
// unchanged.
int vplat::ListSelect(vBaseWindow* parent, const char* title, const char* prompt,
                          const char* const* items, int count, int& selected) {
  auto* sp = new ListSel;  // freed with its shell
  ListSel& s = *sp;
  for (int i = 0; i < count; ++i) s.rows.push_back(items[i] ? items[i] : "");
  Widget parentShell = shellOf(parent);
  newModalShell(&s, parentShell, title && *title ? title : "List");

  Arg a[10];
  int n = 0;
  XtSetArg(a[n], XtNlabel, prompt && *prompt ? prompt : " "), ++n;
  XtSetArg(a[n], XtNjustify, XtJustifyLeft), ++n;
  XtSetArg(a[n], XtNborderWidth, 0), ++n;
  Widget message = formChild("message", labelWidgetClass, s.form, nullptr, nullptr, a, n);

  // At most 12 lines shown at once; the viewport scrolls the rest.
  n = 0;
  XtSetArg(a[n], XtNallowVert, True), ++n;
  XtSetArg(a[n], XtNuseRight, True), ++n;
  XtSetArg(a[n], XtNborderWidth, 1), ++n;
  s.view = formChild("view", viewportWidgetClass, s.form, nullptr, message, a, n);
  n = 0;
  XtSetArg(a[n], XtNdefaultColumns, 1), ++n;
  XtSetArg(a[n], XtNforceColumns, True), ++n;
  XtSetArg(a[n], XtNverticalList, True), ++n;
  XtSetArg(a[n], XtNborderWidth, 0), ++n;
  s.list = XtCreateManagedWidget("lines", listWidgetClass, s.view, a, n);
  XawListChange(s.list, s.rows.data(), (int)s.rows.size(), 0, True);
  XtAddCallback(s.list, XtNcallback, rowClicked, &s);
  ListWidget lw = (ListWidget)s.list;
  // The viewport fits at most 12 rows plus the list's top and bottom margins. For example,
  // row_height 15, internal_height 2 and 20 items give 12 * 15 + 4 = 184.
  int shownRows = count < 12 ? count : 12;
  Dimension listW = s.list->core.width;
  Dimension viewH = (Dimension)(shownRows * lw->list.row_height + 2 * lw->list.internal_height);
  n = 0;
  // Adds 20 pixels for the scrollbar when there are more than 12 rows, and never goes below 260.
  XtSetArg(a[n], XtNwidth, listW + (count > 12 ? 20 : 0) < 260 ? 260 : listW + (count > 12 ? 20 : 0)), ++n;
  XtSetArg(a[n], XtNheight, viewH), ++n;
  XtSetValues(s.view, a, n);

  Widget ok = addButton(&s, "ok", "  OK  ", nullptr, s.view, true, [&s]() { finish(&s, true); });
  Widget cancel = addButton(&s, "cancel", "Cancel", ok, s.view, false, [&s]() { finish(&s, false); });

  s.onReturn = [&s]() { finish(&s, true); };
  s.onEscape = [&s]() { finish(&s, false); };
  // With nothing chosen, Down and Up both pick the first line. Otherwise they stop at the ends,
  // Home and End jump, and any other key is ignored.
  s.onKey = [&s](KeySym ks) {
    int rows = (int)s.rows.size();
    int i = s.current;
    if (ks == XK_Down || ks == XK_KP_Down) i = i < 0 ? 0 : (i + 1 < rows ? i + 1 : i);
    else if (ks == XK_Up || ks == XK_KP_Up) i = i < 0 ? 0 : (i > 0 ? i - 1 : 0);
    else if (ks == XK_Home) i = 0;
    else if (ks == XK_End) i = rows - 1;
    else return;
    mark(&s, i);
  };
  s.report = [&s, message, ok, cancel, prompt]() {
    reportRect("item message", message, prompt ? prompt : "");
    reportRect("item list", s.view, "");
    reportRect("item ok", ok, "OK");
    reportRect("item cancel", cancel, "Cancel");
    reportRows(&s);
  };
  XtRealizeWidget(s.shell);
  // Preselects the caller's index only when it is in range.
  if (selected >= 0 && selected < count) mark(&s, selected);

  runModal(&s, parentShell);

  reportLine("closed List %s %d", s.result == CMD_OK ? "ok" : "cancel", s.result == CMD_OK ? s.current : -1);
  int result = s.result;
  if (result == CMD_OK) selected = s.current;
  forgetModal(&s);
  XtDestroyWidget(s.shell);  // frees s as well
  return result;
}
