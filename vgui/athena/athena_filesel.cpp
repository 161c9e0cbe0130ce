// Athena backend: the file selector. A folder listing (folders first), a way
// up, the caller's filter choices, a path field and OK/Cancel, in a modal
// transient shell.
#include <X11/IntrinsicP.h>
#include <X11/Xaw/Command.h>
#include <X11/Xaw/Label.h>
#include <X11/Xaw/List.h>
#include <X11/Xaw/ListP.h>
#include <X11/Xaw/Viewport.h>
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "athena_dialogs.h"
#include "xt/xt_files.h"

using namespace athena;

namespace {

// Selector state, allocated with new in FileSelect and freed with its shell. names, isDir and rows
// run in parallel, one entry per shown row. buf holds maxLen characters plus a terminator and is
// edited in place by the path field.
struct FileSel : ModalCtx {
  std::string dir;
  std::vector<std::string> names;   // shown rows: "name/" for folders
  std::vector<bool> isDir;
  // Pointers into the strings of names, handed to the List widget; they must be rebuilt whenever
  // names changes, which relist does.
  std::vector<const char*> rows;
  const char* const* filters = nullptr;
  int nFilters = 0;
  int filterIdx = 0;
  int maxLen = 0;
  int result = 0;
  Widget folder = nullptr, list = nullptr, view = nullptr, filter = nullptr, field = nullptr;
  // A click counts as a double click when it hits lastIndex again less than 500 ms after lastTime.
  int lastIndex = -1;
  Time lastTime = 0;
  // Set by the report callback; until then relist prints no rows, so rows are only reported once
  // the dialog has real geometry.
  bool shown = false;
  vBaseWindow* parent = nullptr;      // owner of the notices the selector gives
};

// Row i's top is internal_height + i * row_height in list coordinates, translated to root
// coordinates. For example, internal_height 2 and row_height 15 put row 3 at y 47. Prints nothing
// when reporting is off.
void reportRows(FileSel* s) {
  if (!reporting()) return;
  ListWidget lw = (ListWidget)s->list;
  for (size_t i = 0; i < s->names.size(); ++i) {
    int y = lw->list.internal_height + (int)i * lw->list.row_height;
    Window child;
    int rx = 0, ry = 0;
    XTranslateCoordinates(XtDisplay(s->list), XtWindow(s->list), DefaultRootWindow(XtDisplay(s->list)),
                          lw->list.internal_width, y, &rx, &ry, &child);
    reportLine("row %d %d %d %d %d %s", (int)i, rx, ry, lw->list.col_width, lw->list.row_height,
               s->names[i].c_str());
  }
  reportLine("ready list");
}

// Folders are listed whatever the filter, so navigation is always possible; only files must match
// the current filter. Order is "../" (except at the root), sorted folders with a trailing slash,
// then sorted files. A folder that cannot be opened lists only "../", or nothing at "/".
void relist(FileSel* s) {
  s->names.clear();
  s->isDir.clear();
  std::vector<std::string> dirs, files;
  if (DIR* d = opendir(s->dir.c_str())) {
    while (dirent* e = readdir(d)) {
      const char* n = e->d_name;
      if (n[0] == '.') continue;  // hidden files, "." and ".."
      if (isDirectory(joinPath(s->dir, n)))
        dirs.push_back(n);
      else if (matches(s->filters[s->filterIdx], n))
        files.push_back(n);
    }
    closedir(d);
  }
  std::sort(dirs.begin(), dirs.end(), byName);
  std::sort(files.begin(), files.end(), byName);
  if (s->dir != "/") {
    s->names.push_back("../");
    s->isDir.push_back(true);
  }
  for (auto& d : dirs) {
    s->names.push_back(d + "/");
    s->isDir.push_back(true);
  }
  for (auto& f : files) {
    s->names.push_back(f);
    s->isDir.push_back(false);
  }
  // Pointers are taken only after names has stopped growing, since push_back may move its strings.
  s->rows.clear();
  for (auto& n : s->names) s->rows.push_back(n.c_str());
  // With no rows the widget shows one blank line. The array is static so it outlives this call
  // while the widget shows it.
  static const char* empty[] = {""};
  if (s->rows.empty())
    XawListChange(s->list, empty, 1, 0, True);
  else
    XawListChange(s->list, s->rows.data(), (int)s->rows.size(), 0, True);
  // The old index belongs to the previous listing; without this reset, a click on the same
  // position after a change could count as a double click.
  s->lastIndex = -1;
  Arg a[1];
  XtSetArg(a[0], XtNlabel, s->dir.c_str());
  XtSetValues(s->folder, a, 1);
  // Back to the top of the listing.
  if (XtIsRealized(s->view)) XawViewportSetCoordinates(s->view, 0, 0);
  if (s->shown) reportRows(s);
}

// Clears the field before relisting, so no name from the old folder is left behind.
void enter(FileSel* s, const std::string& path) {
  s->dir = canonical(path);
  setField(s->field, s->buf.data(), s->maxLen, "");
  relist(s);
}

// typedPath interprets the field against dir. A folder is entered and the selector stays open, and
// a refusal shows its reason in a notice. Anything else is written back as the final path, and
// done ends the modal loop with result 1.
void accept(FileSel* s) {
  const Typed t = typedPath(s->dir, s->buf.data(), s->maxLen);
  if (t.kind == Typed::Folder) return enter(s, t.path);
  // The selector stays open for another try.
  if (t.kind == Typed::Refused) return vplat::Notice(s->parent, "Notice", t.why.c_str());
  setField(s->field, s->buf.data(), s->maxLen, t.path.c_str());
  s->result = 1;
  s->done = true;
}

// A single click copies the row's path into the field. A second click on the same row within 500
// ms opens a folder, or accepts a file. Times come from the last processed event's timestamp.
void rowChosen(Widget w, XtPointer data, XtPointer callData) {
  FileSel* s = static_cast<FileSel*>(data);
  auto* r = static_cast<XawListReturnStruct*>(callData);
  int i = r->list_index;
  // Also catches the blank placeholder row of an empty listing: index 0 with names empty.
  if (i < 0 || i >= (int)s->names.size()) return;
  Time now = XtLastTimestampProcessed(XtDisplay(w));
  bool twice = i == s->lastIndex && now - s->lastTime < 500;
  s->lastIndex = i;
  s->lastTime = now;
  std::string name = s->names[i];
  // Drops the trailing slash of a folder row.
  if (s->isDir[i]) name.pop_back();
  // ".." cuts dir at its last slash, so "/home/a" gives "/home" and "/home" gives "", which the
  // next line turns into "/".
  std::string full = name == ".." ? s->dir.substr(0, s->dir.find_last_of('/')) : joinPath(s->dir, name);
  if (full.empty()) full = "/";
  if (twice) {
    if (s->isDir[i]) enter(s, full);
    else {
      setField(s->field, s->buf.data(), s->maxLen, pathFor(full, s->maxLen).c_str());
      accept(s);
    }
    return;
  }
  setField(s->field, s->buf.data(), s->maxLen, pathFor(full, s->maxLen).c_str());
}

// The "  >" marker shows that the button cycles, and appears only when there is more than one
// filter.
void showFilter(FileSel* s) {
  std::string text = std::string("Filter: ") + s->filters[s->filterIdx];
  if (s->nFilters > 1) text += "  >";
  Arg a[1];
  XtSetArg(a[0], XtNlabel, text.c_str());
  XtSetValues(s->filter, a, 1);
}

}  // namespace

