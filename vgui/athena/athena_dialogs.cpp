// Athena backend: modal dialogs. Dialogs built from CommandObject tables, the
// notice box and the reply box; each runs in a transient shell with an
// exclusive grab and a nested event loop, so timers keep firing while the
// parent window takes no input.
#include <X11/IntrinsicP.h>
#include <X11/Shell.h>
#include <X11/keysym.h>
#include <X11/Xaw/AsciiText.h>
#include <X11/Xaw/Command.h>
#include <X11/Xaw/Form.h>
#include <X11/Xaw/Label.h>

#include <cstring>

#include "athena_dialogs.h"

#include <cstdio>

using namespace athena;

namespace {

// Maps each dialog shell to its context. newModalShell adds entries and forgetModal removes them.
std::map<Widget, ModalCtx*>& modalCtx() {
  static std::map<Widget, ModalCtx*> m;
  return m;
}

// Walks from the widget up through its parents to the first registered dialog shell; a widget
// outside any dialog gives null.
ModalCtx* ctxOf(Widget w) {
  for (; w; w = XtParent(w)) {
    auto it = modalCtx().find(w);
    if (it != modalCtx().end()) return it->second;
  }
  return nullptr;
}

void modalGone(Widget, XtPointer data, XtPointer);

// Bound as vDialogReturn in the text field's translations, so Return in a field acts on the dialog
// that holds it.
void returnAction(Widget w, XEvent*, String*, Cardinal*) {
  if (ModalCtx* m = ctxOf(w))
    if (m->onReturn) m->onReturn();
}

void escapeAction(Widget w, XEvent*, String*, Cardinal*) {
  if (ModalCtx* m = ctxOf(w))
    if (m->onEscape) m->onEscape();
}

// Key handler on both the dialog form and its shell. The keysym is read unshifted. Return, keypad
// Enter and Escape go to their callbacks when those exist; every other key, and Return or Escape
// without a callback, goes to onKey.
void dialogKey(Widget, XtPointer data, XEvent* ev, Boolean*) {
  if (ev->type != KeyPress) return;
  ModalCtx* m = static_cast<ModalCtx*>(data);
  KeySym ks = XLookupKeysym(&ev->xkey, 0);
  if ((ks == XK_Return || ks == XK_KP_Enter) && m->onReturn) m->onReturn();
  else if (ks == XK_Escape && m->onEscape) m->onEscape();
  else if (m->onKey) m->onKey(ks);
}

void dialogMapped(Widget w, XtPointer data, XEvent* ev, Boolean*) {
  ModalCtx* m = static_cast<ModalCtx*>(data);
  if (ev->type == UnmapNotify) return;
  // Only a mapping takes the focus and reports; other structure events are ignored.
  if (ev->type != MapNotify) return;
  // Without a window manager nothing gives the dialog the keyboard: take it
  // while the focus follows the pointer, and give it back on close.
  Window focus;
  int revert;
  XGetInputFocus(XtDisplay(w), &focus, &revert);
  // PointerRoot or None means no window holds the focus, so the dialog takes it.
  if (focus == PointerRoot || focus == None) {
    m->tookFocus = true;
    // RevertToPointerRoot: if the dialog's window goes away, the focus follows the pointer again.
    XSetInputFocus(XtDisplay(w), XtWindow(w), RevertToPointerRoot, CurrentTime);
  }
  if (reporting()) {
    // Reports the dialog itself first, then its items through m->report, then the line that marks
    // it ready.
    reportRect("dialog", w, m->title.c_str());
    if (m->report) m->report();
    reportLine("ready dialog");
  }
}

void closeByWM(void* data) {
  ModalCtx* m = static_cast<ModalCtx*>(data);
  // A close from the window manager acts as Escape, or as Return when no Escape action is set;
  // with neither set, it does nothing.
  if (m->onEscape) m->onEscape();
  else if (m->onReturn) m->onReturn();
}

void registerActions() {
  // Actions are added to the application context once per process.
  static bool done = false;
  if (done) return;
  done = true;
  static XtActionsRec actions[] = {{(String) "vDialogReturn", returnAction},
                                   {(String) "vDialogEscape", escapeAction}};
  XtAppAddActions(app().ctx, actions, XtNumber(actions));
}

// Destroy callback of the shell: the context lives as long as its shell and is deleted with it.
void modalGone(Widget, XtPointer data, XtPointer) {
  ModalCtx* m = static_cast<ModalCtx*>(data);
  forgetModal(m);
  delete m;
}

void commandDone(Widget, XtPointer data, XtPointer) {
  // data is a heap function owned by the context's callbacks list; forgetModal may have replaced
  // it with an empty one.
  auto* fn = static_cast<std::function<void()>*>(data);
  (*fn)();
}

}  // namespace

