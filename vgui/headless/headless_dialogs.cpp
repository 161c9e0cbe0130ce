// Headless backend: modal dialogs answered from the test's scripts, with a
// log of every request.
#include <algorithm>
#include <cstring>

#include "common/vcontrolstore.h"
#include "headless/headless_internal.h"

namespace vheadless {

using detail::ScriptItem;
using detail::state;

namespace {

bool popScript(std::deque<ScriptItem>& queue, ScriptItem& item) {
  if (queue.empty()) return false;
  item = std::move(queue.front());
  queue.pop_front();
  return true;
}

void copyAnswer(char* buf, int maxLen, const std::string& text) {
  size_t n = std::min(text.size(), static_cast<size_t>(maxLen));
  std::memcpy(buf, text.data(), n);
  buf[n] = '\0';
}

// The toolkit's nested loop goes on serving timers while the dialog is up.
void ticksWhileOpen(int ticks) {
  if (ticks <= 0) return;
  ++state().dialogDepth;
  TickTimers(ticks);
  --state().dialogDepth;
}

// Ends d as a user would: its Cancel button, else the window's close box.
void cancelDialog(vDialog* d) {
  const vControl* c = vFramework::controls(d).findRole(CMD_CANCEL, vControl::Command);
  if (c && c->sensitive) vevent_Control(d, CMD_CANCEL, c->tableValue);
  if (!vFramework::dialog(d).done) d->CancelDialog();
}

void runModalScript(vDialog* d, ScriptItem& item) {
  if (item.action) {
    item.action(d);
    return;
  }
  const vControl* spinner = vFramework::controls(d).firstOfType(KIND_SPINNER);
  for (int delta : item.steps)
    if (spinner) vevent_SpinnerStep(d, spinner->id, delta);
  if (item.ticks > 0) TickTimers(item.ticks);
  if (vFramework::dialog(d).done) return;  // a tick ended it
  if (item.pressReturn) {
    vevent_DefaultButton(d);
  } else {
    const vControl* c = vFramework::controls(d).findRole(item.button, vControl::Command);
    if (c) Click(item.button, d);
  }
}

}  // namespace

void QueueFileSelect(const std::string& path, int filterIndexOut, int ticks) {
  ScriptItem it(ScriptItem::FileSelect);
  it.text = path;
  it.filterIndexOut = filterIndexOut;
  it.ticks = ticks;
  state().fileQueue.push_back(std::move(it));
}

void QueueFileSelectCancel(int ticks) {
  ScriptItem it(ScriptItem::FileSelect);
  it.cancel = true;
  it.ticks = ticks;
  state().fileQueue.push_back(std::move(it));
}

void QueueReply(const std::string& text, int ticks) {
  ScriptItem it(ScriptItem::Reply);
  it.text = text;
  it.ticks = ticks;
  state().replyQueue.push_back(std::move(it));
}

void QueueReplyCancel(int ticks) {
  ScriptItem it(ScriptItem::Reply);
  it.cancel = true;
  it.ticks = ticks;
  state().replyQueue.push_back(std::move(it));
}

void QueueModal(const std::vector<int>& spinnerSteps, int buttonId, int ticks) {
  ScriptItem it(ScriptItem::Modal);
  it.steps = spinnerSteps;
  it.button = buttonId;
  it.ticks = ticks;
  state().modalQueue.push_back(std::move(it));
}

void QueueModalReturn(const std::vector<int>& spinnerSteps, int ticks) {
  ScriptItem it(ScriptItem::Modal);
  it.steps = spinnerSteps;
  it.pressReturn = true;
  it.ticks = ticks;
  state().modalQueue.push_back(std::move(it));
}

void QueueModalAction(std::function<void(vDialog*)> action) {
  ScriptItem it(ScriptItem::Modal);
  it.action = std::move(action);
  state().modalQueue.push_back(std::move(it));
}

void SetTicksDuringNotices(int ticks) { state().noticeTicks = ticks; }

int OpenDialogDepth() { return state().dialogDepth; }

vDialog* OpenDialog() {
  auto& open = state().openDialogs;
  return open.empty() ? nullptr : open.back();
}

const std::vector<FileSelectCall>& FileSelectLog() { return state().fileLog; }
const std::vector<ReplyCall>& ReplyLog() { return state().replyLog; }
const std::vector<ModalCall>& ModalLog() { return state().modalLog; }
const std::vector<NoticeCall>& NoticeLog() { return state().noticeLog; }

std::vector<std::string> Notices() {
  std::vector<std::string> out;
  for (const NoticeCall& n : state().noticeLog) out.push_back(n.message);
  return out;
}

const std::vector<std::string>& DialogLog() { return state().dialogLog; }
int UnscriptedCount() { return state().unscripted; }

int PendingScriptItems() {
  const auto& s = state();
  return static_cast<int>(s.fileQueue.size() + s.replyQueue.size() + s.modalQueue.size() +
                          s.listQueue.size());
}

}  // namespace vheadless

