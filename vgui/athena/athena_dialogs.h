// Athena backend: the modal shell shared by the dialogs and the file selector.
#pragma once

#include <functional>

#include "athena_internal.h"

namespace athena {

// A modal dialog's shell, its form and what its keys do. Allocated with new;
// it deletes itself when its shell is destroyed.
struct ModalCtx {
  Widget shell = nullptr, form = nullptr;
  std::string title;
  bool done = false;
  bool* doneFlag = nullptr;     // for table dialogs: the dialog's own flag
  bool tookFocus = false;
  bool deleteInstalled = false; // the window manager's close goes to closeByWM
  std::function<void()> onReturn, onEscape, report;
  std::function<void(KeySym)> onKey;
  std::vector<std::function<void()>*> callbacks;
  std::vector<char> buf;        // text edited in place by a field
  virtual ~ModalCtx();
};

Widget newModalShell(ModalCtx* m, Widget parentShell, const char* title);
// Detaches m from its widgets (they may still see events until destroyed).
void forgetModal(ModalCtx* m);
// Pops m up over parentShell and dispatches events until it is done.
void runModal(ModalCtx* m, Widget parentShell);
std::map<vDialog*, ModalCtx*>& dialogs();

// Form children with fixed placement: right of `left`, below `above`.
Widget formChild(const char* name, WidgetClass cls, Widget form, Widget left, Widget above, Arg* extra,
                 int nExtra);
Widget addButton(ModalCtx* m, const char* name, const char* label, Widget left, Widget above,
                 bool isDefault, std::function<void()> fn);
// A one-line text field editing buffer in place, at most maxLen characters.
Widget addField(ModalCtx* m, const char* name, char* buffer, int maxLen, int width, Widget left,
                Widget above);
void setField(Widget field, char* buffer, int maxLen, const char* text);

}  // namespace athena
