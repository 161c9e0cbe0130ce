// Motif backend: the notice box (a message dialog with one OK button) and
// the reply box (a prompt dialog with OK and Cancel).
#include <Xm/Xm.h>
#include <Xm/MessageB.h>
#include <Xm/SelectioB.h>
#include <Xm/TextF.h>

#include <cstring>

#include "motif_dialogs_builtin.h"

using namespace motif;
using namespace motif::builtin;

namespace motif {
namespace builtin {

namespace {

// On the first MapNotify that finds the keyboard on another real window, it records that window in
// focusBefore and moves the focus to the dialog. Then, only while reporting, it writes the
// dialog's rectangle, the caller's item lines and finally "ready dialog".
void shellMapped(Widget shell, XtPointer data, XEvent* ev, Boolean*) {
  if (ev->type != MapNotify) return;
  auto* w = static_cast<MapWatch*>(data);
  // Without a window manager the keyboard stays with the window below
  // (which took it to serve its mnemonics): give it to the dialog, which
  // hands it back on close.
  Window focus;
  int revert;
  XGetInputFocus(XtDisplay(shell), &focus, &revert);
  // tookFocus stops a later remap from overwriting focusBefore. PointerRoot and None mean no
  // window holds the keyboard, so there is nothing to hand back and the focus is left alone.
  if (!w->tookFocus && focus != XtWindow(shell) && focus != PointerRoot && focus != None) {
    w->tookFocus = true;
    w->focusBefore = focus;
    XSetInputFocus(XtDisplay(shell), XtWindow(shell), RevertToPointerRoot, CurrentTime);
  }
  if (!reporting()) return;
  // The shell may still be placed by the server: read its position now.
  XSync(XtDisplay(shell), False);
  reportRect("dialog", shell, w->title.c_str());
  if (w->report) w->report();
  reportLine("ready dialog");
}

}  // namespace

// Must run before runModal manages the dialog, or the first MapNotify, which is the one that takes
// the focus and reports, is missed.
void watchMapping(MapWatch* w) {
  XtAddEventHandler(w->shell, StructureNotifyMask, False, shellMapped, w);
}

// Clearing report matters because the callers' lambdas capture their locals by reference, and
// those locals end soon after this returns. The handler is removed only while the shell still
// exists.
void unwatchMapping(MapWatch* w) {
  if (w->shell && !w->shell->core.being_destroyed)
    XtRemoveEventHandler(w->shell, StructureNotifyMask, False, shellMapped, w);
  w->report = nullptr;
  if (w->tookFocus) {
    w->tookFocus = false;
    Display* dpy = app().dpy;
    XWindowAttributes at;
    // The window may have gone meanwhile: never set the focus on it then.
    XErrorHandler old = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    bool viewable = XGetWindowAttributes(dpy, w->focusBefore, &at) && at.map_state == IsViewable;
    if (viewable) XSetInputFocus(dpy, w->focusBefore, RevertToPointerRoot, CurrentTime);
    XSync(dpy, False);
    XSetErrorHandler(old);
  }
}

}  // namespace builtin
}  // namespace motif

namespace {

// Dialogs of a window without a shell, or of no window, go on the application shell.
Widget dialogParent(vBaseWindow* parent) {
  Widget p = shellOf(parent);
  return p ? p : app().appShell;
}

// Notice connects this to both OK and Cancel, so either one ends runModal's loop.
void setDone(Widget, XtPointer data, XtPointer) { *static_cast<bool*>(data) = true; }

struct ReplyState {
  bool done = false;
  bool ok = false;
};

void replyOk(Widget, XtPointer data, XtPointer) {
  auto* r = static_cast<ReplyState*>(data);
  r->ok = true;
  r->done = true;
}

void replyCancel(Widget, XtPointer data, XtPointer) {
  auto* r = static_cast<ReplyState*>(data);
  r->ok = false;
  r->done = true;
}

// XmTextFieldGetString returns an allocated copy: it is copied into a std::string and freed, and a
// null result gives "".
std::string fieldText(Widget field) {
  char* t = XmTextFieldGetString(field);
  std::string s = t ? t : "";
  XtFree(t);
  return s;
}

}  // namespace