// Creates the dialog's transient shell and its Form and registers the context. The shell is not
// popped up here; runModal does that. With no parent shell, the application shell is the parent.
Widget athena::newModalShell(ModalCtx* m, Widget parentShell, const char* title) {
  registerActions();
  App& a = app();
  Widget parent = parentShell ? parentShell : a.appShell;
  Arg args[6];
  int n = 0;
  XtSetArg(args[n], XtNtitle, title), ++n;
  XtSetArg(args[n], XtNiconName, title), ++n;
  XtSetArg(args[n], XtNtransientFor, parent), ++n;
  XtSetArg(args[n], XtNallowShellResize, True), ++n;
  XtSetArg(args[n], XtNinput, True), ++n;
  m->shell = XtCreatePopupShell("dialog", transientShellWidgetClass, parent, args, n);
  m->title = title ? title : "";
  m->form = XtCreateManagedWidget("dialogForm", formWidgetClass, m->shell, nullptr, 0);
  // Registered under the shell, so ctxOf can find the context from any widget in the dialog.
  modalCtx()[m->shell] = m;
  XtAddCallback(m->shell, XtNdestroyCallback, modalGone, m);
  XtAddEventHandler(m->form, KeyPressMask, False, dialogKey, m);
  XtAddEventHandler(m->shell, KeyPressMask, False, dialogKey, m);
  XtAddEventHandler(m->shell, StructureNotifyMask, False, dialogMapped, m);
  return m->shell;
}

athena::ModalCtx::~ModalCtx() {
  // Frees the button functions that addButton allocated.
  for (auto* f : callbacks) delete f;
}

// Unregisters the dialog and disarms its callbacks, so events that arrive before the shell's
// destruction do nothing.
void athena::forgetModal(ModalCtx* m) {
  if (m->shell) modalCtx().erase(m->shell);
  m->onReturn = nullptr;
  m->onEscape = nullptr;
  m->report = nullptr;
  m->onKey = nullptr;
  m->doneFlag = nullptr;
  // Button functions are emptied rather than freed, because their callbacks still hold pointers to
  // them until the shell is destroyed.
  for (auto* f : m->callbacks) *f = [] {};
}

namespace {

// Places a Form child right of `left` and below `above` (either may be null)
// and pins it to the top-left corner when the form grows; fills kFormPlacing
// arguments of `a`.
constexpr int kFormPlacing = 6;
// Chaining every side to the top or left keeps the child's position and size fixed when the Form
// grows.
int formPlacing(Arg* a, Widget left, Widget above) {
  int n = 0;
  XtSetArg(a[n], XtNfromHoriz, left), ++n;
  XtSetArg(a[n], XtNfromVert, above), ++n;
  XtSetArg(a[n], XtNleft, XawChainLeft), ++n;
  XtSetArg(a[n], XtNright, XawChainLeft), ++n;
  XtSetArg(a[n], XtNtop, XawChainTop), ++n;
  XtSetArg(a[n], XtNbottom, XawChainTop), ++n;
  return n;
}

}  // namespace

Widget athena::formChild(const char* name, WidgetClass cls, Widget form, Widget left, Widget above,
                         Arg* extra, int nExtra) {
  Arg a[20];
  int n = formPlacing(a, left, above);
  // Extra arguments beyond the 20-entry array are dropped.
  for (int i = 0; i < nExtra && n < 20; ++i) a[n++] = extra[i];
  return XtCreateManagedWidget(name, cls, form, a, n);
}

Widget athena::addButton(ModalCtx* m, const char* name, const char* label, Widget left, Widget above,
                         bool isDefault, std::function<void()> fn) {
  Arg a[2];
  int n = 0;
  XtSetArg(a[n], XtNlabel, label), ++n;
  if (isDefault) XtSetArg(a[n], XtNborderWidth, 2), ++n;
  Widget b = formChild(name, commandWidgetClass, m->form, left, above, a, n);
  // The function is moved to the heap because its callback needs a stable pointer; the context
  // frees it.
  auto* f = new std::function<void()>(std::move(fn));
  m->callbacks.push_back(f);
  XtAddCallback(b, XtNcallback, commandDone, f);
  return b;
}

