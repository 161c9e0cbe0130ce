// Motif backend: dialogs built from command tables. An XmForm in a dialog
// shell places the controls by their "right of" and "below" references and
// runs full-application modal; Return presses the default button, Escape
// the Cancel button.
#include <Xm/Xm.h>
#include <Xm/DialogS.h>
#include <Xm/Form.h>
#include <Xm/Protocols.h>
#include <X11/IntrinsicP.h>
#include <X11/keysym.h>

#include <cstdio>

#include "motif_internal.h"

using namespace motif;

namespace {

struct DialogState {
  vDialog* d = nullptr;
  vPlatWindow* pw = nullptr;
  Widget form = nullptr;
  bool hasCancel = false;
  bool reported = false;
};

void pressCancelOrDefault(DialogState* s) {
  if (s->hasCancel) vevent_Control(s->d, CMD_CANCEL, 0);
  else vevent_DefaultButton(s->d);
}

// The arrow keys step the dialog's spinner wherever the keyboard is in the
// dialog, as in the Athena program (Motif's spin box takes no keys while
// its text cannot be edited).
void stepSpinner(DialogState* s, int delta) {
  for (Control* c : s->pw->controls)
    if (c->kind == KIND_SPINNER) {
      vevent_SpinnerStep(c->owner, c->id, delta);
      return;
    }
}

void dialogKey(Widget, XtPointer data, XEvent* ev, Boolean*) {
  if (ev->type != KeyPress) return;
  auto* s = static_cast<DialogState*>(data);
  KeySym ks = XLookupKeysym(&ev->xkey, 0);
  if (ks == XK_Return || ks == XK_KP_Enter) vevent_DefaultButton(s->d);
  else if (ks == XK_Escape) pressCancelOrDefault(s);
  else if (ks == XK_Up || ks == XK_Right) stepSpinner(s, 1);
  else if (ks == XK_Down || ks == XK_Left) stepSpinner(s, -1);
}

void closeByWM(Widget, XtPointer data, XtPointer) {
  pressCancelOrDefault(static_cast<DialogState*>(data));
}

void dialogMapped(Widget shell, XtPointer data, XEvent* ev, Boolean*) {
  auto* s = static_cast<DialogState*>(data);
  if (ev->type == UnmapNotify) s->reported = false;
  if (ev->type != MapNotify || s->reported || !reporting()) return;
  s->reported = true;
  reportRect("dialog", shell, s->d->title());
  for (Control* c : s->pw->controls) reportControl(c, c->text.c_str());
  reportLine("ready dialog");
}

void listenForKeys(Widget w, DialogState* s) {
  if (w) XtAddEventHandler(w, KeyPressMask, False, dialogKey, s);
}

void buildTableDialog(vDialog* d, vPlatWindow* pw) {
  auto* s = new DialogState;
  s->d = d;
  s->pw = pw;
  pw->isDialog = true;
  pw->modal = s;
  Widget parent = shellOf(d->parent());
  if (!parent) parent = app().appShell;
  Arg a[12];
  int n = 0;
  XtSetArg(a[n], XmNautoUnmanage, False), ++n;
  XtSetArg(a[n], XmNnoResize, True), ++n;
  XtSetArg(a[n], XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL), ++n;
  XtSetArg(a[n], XmNmarginWidth, 10), ++n;
  XtSetArg(a[n], XmNmarginHeight, 10), ++n;
  XtSetArg(a[n], XmNhorizontalSpacing, 8), ++n;
  XtSetArg(a[n], XmNverticalSpacing, 8), ++n;
  s->form = XmCreateFormDialog(parent, (char*)"dialogForm", a, n);
  pw->top = s->form;
  pw->shell = XtParent(s->form);
  n = 0;
  XtSetArg(a[n], XmNtitle, d->title()), ++n;
  XtSetArg(a[n], XmNdeleteResponse, XmDO_NOTHING), ++n;
  XtSetValues(pw->shell, a, n);

  Widget prev = nullptr, prevAbove = nullptr;
  std::map<int, Widget> byId;
  for (CommandObject* c = d->commands(); c && c->kind != KIND_END; ++c) {
    Control* ctl = newControl(pw, c, s->form);
    Widget w = ctl->box;
    Widget left = c->rightOf && byId.count(c->rightOf) ? byId[c->rightOf] : nullptr;
    Widget above = c->below && byId.count(c->below) ? byId[c->below] : nullptr;
    if (!c->rightOf && !c->below && prev) {  // next in line
      left = prev;
      above = prevAbove;
    }
    n = 0;
    if (left) {
      XtSetArg(a[n], XmNleftAttachment, XmATTACH_WIDGET), ++n;
      XtSetArg(a[n], XmNleftWidget, left), ++n;
    } else {
      XtSetArg(a[n], XmNleftAttachment, XmATTACH_FORM), ++n;
    }
    if (above) {
      XtSetArg(a[n], XmNtopAttachment, XmATTACH_WIDGET), ++n;
      XtSetArg(a[n], XmNtopWidget, above), ++n;
    } else {
      XtSetArg(a[n], XmNtopAttachment, XmATTACH_FORM), ++n;
    }
    if (c->kind == KIND_LABEL || c->kind == KIND_BLANK) {
      // Line labels up with the taller controls beside them.
      XtSetArg(a[n], XmNtopOffset, 6), ++n;
    }
    XtSetValues(w, a, n);
    byId[c->id] = w;
    prev = w;
    prevAbove = above;
    listenForKeys(ctl->w, s);
    if (ctl->box != ctl->w) listenForKeys(ctl->box, s);
  }
  // The form keeps its margin only on the sides its children are attached
  // to (top and left here): add the same room right and below.
  XtWidgetGeometry pref;
  pref.request_mode = 0;
  XtQueryGeometry(s->form, nullptr, &pref);
  if ((pref.request_mode & CWWidth) && (pref.request_mode & CWHeight)) {
    n = 0;
    XtSetArg(a[n], XmNwidth, (Dimension)(pref.width + 10)), ++n;
    XtSetArg(a[n], XmNheight, (Dimension)(pref.height + 10)), ++n;
    XtSetArg(a[n], XmNresizePolicy, XmRESIZE_GROW), ++n;
    XtSetValues(s->form, a, n);
  }
  s->hasCancel = byId.count(CMD_CANCEL) != 0;
  listenForKeys(s->form, s);
  XtAddEventHandler(pw->shell, StructureNotifyMask, False, dialogMapped, s);
  XmAddWMProtocolCallback(pw->shell, app().wmDelete, closeByWM, s);
  showStored(pw);
  pw->built = true;
}

}  // namespace

