// Dialogs built from CommandObject tables, the modal loop, and the standard
// file selector, notice box and reply box (argument checks and length limits
// here, the toolkit's dialog in the backend).
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "common/platform.h"
#include "common/vcontrolstore.h"
#include "common/vshared.h"

namespace {

// Only these three ids end a modal loop; every other command leaves it running.
bool endsModalLoop(int id) { return id == CMD_CANCEL || id == CMD_DONE || id == CMD_OK; }

// Shows the dialog's message in the controls that carry the main-message attribute.
void showMainMessage(vDialog* d, const char* msg) {
  for (const vControl& c : vFramework::controls(d).items)
    if (c.role == vControl::Command && (c.attrs & ATTR_MESSAGE)) d->SetString(c.id, msg);
}

}  // namespace

// --- vDialog ------------------------------------------------------------------

vDialog::vDialog(vBaseWindow* parent, int modal, const char* title)
    : vBaseWindow(title), _parent(parent), _modal(modal), _state(new vDialogData) {
  // A long title is cut at the buffer size.
  std::snprintf(_title, sizeof _title, "%s", title ? title : "");
  _msg[0] = '\0';
}

vDialog::~vDialog() {
  // The backend is asked to destroy the dialog only when a backend record exists.
  if (vFramework::plat(this)) vplat::DialogDestroy(this);
  delete _state;
}

void vDialog::AddDialogCmds(CommandObject* cList) {
  // Only the first table counts; a later one is ignored.
  if (!cList || _cmds) return;  // a dialog is built from one table
  _cmds = cList;
  vFramework::controls(this).addCommands(cList);
}

// Records Cancel as the end, so ShowModalDialog returns CMD_CANCEL with retval 0.
void vDialog::CancelDialog() {
  vFramework::dialog(this).done = true;
  vFramework::dialog(this).endId = CMD_CANCEL;
  vFramework::dialog(this).endVal = 0;
  vplat::DialogHide(this);
}

// Ends the loop without setting endId, so ShowModalDialog returns the 0 it set at the start.
void vDialog::CloseDialog() {
  vFramework::dialog(this).done = true;
  vplat::DialogHide(this);
}

void vDialog::SetDialogTitle(const char* title) {
  std::snprintf(_title, sizeof _title, "%s", title ? title : "");
}

void vDialog::DialogCommand(int id, int val, CmdType /*cType*/) {
  vFramework::dialog(this).lastId = id;
  vFramework::dialog(this).lastVal = val;
  // Every command is recorded as the last one. A modeless dialog is hidden here; a modal one is
  // hidden by ShowModalDialog after its loop.
  if (!endsModalLoop(id)) return;
  vFramework::dialog(this).done = true;
  vFramework::dialog(this).endId = id;
  vFramework::dialog(this).endVal = val;
  if (!_modal) vplat::DialogHide(this);
}

void vDialog::ShowDialog(const char* msg) {
  std::snprintf(_msg, sizeof _msg, "%s", msg ? msg : "");
  showMainMessage(this, _msg);
}

int vDialog::GetValue(int id) { return vFramework::controls(this).value(id); }

void vDialog::SetValue(int id, int val, ItemSetType setType) {
  vshared_setValue(this, id, val, setType);
}

void vDialog::SetString(int id, const char* str) {
  vshared_setString(this, id, str);
}

// --- vModalDialog -------------------------------------------------------------

vModalDialog::vModalDialog(vBaseWindow* parent, const char* title) : vDialog(parent, 1, title) {}

vModalDialog::~vModalDialog() = default;

int vModalDialog::ShowModalDialog(const char* msg, int& retval) {
  ShowDialog(msg);
  // The end state is reset so that a finished earlier run does not end this loop at once.
  vFramework::dialog(this).done = false;
  vFramework::dialog(this).endId = 0;
  vFramework::dialog(this).endVal = 0;
  vplat::DialogRunModal(this);
  // The dialog is hidden a second time after the loop; the backend must accept this.
  vplat::DialogHide(this);
  retval = vFramework::dialog(this).endVal;
  return vFramework::dialog(this).endId;
}

// --- vFileSelect --------------------------------------------------------------

vFileSelect::vFileSelect(vBaseWindow* parent, const char* title)
    : _parent(parent), _title(title ? title : "File Select") {}

int vFileSelect::FileSelect(const char* msg, char* filename, int maxLen, const char* const* filter,
                            int& filterIndex, int doOpen) {
  // Returns 0 without calling the backend. The caller's buffer must hold maxLen + 1 bytes.
  if (!filename || maxLen <= 0) return 0;
  static const char* const kAnyFile[] = {"*", nullptr};
  if (!filter || !filter[0]) filter = kAnyFile;
  int nFilters = 0;
  while (filter[nFilters]) ++nFilters;
  // An out-of-range filter index starts at the first filter.
  if (filterIndex < 0 || filterIndex >= nFilters) filterIndex = 0;

  // The backend works on a private copy, so the caller's buffer never
  // receives more than maxLen characters whatever the toolkit returns.
  std::vector<char> buf(static_cast<size_t>(maxLen) + 1, '\0');
  size_t start = strnlen(filename, static_cast<size_t>(maxLen));
  std::memcpy(buf.data(), filename, start);
  int chosen = filterIndex;
  int ok = vplat::FileSelect(_parent, _title, msg ? msg : "", buf.data(), maxLen, filter, chosen,
                             doOpen);
  buf[static_cast<size_t>(maxLen)] = '\0';
  // The chosen filter is kept even when the user cancels, provided it is in range.
  if (chosen >= 0 && chosen < nFilters) filterIndex = chosen;
  if (!ok) return 0;
  size_t n = strnlen(buf.data(), static_cast<size_t>(maxLen));
  // Example: with maxLen 8 and a 12-character result, 8 characters are copied and filename[8] ends
  // the string.
  std::memcpy(filename, buf.data(), n);
  filename[n] = '\0';
  return 1;
}

// --- vNoticeDialog ------------------------------------------------------------

vNoticeDialog::vNoticeDialog(vBaseWindow* parent, const char* title)
    : _parent(parent), _title(title ? title : "Notice") {}

void vNoticeDialog::Notice(const char* msg) { vplat::Notice(_parent, _title, msg ? msg : ""); }

// --- vReplyDialog -------------------------------------------------------------

vReplyDialog::vReplyDialog(vBaseWindow* parent, const char* title)
    : _parent(parent), _title(title ? title : "Reply") {}

int vReplyDialog::Reply(const char* msg, char* reply, int maxLen, const char* dflt) {
  // Bad arguments count as a cancel, and the backend is not called.
  if (!reply || maxLen <= 0) return CMD_CANCEL;
  std::vector<char> buf(static_cast<size_t>(maxLen) + 1, '\0');
  // The default answer is pre-filled, cut to maxLen characters.
  if (dflt) std::memcpy(buf.data(), dflt, strnlen(dflt, static_cast<size_t>(maxLen)));
  int r = vplat::Reply(_parent, _title, msg ? msg : "", buf.data(), maxLen, dflt ? dflt : "");
  // Any result other than OK leaves the caller's buffer untouched.
  if (r != CMD_OK) return CMD_CANCEL;
  buf[static_cast<size_t>(maxLen)] = '\0';
  size_t n = strnlen(buf.data(), static_cast<size_t>(maxLen));
  std::memcpy(reply, buf.data(), n);
  reply[n] = '\0';
  return CMD_OK;
}
