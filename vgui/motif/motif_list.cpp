// Motif backend: the list dialog. A selection box showing the caller's lines
// in its XmList (no text field): arrows move the choice, Return or a double
// click takes it, Escape cancels.
#include <Xm/Xm.h>
#include <Xm/List.h>
#include <Xm/SelectioB.h>

#include <string>
#include <vector>

#include "motif_dialogs_builtin.h"

using namespace motif;
using namespace motif::builtin;

namespace {

// Shared by the OK, Cancel and default-action callbacks: done ends runModal's loop, ok records
// that a row was taken, and chosen holds that row's zero-based index.
struct ListState {
  Widget list = nullptr;
  bool done = false;
  bool ok = false;
  int chosen = -1;
};

// XmList positions start at 1, so a selected position 3 gives row 2; with nothing selected the
// result is -1. The position array the list returns is freed here.
int selectedRow(Widget list) {
  int* pos = nullptr;
  int count = 0;
  int row = -1;
  if (XmListGetSelectedPos(list, &pos, &count) && count > 0) row = pos[0] - 1;
  if (pos) XtFree((char*)pos);
  return row;
}

// Serves both the OK button and the list's default action. Without a chosen row it leaves done
// false, so the dialog stays up for another try.
void listOk(Widget, XtPointer data, XtPointer) {
  auto* st = static_cast<ListState*>(data);
  int row = selectedRow(st->list);
  if (row < 0) {  // OK with nothing chosen
    XBell(XtDisplay(st->list), 0);
    return;
  }
  st->chosen = row;
  st->ok = true;
  st->done = true;
}

// chosen is left as it was; the caller's reported row and return value depend on ok alone.
void listCancel(Widget, XtPointer data, XtPointer) {
  auto* st = static_cast<ListState*>(data);
  st->ok = false;
  st->done = true;
}

// Once the dialog is up, the keyboard goes to the list.
void listMapped(Widget, XtPointer data, XEvent* ev, Boolean*) {
  if (ev->type == MapNotify) XmProcessTraversal(static_cast<Widget>(data), XmTRAVERSE_CURRENT);
}

// Each move of the browse selection is reported zero-based: item_position 1 prints "selected 0".
void rowSelected(Widget, XtPointer, XtPointer callData) {
  auto* cbs = static_cast<XmListCallbackStruct*>(callData);
  reportLine("selected %d", cbs->item_position - 1);
}

}  // namespace