// The text widget edits `buffer` in place and stops at maxLen characters, so the buffer needs
// maxLen+1 bytes and must outlive the field.
Widget athena::addField(ModalCtx* m, const char* name, char* buffer, int maxLen, int width, Widget left,
                        Widget above) {
  static XtTranslations keys = XtParseTranslationTable(
      "<Key>Return: vDialogReturn()\n<Key>KP_Enter: vDialogReturn()\n<Key>Escape: vDialogEscape()\n");
  Arg a[8];
  int n = 0;
  XtSetArg(a[n], XtNuseStringInPlace, True), ++n;
  XtSetArg(a[n], XtNstring, buffer), ++n;
  XtSetArg(a[n], XtNlength, maxLen), ++n;
  XtSetArg(a[n], XtNeditType, XawtextEdit), ++n;
  XtSetArg(a[n], XtNwidth, width), ++n;
  XtSetArg(a[n], XtNborderWidth, 1), ++n;
  XtSetArg(a[n], XtNdisplayCaret, True), ++n;
  Widget t = formChild(name, asciiTextWidgetClass, m->form, left, above, a, n);
  // Return and Escape run the dialog actions instead of the text widget's own bindings.
  XtOverrideTranslations(t, keys);
  // Keys typed anywhere over the form or shell go to this field; the last field added keeps the
  // focus.
  XtSetKeyboardFocus(m->form, t);
  XtSetKeyboardFocus(m->shell, t);
  // Places the caret after the existing text.
  XawTextSetInsertionPoint(t, (XawTextPosition)std::strlen(buffer));
  return t;
}

void athena::setField(Widget t, char* buffer, int maxLen, const char* text) {
  // Copies at most maxLen characters. For example, with maxLen 5, "abcdefg" becomes "abcde".
  std::snprintf(buffer, (size_t)maxLen + 1, "%s", text ? text : "");
  Arg a[2];
  // Setting the string again makes the widget read the new buffer contents.
  XtSetArg(a[0], XtNstring, buffer);
  XtSetArg(a[1], XtNlength, maxLen);
  XtSetValues(t, a, 2);
  XawTextSetInsertionPoint(t, (XawTextPosition)std::strlen(buffer));
}

// Pops up the dialog with an exclusive grab and runs a nested event loop until the dialog is
// finished, then pops it down and gives back any focus it took.
void athena::runModal(ModalCtx* m, Widget parentShell) {
  hideTip();
  m->done = false;
  m->tookFocus = false;
  centreOver(m->shell, parentShell);
  // A dialog shown again keeps the handler of its first showing: one close
  // from the window manager is one Cancel.
  if (!m->deleteInstalled) {
    installDelete(m->shell, closeByWM, m);
    m->deleteInstalled = true;
  }
  XtPopup(m->shell, XtGrabExclusive);
  // Counts nested modal loops while this dialog is up.
  ++app().modalDepth;
  // Ends when m->done is set (notice and reply) or when the framework's flag goes true (table
  // dialogs). XtAppNextEvent also runs due timeouts while it waits.
  while (!m->done && !(m->doneFlag && *m->doneFlag)) {
    XEvent ev;
    XtAppNextEvent(app().ctx, &ev);
    XtDispatchEvent(&ev);
  }
  --app().modalDepth;
  XtPopdown(m->shell);
  // Returns the focus to the pointer only if dialogMapped took it.
  if (m->tookFocus) XSetInputFocus(app().dpy, PointerRoot, RevertToPointerRoot, CurrentTime);
  XFlush(app().dpy);
}

// --- Dialogs built from tables ---------------------------------------------------