// autoUnmanage is False, so the buttons only set done. runModal unmanages the dialog,
// unwatchMapping restores the focus, and then the shell is destroyed, in that order.
void vplat::Notice(vBaseWindow* parent, const char* title, const char* msg) {
  std::string t = title && *title ? title : "Notice";
  XmString xmTitle = xmText(t), xmMsg = xmText(msg ? msg : "");
  XmString okLabel = xmText("OK");
  Arg a[6];
  int n = 0;
  XtSetArg(a[n], XmNdialogTitle, xmTitle), ++n;
  XtSetArg(a[n], XmNmessageString, xmMsg), ++n;
  XtSetArg(a[n], XmNokLabelString, okLabel), ++n;
  XtSetArg(a[n], XmNautoUnmanage, False), ++n;
  XtSetArg(a[n], XmNmessageAlignment, XmALIGNMENT_BEGINNING), ++n;
  XtSetArg(a[n], XmNnoResize, True), ++n;
  Widget dialog = XmCreateInformationDialog(dialogParent(parent), (char*)"notice", a, n);
  XmStringFree(xmTitle);
  XmStringFree(xmMsg);
  XmStringFree(okLabel);
  XtUnmanageChild(XmMessageBoxGetChild(dialog, XmDIALOG_CANCEL_BUTTON));
  XtUnmanageChild(XmMessageBoxGetChild(dialog, XmDIALOG_HELP_BUTTON));
  Widget ok = XmMessageBoxGetChild(dialog, XmDIALOG_OK_BUTTON);
  Widget text = XmMessageBoxGetChild(dialog, XmDIALOG_MESSAGE_LABEL);
  // a[0] is reused for the OK button's margin once the dialog exists.
  XtSetArg(a[0], XmNmarginWidth, 12);
  XtSetValues(ok, a, 1);

  bool done = false;
  XtAddCallback(dialog, XmNokCallback, setDone, &done);
  XtAddCallback(dialog, XmNcancelCallback, setDone, &done);

  MapWatch watch;
  watch.shell = XtParent(dialog);
  watch.title = t;
  std::string message = msg ? msg : "";
  // Captures text, ok and message by reference. This holds because unwatchMapping clears report
  // before they go out of scope.
  watch.report = [&]() {
    reportRect("item message", text, message.c_str());
    reportRect("item ok", ok, "OK");
  };
  watchMapping(&watch);
  runModal(dialog, &done, shellOf(parent));
  unwatchMapping(&watch);
  reportLine("closed Notice ok");
  // Destroying the shell destroys the dialog with it.
  XtDestroyWidget(XtParent(dialog));
}

// Returns CMD_OK or CMD_CANCEL. On OK with a non-null reply, it writes up to maxLen bytes plus a
// terminator, so reply needs maxLen + 1 bytes.
int vplat::Reply(vBaseWindow* parent, const char* title, const char* prompt, char* reply, int maxLen,
                     const char* dflt) {
  // A negative maxLen is treated as 0: an empty answer, and a field that accepts no text.
  if (maxLen < 0) maxLen = 0;
  std::string t = title && *title ? title : "Reply";
  // The default is cut to maxLen bytes: "hello" with maxLen 3 starts the field as "hel".
  std::string start = dflt ? std::string(dflt, strnlen(dflt, (size_t)maxLen)) : std::string();
  XmString xmTitle = xmText(t), xmPrompt = xmText(prompt ? prompt : "");
  XmString okLabel = xmText("OK"), cancelLabel = xmText("Cancel");
  Arg a[8];
  int n = 0;
  XtSetArg(a[n], XmNdialogTitle, xmTitle), ++n;
  XtSetArg(a[n], XmNselectionLabelString, xmPrompt), ++n;
  XtSetArg(a[n], XmNokLabelString, okLabel), ++n;
  XtSetArg(a[n], XmNcancelLabelString, cancelLabel), ++n;
  XtSetArg(a[n], XmNautoUnmanage, False), ++n;
  XtSetArg(a[n], XmNnoResize, True), ++n;
  Widget dialog = XmCreatePromptDialog(dialogParent(parent), (char*)"reply", a, n);
  XmStringFree(xmTitle);
  XmStringFree(xmPrompt);
  XmStringFree(okLabel);
  XmStringFree(cancelLabel);
  XtUnmanageChild(XmSelectionBoxGetChild(dialog, XmDIALOG_HELP_BUTTON));
  Widget label = XmSelectionBoxGetChild(dialog, XmDIALOG_SELECTION_LABEL);
  Widget field = XmSelectionBoxGetChild(dialog, XmDIALOG_TEXT);
  Widget ok = XmSelectionBoxGetChild(dialog, XmDIALOG_OK_BUTTON);
  Widget cancel = XmSelectionBoxGetChild(dialog, XmDIALOG_CANCEL_BUTTON);
  // The field keeps no more than the caller can take.
  XtSetArg(a[0], XmNmaxLength, maxLen);
  XtSetArg(a[1], XmNcolumns, 24);
  XtSetValues(field, a, 2);
  XmTextFieldSetString(field, const_cast<char*>(start.c_str()));
  // The caret starts after the default text.
  XmTextFieldSetInsertionPosition(field, (XmTextPosition)start.size());

  ReplyState st;
  XtAddCallback(dialog, XmNokCallback, replyOk, &st);
  XtAddCallback(dialog, XmNcancelCallback, replyCancel, &st);

  MapWatch watch;
  watch.shell = XtParent(dialog);
  watch.title = t;
  std::string promptText = prompt ? prompt : "";
  watch.report = [&]() {
    reportRect("item prompt", label, promptText.c_str());
    reportRect("item field", field, fieldText(field).c_str());
    reportRect("item ok", ok, "OK");
    reportRect("item cancel", cancel, "Cancel");
  };
  watchMapping(&watch);
  runModal(dialog, &st.done, shellOf(parent));
  unwatchMapping(&watch);

  // At most maxLen bytes, whatever the field holds.
  std::string answer = fieldText(field);
  if (answer.size() > (size_t)maxLen) answer.resize((size_t)maxLen);
  reportLine("closed Reply %s %s", st.ok ? "ok" : "cancel", quoted(answer.c_str()).c_str());
  // On Cancel, or with a null reply, the buffer is left untouched. The terminator goes at index
  // answer.size(), which is at most maxLen.
  if (st.ok && reply) {
    std::memcpy(reply, answer.data(), answer.size());
    reply[answer.size()] = '\0';
  }
  XtDestroyWidget(XtParent(dialog));
  return st.ok ? CMD_OK : CMD_CANCEL;
}
