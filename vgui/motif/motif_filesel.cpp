// Motif backend: the file selector, Motif's file selection dialog with the
// caller's caption and a choice among the caller's filters, folders listed
// first and patterns such as "*.unv;*.uff" matched one by one.
#include <Xm/Xm.h>
#include <Xm/FileSB.h>
#include <Xm/FileSBP.h>
#include <Xm/Label.h>
#include <Xm/List.h>
#include <Xm/PushB.h>
#include <Xm/RowColumn.h>
#include <Xm/TextF.h>
#include <dirent.h>
#include <fnmatch.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "motif_dialogs_builtin.h"
#include "xt/xt_files.h"

using namespace motif;
using namespace motif::builtin;

namespace {

struct FileSel {
  Widget dialog = nullptr, caption = nullptr, folder = nullptr, filter = nullptr;
  Widget dirList = nullptr, fileList = nullptr, listView = nullptr, field = nullptr;
  Widget ok = nullptr, cancel = nullptr;
  std::vector<std::string> filters;
  std::vector<Widget> filterButtons;
  int filterIdx = 0;
  int maxLen = 0;
  std::string dir;                    // the folder listed, without "." or ".." parts
  std::vector<std::string> dirRows;   // as reported: "../", "name/"
  std::vector<std::string> fileRows;
  bool done = false, result = false;
  bool shown = false;                 // mapped: later listings are reported
  XtIntervalId pendingReport = 0;
  std::string chosen;
  vBaseWindow* parent = nullptr;      // owner of the notices the selector gives
};

// The search procedures get no client data: the selectors open now, by widget.
std::vector<FileSel*>& open() {
  static std::vector<FileSel*> v;
  return v;
}

FileSel* selOf(Widget w) {
  for (FileSel* s : open())
    if (s->dialog == w) return s;
  return nullptr;
}

std::string fieldText(Widget field) {
  char* t = XmTextFieldGetString(field);
  std::string s = t ? t : "";
  XtFree(t);
  return s;
}

void setField(FileSel* s, const std::string& text) {
  std::string t = text.size() > (size_t)s->maxLen ? text.substr(0, (size_t)s->maxLen) : text;
  XmTextFieldSetString(s->field, const_cast<char*>(t.c_str()));
  XmTextFieldSetInsertionPosition(s->field, (XmTextPosition)t.size());
}

void setItems(Widget fsb, const char* itemsRes, const char* countRes, const std::vector<std::string>& names) {
  std::vector<XmString> items;
  items.reserve(names.size());
  for (const std::string& n : names) items.push_back(xmText(n));
  Arg a[4];
  int n = 0;
  XtSetArg(a[n], itemsRes, items.empty() ? nullptr : items.data()), ++n;
  XtSetArg(a[n], countRes, (int)items.size()), ++n;
  XtSetArg(a[n], XmNlistUpdated, True), ++n;
  if (std::strcmp(itemsRes, XmNdirListItems) == 0) XtSetArg(a[n], XmNdirectoryValid, True), ++n;
  XtSetValues(fsb, a, n);
  for (XmString x : items) XmStringFree(x);
}

// --- Layout report ----------------------------------------------------------------

// Root rectangles of the rows of a list, from its first shown row and its
// pitch; rows scrolled out of view get rectangles outside the list. False
// when the list shows nothing yet.
struct RowGeometry {
  int x = 0, y = 0, w = 0, h = 0, pitch = 0, top = 1;
  bool rect(int index, int& rx, int& ry) const {
    rx = x;
    ry = y + (index + 1 - top) * pitch;
    return true;
  }
};

bool rowGeometry(Widget list, RowGeometry& g) {
  if (!list || !XtIsRealized(list)) return false;
  Arg a[1];
  XtSetArg(a[0], XmNtopItemPosition, &g.top);
  XtGetValues(list, a, 1);
  Position x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  Dimension w = 0, h = 0, w1 = 0, h1 = 0;
  if (!XmListPosToBounds(list, g.top, &x0, &y0, &w, &h)) return false;
  g.pitch = h;
  if (XmListPosToBounds(list, g.top + 1, &x1, &y1, &w1, &h1) && y1 > y0) g.pitch = y1 - y0;
  Window child;
  XTranslateCoordinates(XtDisplay(list), XtWindow(list), DefaultRootWindow(XtDisplay(list)), x0, y0, &g.x,
                        &g.y, &child);
  g.w = w;
  g.h = h;
  return true;
}

void reportListRows(Widget list, const std::vector<std::string>& names, int& index) {
  RowGeometry g;
  if (names.empty() || !rowGeometry(list, g)) {
    index += (int)names.size();
    return;
  }
  for (size_t i = 0; i < names.size(); ++i) {
    int x, y;
    g.rect((int)i, x, y);
    reportLine("row %d %d %d %d %d %s", index++, x, y, g.w, g.h, quoted(names[i].c_str()).c_str());
  }
}

// The way up is the folder list's "..": a double click on it.
void reportUp(FileSel* s) {
  RowGeometry g;
  if (s->dirRows.empty() || s->dirRows[0] != "../" || !rowGeometry(s->dirList, g)) return;
  int x, y;
  g.rect(0, x, y);
  reportLine("item up %d %d %d %d ..", x, y, g.w, g.h);
}

void reportRows(FileSel* s) {
  if (!reporting()) return;
  int index = 0;
  reportListRows(s->dirList, s->dirRows, index);
  reportListRows(s->fileList, s->fileRows, index);
  reportLine("ready list");
}

void reportLater(XtPointer data, XtIntervalId*) {
  FileSel* s = static_cast<FileSel*>(data);
  s->pendingReport = 0;
  XSync(XtDisplay(s->dialog), False);
  reportRows(s);
}

// A new listing is reported once the lists have shown it.
void listingChanged(FileSel* s) {
  if (!s->shown || !reporting() || s->pendingReport) return;
  s->pendingReport = XtAppAddTimeOut(app().ctx, 0, reportLater, s);
}

// --- Search procedures ------------------------------------------------------------

// The folder of a search, as the dialog passes it, without "." or ".."
// parts and links, so that going up and down keeps it short.
std::string searchDir(XtPointer data) {
  auto* cbs = static_cast<XmFileSelectionBoxCallbackStruct*>(data);
  std::string d = textOf(cbs->dir);
  if (d.empty()) d = currentDir();
  return canonical(d);
}

void dirSearch(Widget fsb, XtPointer data) {
  FileSel* s = selOf(fsb);
  if (!s) return;
  std::string d = searchDir(data);
  std::vector<std::string> dirs;
  if (DIR* dp = opendir(d.c_str())) {
    while (dirent* e = readdir(dp)) {
      const char* n = e->d_name;
      if (n[0] == '.') continue;  // hidden folders, "." and ".."
      if (isDirectory(joinPath(d, n))) dirs.push_back(n);
    }
    closedir(dp);
  } else {
    // A folder that cannot be read shows empty, with its way up.
    XBell(XtDisplay(fsb), 0);
  }
  std::sort(dirs.begin(), dirs.end(), byName);
  s->dir = d;
  s->dirRows.clear();
  std::vector<std::string> items;
  if (d != "/") {
    s->dirRows.push_back("../");
    items.push_back("..");
  }
  for (const std::string& n : dirs) {
    s->dirRows.push_back(n + "/");
    items.push_back(n);
  }
  setItems(fsb, XmNdirListItems, XmNdirListItemCount, items);
}

void fileSearch(Widget fsb, XtPointer data) {
  FileSel* s = selOf(fsb);
  if (!s) return;
  auto* cbs = static_cast<XmFileSelectionBoxCallbackStruct*>(data);
  std::string d = searchDir(data);
  std::string pattern = textOf(cbs->pattern);
  std::vector<std::string> files;
  if (DIR* dp = opendir(d.c_str())) {
    while (dirent* e = readdir(dp)) {
      const char* n = e->d_name;
      if (n[0] == '.') continue;
      if (!isDirectory(joinPath(d, n)) && matches(pattern, n)) files.push_back(n);
    }
    closedir(dp);
  }
  std::sort(files.begin(), files.end(), byName);
  s->fileRows = files;
  setItems(fsb, XmNfileListItems, XmNfileListItemCount, files);
  setField(s, "");
  listingChanged(s);
}

void enter(FileSel* s, const std::string& dir) {
  std::string mask = joinPath(dir, s->filters[(size_t)s->filterIdx]);
  XmString xm = xmText(mask);
  XmFileSelectionDoSearch(s->dialog, xm);
  XmStringFree(xm);
}

// --- Callbacks --------------------------------------------------------------------

void okPressed(Widget, XtPointer data, XtPointer) {
  FileSel* s = static_cast<FileSel*>(data);
  const Typed t = typedPath(s->dir, fieldText(s->field), s->maxLen);
  if (t.kind == Typed::Folder) return enter(s, t.path);
  // The selector stays open for another try.
  if (t.kind == Typed::Refused) return vplat::Notice(s->parent, "Notice", t.why.c_str());
  s->chosen = t.path;
  s->result = true;
  s->done = true;
}

void cancelPressed(Widget, XtPointer data, XtPointer) {
  FileSel* s = static_cast<FileSel*>(data);
  s->chosen = fieldText(s->field);
  s->result = false;
  s->done = true;
}

// A file row puts its path in the field, absolute when it fits.
void fileRowChosen(Widget, XtPointer data, XtPointer callData) {
  FileSel* s = static_cast<FileSel*>(data);
  auto* cbs = static_cast<XmListCallbackStruct*>(callData);
  int i = cbs->item_position - 1;
  if (i < 0 || i >= (int)s->fileRows.size()) return;
  setField(s, pathFor(joinPath(s->dir, s->fileRows[(size_t)i]), s->maxLen));
}

// A single click on a folder row shows nothing in the field.
void dirRowChosen(Widget, XtPointer data, XtPointer) {
  FileSel* s = static_cast<FileSel*>(data);
  setField(s, "");
}

void filterChosen(Widget w, XtPointer data, XtPointer) {
  FileSel* s = static_cast<FileSel*>(data);
  for (size_t i = 0; i < s->filterButtons.size(); ++i)
    if (s->filterButtons[i] == w) s->filterIdx = (int)i;
  enter(s, s->dir);
}

}  // namespace