namespace {

// Adds the framework's dialog to the modal context.
struct TableDialog : ModalCtx {
  vDialog* d = nullptr;
};

// Builds a table dialog once: each row until KIND_END becomes a control placed by rightOf/below,
// and Return, Escape, arrow keys and reporting are bound to the framework.
void buildTableDialog(vDialog* d, vPlatWindow* pw) {
  auto* m = new TableDialog;
  m->d = d;
  pw->isDialog = true;
  pw->shell = newModalShell(m, shellOf(d->parent()), d->title());
  pw->top = m->form;
  Widget prev = nullptr, prevAbove = nullptr;
  std::map<int, Widget> byId;
  std::map<Widget, Widget> aboveOf;
  for (CommandObject* c = d->commands(); c && c->kind != KIND_END; ++c) {
    Control* ctl = newControl(pw, c, m->form);
    Widget w = ctl->box;
    // rightOf and below name the ids of earlier rows. A missing id gives null, which leaves that
    // side at the form's edge.
    Widget left = c->rightOf ? byId[c->rightOf] : nullptr;
    Widget above = c->below ? byId[c->below] : nullptr;
    // A row with neither link goes right of the previous one, on the same line.
    if (!c->rightOf && !c->below && prev) {  // next in line
      left = prev;
      above = prevAbove;
    }
    Arg a[kFormPlacing];
    // The placing is set after creation, because newControl builds the widget without Form
    // constraints.
    XtSetValues(w, a, formPlacing(a, left, above));
    if (c->kind == KIND_LABEL || c->kind == KIND_BLANK) {
      // Line labels up with the controls beside them.
      XtSetArg(a[0], XtNvertDistance, 10);
      XtSetValues(w, a, 1);
    }
    byId[c->id] = w;
    prev = w;
    prevAbove = above;
  }
  m->onReturn = [d]() { vevent_DefaultButton(d); };
  // Decided at build time; without a Cancel row, Escape does nothing.
  bool hasCancel = byId.count(CMD_CANCEL) != 0;
  m->onEscape = [d, hasCancel]() {
    if (hasCancel) vevent_Control(d, CMD_CANCEL, 0);
  };
  m->onKey = [pw](KeySym ks) {
    // Up and Right step +1, Down and Left step -1, and every other key is ignored; only the first
    // spinner in the window is stepped.
    int delta = (ks == XK_Up || ks == XK_Right) ? 1 : (ks == XK_Down || ks == XK_Left) ? -1 : 0;
    if (!delta) return;
    for (Control* c : pw->controls)
      if (c->kind == KIND_SPINNER) {
        vevent_SpinnerStep(c->owner, c->id, delta);
        break;
      }
  };
  m->report = [pw]() {
    for (Control* c : pw->controls) {
      char what[64];
      std::snprintf(what, sizeof what, "control %d %d", c->id, (int)c->kind);
      // A spinner reports the list entry at its stored value; other controls, and out-of-range
      // values, report the control's text.
      const char** list = c->kind == KIND_SPINNER && c->cmd ? static_cast<const char**>(c->cmd->items) : nullptr;
      const int at = storedValue(c);
      reportRect(what, c->w, list && at >= 0 && at < listCount(list) ? list[at] : c->text.c_str());
      if (c->kind == KIND_SPINNER) {
        std::snprintf(what, sizeof what, "spindown %d %d", c->id, (int)c->kind);
        reportRect(what, c->down, "");
        std::snprintf(what, sizeof what, "spinup %d %d", c->id, (int)c->kind);
        reportRect(what, c->up, "");
      }
    }
  };
  // runModal stops when the framework marks this dialog done.
  m->doneFlag = &vFramework::dialog(d).done;
  showStored(pw);
  pw->built = true;
  dialogs()[d] = m;
}

}  // namespace

std::map<vDialog*, ModalCtx*>& athena::dialogs() {
  static std::map<vDialog*, ModalCtx*> m;
  return m;
}

void vplat::DialogRunModal(vDialog* d) {
  vPlatWindow* pw = platOf(d);
  if (!pw->built) buildTableDialog(d, pw);
  ModalCtx* m = dialogs()[d];
  for (Control* c : pw->controls)
    if (c->cmd && (c->cmd->attrs & ATTR_MESSAGE)) showString(c, d->message());
  // Reset before each run, so a dialog shown again waits for a new close.
  vFramework::dialog(d).done = false;
  runModal(m, shellOf(d->parent()));
  reportLine("closed dialog %d", vFramework::dialog(d).endId);
}

void vplat::DialogHide(vDialog* d) {
  // Only pops the shell down; the modal loop keeps running until the dialog is marked done.
  if (vFramework::plat(d) && vFramework::plat(d)->shell) XtPopdown(vFramework::plat(d)->shell);
}

void vplat::DialogDestroy(vDialog* d) {
  vPlatWindow* pw = vFramework::plat(d);
  if (!pw) return;
  auto it = dialogs().find(d);
  if (it != dialogs().end()) {
    // The context is forgotten here but deleted by modalGone when its shell is destroyed below.
    forgetModal(it->second);  // freed with its shell
    dialogs().erase(it);
  }
  hideTip();
  if (pw->shell) XtDestroyWidget(pw->shell);
  delete pw;  // with its controls and the pictures they own
  vFramework::plat(d) = nullptr;
}