// Returns 1 and copies the chosen path into filename on OK, and 0 on cancel. filterIndex receives
// the last filter shown in both cases.
int vplat::FileSelect(vBaseWindow* parent, const char* title, const char* caption, char* filename,
                      int maxLen, const char* const* filter, int& filterIndex, int doOpen) {
  (void)doOpen;
  static const char* const anyFile[] = {"*", nullptr};
  auto* sp = new FileSel;
  FileSel& s = *sp;
  // A null or empty filter list falls back to "*".
  s.filters = filter && filter[0] ? filter : anyFile;
  while (s.filters[s.nFilters]) ++s.nFilters;
  // An out-of-range starting index falls back to the first filter.
  s.filterIdx = filterIndex >= 0 && filterIndex < s.nFilters ? filterIndex : 0;
  // A negative maxLen becomes 0; buf always has room for a terminator.
  s.maxLen = maxLen > 0 ? maxLen : 0;
  s.buf.assign((size_t)s.maxLen + 1, 0);
  s.parent = parent;

  // Where to start: the path in the buffer (its folder, and the name in the
  // field), else the current directory.
  std::string start = filename ? std::string(filename, strnlen(filename, (size_t)s.maxLen)) : "";
  std::string initialField;
  // A relative start is taken from the current directory. A folder is opened with an empty field.
  // Otherwise its parent folder is opened, or the current directory if that is not a folder, and
  // the typed text stays in the field.
  if (!start.empty()) {
    std::string full = joinPath(currentDir(), start);
    if (isDirectory(full)) {
      s.dir = canonical(full);
    } else {
      size_t slash = full.find_last_of('/');
      // A slash at index 0, as in "/a.txt", means the parent is the root.
      std::string d = slash == 0 ? "/" : full.substr(0, slash);
      s.dir = isDirectory(d) ? canonical(d) : currentDir();
      initialField = start;
    }
  } else {
    s.dir = currentDir();
  }

  Widget parentShell = shellOf(parent);
  newModalShell(&s, parentShell, title && *title ? title : "File Select");
  Arg a[10];
  int n = 0;
  XtSetArg(a[n], XtNlabel, caption && *caption ? caption : "Choose a file"), ++n;
  XtSetArg(a[n], XtNjustify, XtJustifyLeft), ++n;
  Widget cap = formChild("caption", labelWidgetClass, s.form, nullptr, nullptr, a, n);

  n = 0;
  XtSetArg(a[n], XtNlabel, "Folder:"), ++n;
  XtSetArg(a[n], XtNwidth, 60), ++n;
  XtSetArg(a[n], XtNjustify, XtJustifyLeft), ++n;
  Widget folderLabel = formChild("folderLabel", labelWidgetClass, s.form, nullptr, cap, a, n);
  n = 0;
  XtSetArg(a[n], XtNlabel, s.dir.c_str()), ++n;
  XtSetArg(a[n], XtNwidth, 330), ++n;
  XtSetArg(a[n], XtNresize, False), ++n;
  XtSetArg(a[n], XtNjustify, XtJustifyLeft), ++n;
  s.folder = formChild("folder", labelWidgetClass, s.form, folderLabel, cap, a, n);
  // The same parent step as the ".." row. This lambda and the ones below capture s by reference; s
  // lives until the shell is destroyed, after runModal returns.
  Widget up = addButton(&s, "up", "Up", s.folder, cap, false, [&s]() {
    std::string p = s.dir.substr(0, s.dir.find_last_of('/'));
    enter(&s, p.empty() ? "/" : p);
  });
  addTip(up, "Parent folder");

  n = 0;
  XtSetArg(a[n], XtNallowVert, True), ++n;
  XtSetArg(a[n], XtNforceBars, True), ++n;
  XtSetArg(a[n], XtNuseRight, True), ++n;
  XtSetArg(a[n], XtNwidth, 440), ++n;
  XtSetArg(a[n], XtNheight, 220), ++n;
  XtSetArg(a[n], XtNborderWidth, 1), ++n;
  // A viewport 440 by 220 with an always-present vertical bar; the single-column list inside is
  // 420 wide.
  s.view = formChild("view", viewportWidgetClass, s.form, nullptr, folderLabel, a, n);
  n = 0;
  XtSetArg(a[n], XtNdefaultColumns, 1), ++n;
  XtSetArg(a[n], XtNforceColumns, True), ++n;
  XtSetArg(a[n], XtNverticalList, True), ++n;
  XtSetArg(a[n], XtNborderWidth, 0), ++n;
  XtSetArg(a[n], XtNwidth, 420), ++n;
  s.list = XtCreateManagedWidget("files", listWidgetClass, s.view, a, n);
  XtAddCallback(s.list, XtNcallback, rowChosen, &s);

  n = 0;
  XtSetArg(a[n], XtNlabel, "Filter"), ++n;
  // Wraps modulo nFilters; with one filter the index stays 0 and the folder is simply listed
  // again.
  s.filter = addButton(&s, "filter", "Filter", nullptr, s.view, false, [&s]() {
    s.filterIdx = (s.filterIdx + 1) % s.nFilters;
    showFilter(&s);
    relist(&s);
  });
  if (s.nFilters > 1) addTip(s.filter, "Next filter");
  showFilter(&s);

  n = 0;
  XtSetArg(a[n], XtNlabel, "File:"), ++n;
  XtSetArg(a[n], XtNwidth, 60), ++n;
  XtSetArg(a[n], XtNjustify, XtJustifyLeft), ++n;
  Widget fieldLabel = formChild("fieldLabel", labelWidgetClass, s.form, nullptr, s.filter, a, n);
  // snprintf truncates the initial text to maxLen characters.
  std::snprintf(s.buf.data(), s.buf.size(), "%s", initialField.c_str());
  s.field = addField(&s, "path", s.buf.data(), s.maxLen, 372, fieldLabel, s.filter);

  Widget ok = addButton(&s, "ok", "  OK  ", nullptr, s.field, true, [&s]() { accept(&s); });
  Widget cancel = addButton(&s, "cancel", "Cancel", ok, s.field, false, [&s]() {
    s.result = 0;
    s.done = true;
  });
  // Pushes OK 300 pixels right of the left edge, with Cancel following it.
  n = 0;
  XtSetArg(a[n], XtNhorizDistance, 300), ++n;
  XtSetValues(ok, a, n);

  // Return behaves like OK and Escape like Cancel.
  s.onReturn = [&s]() { accept(&s); };
  s.onEscape = [&s]() {
    s.result = 0;
    s.done = true;
  };
  // Reports every item's rectangle and the rows, then sets shown so that later relists report
  // their rows too.
  s.report = [&s, cap, up, ok, cancel, caption]() {
    reportRect("item caption", cap, caption && *caption ? caption : "Choose a file");
    reportRect("item folder", s.folder, s.dir.c_str());
    reportRect("item up", up, "Up");
    reportRect("item list", s.view, "");
    reportRect("item filter", s.filter, s.filters[s.filterIdx]);
    reportRect("item field", s.field, s.buf.data());
    reportRect("item ok", ok, "OK");
    reportRect("item cancel", cancel, "Cancel");
    reportRows(&s);
    s.shown = true;
  };
  // Realized before the first listing, so the viewport exists when relist scrolls it to the top.
  XtRealizeWidget(s.shell);
  relist(&s);

  runModal(&s, parentShell);

  reportLine("closed File Select %s %d %s", s.result ? "ok" : "cancel", s.filterIdx, s.buf.data());
  filterIndex = s.filterIdx;
  int result = s.result;
  // Copies the field text with its terminator, and only on OK.
  if (result && filename) std::memcpy(filename, s.buf.data(), std::strlen(s.buf.data()) + 1);
  // Detached before the shell is destroyed, so events still reaching its widgets no longer touch
  // s.
  forgetModal(&s);
  XtDestroyWidget(s.shell);  // frees s as well
  return result;
}