int vplat::FileSelect(vBaseWindow* parent, const char* title, const char* caption, char* filename,
                      int maxLen, const char* const* filter, int& filterIndex, int doOpen) {
  (void)doOpen;
  FileSel sel;
  FileSel& s = sel;
  if (filter)
    for (int i = 0; filter[i]; ++i) s.filters.push_back(filter[i]);
  if (s.filters.empty()) s.filters.push_back("*");
  s.filterIdx = filterIndex >= 0 && filterIndex < (int)s.filters.size() ? filterIndex : 0;
  s.maxLen = maxLen > 0 ? maxLen : 0;
  s.parent = parent;

  // Where to start: the path in the buffer (its folder, and the name in the
  // field), else the current directory.
  std::string start = filename ? std::string(filename, strnlen(filename, (size_t)s.maxLen)) : "";
  std::string initialField;
  std::string dir;
  if (!start.empty()) {
    std::string full = joinPath(currentDir(), start);
    if (isDirectory(full)) {
      dir = canonical(full);
    } else {
      std::string d = parentOf(full);
      if (isDirectory(d)) {
        // The field names the file within the folder shown.
        dir = canonical(d);
        std::string inDir = joinPath(dir, full.substr(full.find_last_of('/') + 1));
        initialField = (int)inDir.size() <= s.maxLen ? inDir : inDir.substr(dir.size() + (dir == "/" ? 0 : 1));
      } else {
        dir = currentDir();
        initialField = start;
      }
    }
  } else {
    dir = currentDir();
  }

  std::string t = title && *title ? title : "File Select";
  std::string cap = caption && *caption ? caption : "Choose a file";
  Widget parentShell = shellOf(parent);
  XmString xmTitle = xmText(t), xmDir = xmText(dir), xmPattern = xmText(s.filters[(size_t)s.filterIdx]);
  XmString okLabel = xmText("OK"), cancelLabel = xmText("Cancel"), fileLabel = xmText("File");
  Arg a[16];
  int n = 0;
  XtSetArg(a[n], XmNdialogTitle, xmTitle), ++n;
  XtSetArg(a[n], XmNautoUnmanage, False), ++n;
  XtSetArg(a[n], XmNdirSearchProc, dirSearch), ++n;
  XtSetArg(a[n], XmNfileSearchProc, fileSearch), ++n;
  XtSetArg(a[n], XmNokLabelString, okLabel), ++n;
  XtSetArg(a[n], XmNcancelLabelString, cancelLabel), ++n;
  XtSetArg(a[n], XmNselectionLabelString, fileLabel), ++n;
  XtSetArg(a[n], XmNchildPlacement, XmPLACE_TOP), ++n;
  XtSetArg(a[n], XmNlistVisibleItemCount, 10), ++n;
  XtSetArg(a[n], XmNpathMode, XmPATH_MODE_RELATIVE), ++n;
  // A fixed size: rows reported to the tests stay where they are shown.
  XtSetArg(a[n], XmNwidth, 460), ++n;
  XtSetArg(a[n], XmNresizePolicy, XmRESIZE_NONE), ++n;
  XtSetArg(a[n], XmNnoResize, True), ++n;
  Widget dialogParent = parentShell ? parentShell : app().appShell;
  s.dialog = XmCreateFileSelectionDialog(dialogParent, (char*)"fileSelect", a, n);
  XmStringFree(xmTitle);
  XmStringFree(okLabel);
  XmStringFree(cancelLabel);
  XmStringFree(fileLabel);
  open().push_back(&s);

  XtUnmanageChild(XmFileSelectionBoxGetChild(s.dialog, XmDIALOG_HELP_BUTTON));
  s.dirList = XmFileSelectionBoxGetChild(s.dialog, XmDIALOG_DIR_LIST);
  s.fileList = XmFileSelectionBoxGetChild(s.dialog, XmDIALOG_LIST);
  s.listView = XtParent(s.fileList);
  s.field = XmFileSelectionBoxGetChild(s.dialog, XmDIALOG_TEXT);
  s.folder = FS_DirText(s.dialog);
  s.ok = XmFileSelectionBoxGetChild(s.dialog, XmDIALOG_OK_BUTTON);
  s.cancel = XmFileSelectionBoxGetChild(s.dialog, XmDIALOG_CANCEL_BUTTON);
  XtSetArg(a[0], XmNmaxLength, s.maxLen);
  XtSetValues(s.field, a, 1);

  // The work area: the caption, the folder shown, the way up and the
  // caller's filters.
  n = 0;
  XtSetArg(a[n], XmNorientation, XmVERTICAL), ++n;
  XtSetArg(a[n], XmNmarginWidth, 0), ++n;
  XtSetArg(a[n], XmNmarginHeight, 0), ++n;
  Widget work = XmCreateRowColumn(s.dialog, (char*)"work", a, n);
  XmString xmCap = xmText(cap);
  n = 0;
  XtSetArg(a[n], XmNlabelString, xmCap), ++n;
  XtSetArg(a[n], XmNalignment, XmALIGNMENT_BEGINNING), ++n;
  s.caption = XmCreateLabel(work, (char*)"caption", a, n);
  XmStringFree(xmCap);
  XtManageChild(s.caption);

  n = 0;
  XtSetArg(a[n], XmNorientation, XmHORIZONTAL), ++n;
  XtSetArg(a[n], XmNmarginWidth, 0), ++n;
  XtSetArg(a[n], XmNmarginHeight, 0), ++n;
  XtSetArg(a[n], XmNspacing, 12), ++n;
  Widget typeRow = XmCreateRowColumn(work, (char*)"typeRow", a, n);
  Widget pulldown = XmCreatePulldownMenu(typeRow, (char*)"filterMenu", nullptr, 0);
  for (size_t i = 0; i < s.filters.size(); ++i) {
    // An empty pattern lets everything through: say so.
    XmString lab = xmText(s.filters[i].empty() ? "*" : s.filters[i]);
    XtSetArg(a[0], XmNlabelString, lab);
    Widget b = XmCreatePushButton(pulldown, (char*)"filterChoice", a, 1);
    XmStringFree(lab);
    XtAddCallback(b, XmNactivateCallback, filterChosen, &s);
    XtManageChild(b);
    s.filterButtons.push_back(b);
  }
  XmString xmTypes = xmText("Files of type");
  n = 0;
  XtSetArg(a[n], XmNsubMenuId, pulldown), ++n;
  XtSetArg(a[n], XmNlabelString, xmTypes), ++n;
  XtSetArg(a[n], XmNmenuHistory, s.filterButtons[(size_t)s.filterIdx]), ++n;
  Widget option = XmCreateOptionMenu(typeRow, (char*)"filter", a, n);
  XmStringFree(xmTypes);
  XtManageChild(option);
  s.filter = XmOptionButtonGadget(option);

  XtManageChild(typeRow);
  XtManageChild(work);

  XtAddCallback(s.dialog, XmNokCallback, okPressed, &s);
  XtAddCallback(s.dialog, XmNcancelCallback, cancelPressed, &s);
  XtAddCallback(s.fileList, XmNbrowseSelectionCallback, fileRowChosen, &s);
  XtAddCallback(s.fileList, XmNsingleSelectionCallback, fileRowChosen, &s);
  XtAddCallback(s.dirList, XmNbrowseSelectionCallback, dirRowChosen, &s);
  XtAddCallback(s.dirList, XmNsingleSelectionCallback, dirRowChosen, &s);

  // The first listing, then the name from the buffer.
  XtSetArg(a[0], XmNdirectory, xmDir);
  XtSetArg(a[1], XmNpattern, xmPattern);
  XtSetValues(s.dialog, a, 2);
  XmStringFree(xmDir);
  XmStringFree(xmPattern);
  enter(&s, dir);
  setField(&s, initialField);

  MapWatch watch;
  watch.shell = XtParent(s.dialog);
  watch.title = t;
  watch.report = [&s, cap]() {
    reportRect("item caption", s.caption, cap.c_str());
    reportRect("item folder", s.folder, s.dir.c_str());
    reportUp(&s);
    reportRect("item list", s.listView, "");
    reportRect("item filter", s.filter, s.filters[(size_t)s.filterIdx].c_str());
    reportRect("item field", s.field, fieldText(s.field).c_str());
    reportRect("item ok", s.ok, "OK");
    reportRect("item cancel", s.cancel, "Cancel");
    reportRows(&s);
    s.shown = true;
  };
  watchMapping(&watch);
  runModal(s.dialog, &s.done, parentShell);
  unwatchMapping(&watch);
  if (s.pendingReport) XtRemoveTimeOut(s.pendingReport);
  s.pendingReport = 0;

  // A close by the window manager is a cancel with what the field holds.
  std::string shownPath = s.result ? s.chosen : fieldText(s.field);
  if (shownPath.size() > (size_t)s.maxLen) shownPath.resize((size_t)s.maxLen);
  reportLine("closed File Select %s %d %s", s.result ? "ok" : "cancel", s.filterIdx,
             quoted(shownPath.c_str()).c_str());
  filterIndex = s.filterIdx;
  if (s.result && filename) {
    std::string out = s.chosen.size() > (size_t)s.maxLen ? s.chosen.substr(0, (size_t)s.maxLen) : s.chosen;
    std::memcpy(filename, out.data(), out.size());
    filename[out.size()] = '\0';
  }
  open().erase(std::find(open().begin(), open().end(), &s));
  XtDestroyWidget(XtParent(s.dialog));
  return s.result ? 1 : 0;
}