// --- Notice and reply boxes ----------------------------------------------------------

void vplat::Notice(vBaseWindow* parent, const char* title, const char* msg) {
  // Allocated on the heap; modalGone deletes it when the shell is destroyed at the end.
  ModalCtx& m = *new ModalCtx;
  Widget parentShell = shellOf(parent);
  newModalShell(&m, parentShell, title && *title ? title : "Notice");
  Arg a[3];
  XtSetArg(a[0], XtNlabel, msg ? msg : "");
  XtSetArg(a[1], XtNjustify, XtJustifyLeft);
  XtSetArg(a[2], XtNinternalWidth, 12);
  Widget text = formChild("message", labelWidgetClass, m.form, nullptr, nullptr, a, 3);
  auto finish = [&m]() { m.done = true; };
  Widget ok = addButton(&m, "ok", "  OK  ", nullptr, text, true, finish);
  // Centre the button under the text.
  XtWidgetGeometry tg, bg;
  XtQueryGeometry(text, nullptr, &tg);
  XtQueryGeometry(ok, nullptr, &bg);
  // Example: a text 200 wide and a button 60 wide give (200 - 60) / 2 + 4 = 74; a button wider
  // than the text gets the minimum of 4.
  int dist = ((int)tg.width - (int)bg.width) / 2 + 4;
  XtSetArg(a[0], XtNhorizDistance, dist > 4 ? dist : 4);
  XtSetValues(ok, a, 1);
  m.onReturn = finish;
  m.onEscape = finish;
  m.report = [&]() {
    reportRect("item message", text, msg);
    reportRect("item ok", ok, "OK");
  };
  runModal(&m, parentShell);
  reportLine("closed Notice ok");
  // Callbacks are disarmed before the destroy, which deletes the context through modalGone.
  forgetModal(&m);
  XtDestroyWidget(m.shell);
}

int vplat::Reply(vBaseWindow* parent, const char* title, const char* prompt, char* reply, int maxLen,
                     const char* dflt) {
  ModalCtx& m = *new ModalCtx;
  Widget parentShell = shellOf(parent);
  // A negative limit is treated as 0, which allows an empty answer only.
  if (maxLen < 0) maxLen = 0;
  std::vector<char>& buf = m.buf;
  buf.assign((size_t)maxLen + 1, 0);
  // The default is cut to maxLen characters.
  std::snprintf(buf.data(), buf.size(), "%s", dflt ? dflt : "");
  newModalShell(&m, parentShell, title && *title ? title : "Reply");
  Arg a[2];
  XtSetArg(a[0], XtNlabel, prompt ? prompt : "");
  XtSetArg(a[1], XtNjustify, XtJustifyLeft);
  Widget label = formChild("prompt", labelWidgetClass, m.form, nullptr, nullptr, a, 2);
  Widget field = addField(&m, "answer", buf.data(), maxLen, 200, nullptr, label);
  // Stays Cancel unless OK is chosen, so a close from the window manager also gives Cancel.
  int result = CMD_CANCEL;
  auto ok = [&]() {
    result = CMD_OK;
    m.done = true;
  };
  auto cancel = [&]() {
    result = CMD_CANCEL;
    m.done = true;
  };
  Widget okB = addButton(&m, "ok", "  OK  ", nullptr, field, true, ok);
  Widget cancelB = addButton(&m, "cancel", "Cancel", okB, field, false, cancel);
  m.onReturn = ok;
  m.onEscape = cancel;
  m.report = [&]() {
    reportRect("item prompt", label, prompt);
    reportRect("item field", field, buf.data());
    reportRect("item ok", okB, "OK");
    reportRect("item cancel", cancelB, "Cancel");
  };
  runModal(&m, parentShell);
  reportLine("closed Reply %s %s", result == CMD_OK ? "ok" : "cancel", buf.data());
  // Only OK copies the answer, including its terminator, so `reply` needs room for up to maxLen+1
  // bytes.
  if (result == CMD_OK && reply) {
    std::memcpy(reply, buf.data(), std::strlen(buf.data()) + 1);
  }
  forgetModal(&m);
  XtDestroyWidget(m.shell);
  return result;
}