namespace vplat {

using vheadless::detail::ScriptItem;
using vheadless::detail::state;

void DialogRunModal(vDialog* d) {
  if (!d) return;
  if (!vFramework::plat(d)) {
    auto* p = new vPlatWindow;
    p->owner = d;
    p->dialog = d;
    vFramework::plat(d) = p;
  }
  vFramework::plat(d)->title = d->title();
  vFramework::plat(d)->shown = true;
  vheadless::detail::buildShownControls(d);

  state().dialogLog.push_back(std::string("Modal: ") + d->title());
  size_t logIndex = state().modalLog.size();
  state().modalLog.push_back({d->title(), d->message(), 0, false});

  state().openDialogs.push_back(d);
  ++state().dialogDepth;
  ScriptItem item(ScriptItem::Modal);
  bool scripted = vheadless::popScript(state().modalQueue, item);
  if (scripted) {
    vheadless::runModalScript(d, item);
  } else {
    ++state().unscripted;
  }
  // A dialog nobody ended is cancelled, so a test can never hang here.
  if (!vFramework::dialog(d).done) vheadless::cancelDialog(d);
  state().openDialogs.pop_back();
  --state().dialogDepth;

  state().modalLog[logIndex].endId = vFramework::dialog(d).endId;
  state().modalLog[logIndex].scripted = scripted;
}

void DialogHide(vDialog* d) {
  if (d && vFramework::plat(d)) vFramework::plat(d)->shown = false;
}

void DialogDestroy(vDialog* d) {
  if (!d || !vFramework::plat(d)) return;
  delete vFramework::plat(d);
  vFramework::plat(d) = nullptr;
}

int FileSelect(vBaseWindow* /*parent*/, const char* title, const char* caption, char* filename,
               int maxLen, const char* const* filter, int& filterIndex, int doOpen) {
  vheadless::FileSelectCall call;
  call.title = title ? title : "";
  call.caption = caption ? caption : "";
  call.startPath = filename ? filename : "";
  for (int i = 0; filter && filter[i]; ++i) call.filters.push_back(filter[i]);
  call.filterIndex = filterIndex;
  call.maxLen = maxLen;
  call.doOpen = doOpen;
  state().dialogLog.push_back("FileSelect: " + call.caption);

  ScriptItem item(ScriptItem::FileSelect);
  call.scripted = vheadless::popScript(state().fileQueue, item);
  if (!call.scripted) ++state().unscripted;
  call.accepted = call.scripted && !item.cancel;
  state().fileLog.push_back(call);
  vheadless::ticksWhileOpen(item.ticks);
  if (!call.accepted || !filename || maxLen <= 0) return 0;
  vheadless::copyAnswer(filename, maxLen, item.text);
  if (item.filterIndexOut >= 0) filterIndex = item.filterIndexOut;
  return 1;
}

void Notice(vBaseWindow* /*parent*/, const char* title, const char* msg) {
  state().noticeLog.push_back({title ? title : "", msg ? msg : ""});
  state().dialogLog.push_back(std::string("Notice: ") + (msg ? msg : ""));
  vheadless::ticksWhileOpen(state().noticeTicks);
}

int Reply(vBaseWindow* /*parent*/, const char* title, const char* prompt, char* reply,
              int maxLen, const char* dflt) {
  vheadless::ReplyCall call;
  call.title = title ? title : "";
  call.prompt = prompt ? prompt : "";
  call.dflt = dflt ? dflt : "";
  call.maxLen = maxLen;
  state().dialogLog.push_back("Reply: " + call.prompt);

  ScriptItem item(ScriptItem::Reply);
  call.scripted = vheadless::popScript(state().replyQueue, item);
  if (!call.scripted) ++state().unscripted;
  call.accepted = call.scripted && !item.cancel;
  state().replyLog.push_back(call);
  vheadless::ticksWhileOpen(item.ticks);
  if (!call.accepted || !reply || maxLen <= 0) return CMD_CANCEL;
  vheadless::copyAnswer(reply, maxLen, item.text);
  return CMD_OK;
}

}  // namespace vplat
