// Motif backend: the nested event loop of modal dialogs. The dialog pops up
// full-application modal over its parent; timers keep firing meanwhile.
#include <Xm/Xm.h>
#include <Xm/BulletinB.h>
#include <Xm/DialogS.h>
#include <X11/IntrinsicP.h>

#include "motif_internal.h"

using namespace motif;

namespace {

struct ModalRun {
  bool tookFocus = false;
};

// Without a window manager nothing gives a dialog the keyboard: take it
// while the focus follows the pointer or rests on one of the program's own
// windows (the backend gives it to a window it maps), and give it back on close.
void shellMapped(Widget shell, XtPointer data, XEvent* ev, Boolean*) {
  if (ev->type != MapNotify) return;
  auto* r = static_cast<ModalRun*>(data);
  Window focus;
  int revert;
  XGetInputFocus(XtDisplay(shell), &focus, &revert);
  if (focus == PointerRoot || focus == None || XtWindowToWidget(XtDisplay(shell), focus)) {
    r->tookFocus = true;
    XSetInputFocus(XtDisplay(shell), XtWindow(shell), RevertToPointerRoot, CurrentTime);
  }
}

// Places the dialog's shell over parent (a third from the top) or on the
// middle of the screen, from the dialog's preferred size, before it maps.
void place(Widget dialog, Widget shell, Widget parent) {
  XtWidgetGeometry pref;
  pref.request_mode = 0;
  XtQueryGeometry(dialog, nullptr, &pref);
  int w = (pref.request_mode & CWWidth) ? pref.width : dialog->core.width;
  int h = (pref.request_mode & CWHeight) ? pref.height : dialog->core.height;
  if (w <= 1) w = 300;
  if (h <= 1) h = 150;
  placeOver(shell, parent, w, h);
}

}  // namespace

void motif::runModal(Widget dialog, bool* done, Widget parentShell) {
  Widget shell = XtParent(dialog);
  ModalRun run;
  Arg a[2];
  int n = 0;
  if (XmIsBulletinBoard(dialog)) {
    XtSetArg(a[n], XmNdialogStyle, XmDIALOG_FULL_APPLICATION_MODAL), ++n;
    XtSetArg(a[n], XmNdefaultPosition, False), ++n;
    XtSetValues(dialog, a, n);
  }
  place(dialog, shell, parentShell);
  // First among the shell's handlers: the dialog has the keyboard before
  // anything reports it ready, so no key typed at once goes to the window below.
  XtInsertEventHandler(shell, StructureNotifyMask, False, shellMapped, &run, XtListHead);
  // A dialog that is not a bulletin board gets no modality from Motif:
  // an Xt grab gives it the same effect.
  bool grab = !XmIsBulletinBoard(dialog);
  XtManageChild(dialog);
  if (grab) XtAddGrab(shell, True, False);
  ++app().modalDepth;
  while (!*done && XtIsManaged(dialog) && !dialog->core.being_destroyed) {
    XEvent ev;
    XtAppNextEvent(app().ctx, &ev);
    XtDispatchEvent(&ev);
  }
  --app().modalDepth;
  if (grab) XtRemoveGrab(shell);
  XtRemoveEventHandler(shell, StructureNotifyMask, False, shellMapped, &run);
  if (XtIsManaged(dialog)) XtUnmanageChild(dialog);
  if (run.tookFocus) {
    // Back to the window below, which needs it for its menu mnemonics.
    Widget back = parentShell ? parentShell : app().appShell;
    XWindowAttributes at;
    if (back && XtIsRealized(back) && XGetWindowAttributes(app().dpy, XtWindow(back), &at) &&
        at.map_state == IsViewable)
      XSetInputFocus(app().dpy, XtWindow(back), RevertToPointerRoot, CurrentTime);
    else
      XSetInputFocus(app().dpy, PointerRoot, RevertToPointerRoot, CurrentTime);
  }
  XFlush(app().dpy);
}