void vplat::DialogRunModal(vDialog* d) {
  vPlatWindow* pw = platOf(d);
  if (!pw->built) buildTableDialog(d, pw);
  auto* s = static_cast<DialogState*>(pw->modal);
  for (Control* c : pw->controls)
    if (c->cmd && (c->cmd->attrs & ATTR_MESSAGE)) showString(c, d->message());
  vFramework::dialog(d).done = false;
  runModal(s->form, &vFramework::dialog(d).done, shellOf(d->parent()));
  reportLine("closed dialog %d", vFramework::dialog(d).endId);
}

void vplat::DialogHide(vDialog* d) {
  vPlatWindow* pw = vFramework::plat(d);
  if (pw && pw->top && XtIsManaged(pw->top)) XtUnmanageChild(pw->top);
}

void vplat::DialogDestroy(vDialog* d) {
  vPlatWindow* pw = vFramework::plat(d);
  if (!pw) return;
  auto* s = static_cast<DialogState*>(pw->modal);
  if (pw->shell) {
    if (s) {
      XtRemoveEventHandler(pw->shell, StructureNotifyMask, False, dialogMapped, s);
      XmRemoveWMProtocolCallback(pw->shell, app().wmDelete, closeByWM, s);
      // Key handlers of widgets whose destruction is deferred must not
      // reach the freed state.
      for (Control* c : pw->controls) {
        if (c->w) XtRemoveEventHandler(c->w, KeyPressMask, False, dialogKey, s);
        if (c->box && c->box != c->w) XtRemoveEventHandler(c->box, KeyPressMask, False, dialogKey, s);
      }
      XtRemoveEventHandler(s->form, KeyPressMask, False, dialogKey, s);
    }
    XtDestroyWidget(pw->shell);
  }
  delete s;
  delete pw;  // with its controls and the pictures they own
  vFramework::plat(d) = nullptr;
}