// selected gives the row chosen at start and receives the row taken on OK; on cancel it is left
// unchanged. The result is CMD_OK or CMD_CANCEL.
int vplat::ListSelect(vBaseWindow* parent, const char* title, const char* prompt,
                          const char* const* items, int count, int& selected) {
  std::string t = title && *title ? title : "List";
  std::vector<XmString> rows;
  // A null item becomes an empty row, so the list keeps count rows that line up with items.
  for (int i = 0; i < count; ++i) rows.push_back(xmText(items[i] ? items[i] : ""));
  XmString xmTitle = xmText(t), xmPrompt = xmText(prompt ? prompt : "");
  XmString okLabel = xmText("OK"), cancelLabel = xmText("Cancel");
  Arg a[12];
  int n = 0;
  XtSetArg(a[n], XmNdialogTitle, xmTitle), ++n;
  XtSetArg(a[n], XmNlistLabelString, xmPrompt), ++n;
  XtSetArg(a[n], XmNokLabelString, okLabel), ++n;
  XtSetArg(a[n], XmNcancelLabelString, cancelLabel), ++n;
  XtSetArg(a[n], XmNlistItems, rows.data()), ++n;
  XtSetArg(a[n], XmNlistItemCount, count), ++n;
  // At most 12 rows are shown: 5 items show 5, 30 items show 12 and scroll.
  XtSetArg(a[n], XmNlistVisibleItemCount, count < 12 ? count : 12), ++n;
  XtSetArg(a[n], XmNautoUnmanage, False), ++n;
  XtSetArg(a[n], XmNnoResize, True), ++n;
  Widget shellParent = shellOf(parent) ? shellOf(parent) : app().appShell;
  Widget dialog = XmCreateSelectionDialog(shellParent, (char*)"listSelect", a, n);
  XmStringFree(xmTitle);
  XmStringFree(xmPrompt);
  XmStringFree(okLabel);
  XmStringFree(cancelLabel);
  for (XmString r : rows) XmStringFree(r);
  // Lines only: no text field, no help.
  XtUnmanageChild(XmSelectionBoxGetChild(dialog, XmDIALOG_HELP_BUTTON));
  XtUnmanageChild(XmSelectionBoxGetChild(dialog, XmDIALOG_TEXT));
  XtUnmanageChild(XmSelectionBoxGetChild(dialog, XmDIALOG_SELECTION_LABEL));
  XtUnmanageChild(XmSelectionBoxGetChild(dialog, XmDIALOG_APPLY_BUTTON));
  Widget label = XmSelectionBoxGetChild(dialog, XmDIALOG_LIST_LABEL);
  Widget list = XmSelectionBoxGetChild(dialog, XmDIALOG_LIST);
  Widget ok = XmSelectionBoxGetChild(dialog, XmDIALOG_OK_BUTTON);
  Widget cancel = XmSelectionBoxGetChild(dialog, XmDIALOG_CANCEL_BUTTON);
  // Browse selection keeps at most one row selected as the arrows move it, and each move fires
  // browseSelectionCallback.
  XtSetArg(a[0], XmNselectionPolicy, XmBROWSE_SELECT);
  XtSetValues(list, a, 1);
  // The keyboard starts on the list.
  XtSetArg(a[0], XmNinitialFocus, list);
  XtSetValues(dialog, a, 1);
  // A selected outside 0..count-1, such as -1, starts with no row chosen, so OK rings the bell
  // until one is picked.
  if (selected >= 0 && selected < count) {
    XmListSelectPos(list, selected + 1, False);
    XmListSetKbdItemPos(list, selected + 1);
    // For selected 19 (position 20) the top row becomes 15, putting the chosen row sixth in view;
    // rows up to 12 leave the top at 1.
    XmListSetPos(list, selected + 1 > 12 ? selected + 1 - 5 : 1);
  }

  // Lives on the stack while the callbacks hold its address; the dialog is destroyed before this
  // function returns.
  ListState st;
  st.list = list;
  XtAddCallback(dialog, XmNokCallback, listOk, &st);
  XtAddCallback(dialog, XmNcancelCallback, listCancel, &st);
  // A double click or Return on the list is the list's default action: OK.
  XtAddCallback(list, XmNdefaultActionCallback, listOk, &st);
  XtAddCallback(list, XmNbrowseSelectionCallback, rowSelected, nullptr);

  MapWatch watch;
  watch.shell = XtParent(dialog);
  watch.title = t;
  std::string promptText = prompt ? prompt : "";
  // Runs at each mapping of the shell; rows scrolled out of view have no bounds and are skipped.
  watch.report = [&]() {
    reportRect("item message", label, promptText.c_str());
    reportRect("item list", list, "");
    reportRect("item ok", ok, "OK");
    reportRect("item cancel", cancel, "Cancel");
    for (int i = 0; i < count; ++i) {
      Position x = 0, y = 0;
      Dimension w = 0, h = 0;
      if (!XmListPosToBounds(list, i + 1, &x, &y, &w, &h)) continue;  // scrolled out
      Window child;
      int rx = 0, ry = 0;
      XTranslateCoordinates(XtDisplay(list), XtWindow(list), DefaultRootWindow(XtDisplay(list)), x, y,
                            &rx, &ry, &child);
      reportLine("row %d %d %d %d %d %s", i, rx, ry, (int)w, (int)h, items[i] ? items[i] : "");
    }
  };
  watchMapping(&watch);
  XtAddEventHandler(XtParent(dialog), StructureNotifyMask, False, listMapped, list);
  // A window-manager close ends the loop with ok still false, so it counts as a cancel.
  runModal(dialog, &st.done, shellOf(parent));
  unwatchMapping(&watch);

  // A cancel reports row -1 whatever chosen holds.
  reportLine("closed List %s %d", st.ok ? "ok" : "cancel", st.ok ? st.chosen : -1);
  if (st.ok) selected = st.chosen;
  // Destroying the shell removes the dialog and its callbacks, which point at st, before st goes
  // out of scope.
  XtDestroyWidget(XtParent(dialog));
  return st.ok ? CMD_OK : CMD_CANCEL;
}
