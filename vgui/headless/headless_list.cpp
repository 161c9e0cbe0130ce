// Headless backend: list dialogs answered from the test's script, logged.
#include "headless/headless_internal.h"

namespace vheadless {

using detail::ScriptItem;
using detail::state;

void QueueListSelect(int row, int ticks) {
  ScriptItem it(ScriptItem::Modal);
  it.row = row;
  it.ticks = ticks;
  state().listQueue.push_back(std::move(it));
}

void QueueListSelectCancel(int ticks) {
  ScriptItem it(ScriptItem::Modal);
  it.cancel = true;
  it.ticks = ticks;
  state().listQueue.push_back(std::move(it));
}

const std::vector<ListSelectCall>& ListSelectLog() { return state().listLog; }

}  // namespace vheadless

namespace vplat {

using vheadless::detail::ScriptItem;
using vheadless::detail::state;

int ListSelect(vBaseWindow* /*parent*/, const char* title, const char* prompt,
                   const char* const* items, int count, int& selected) {
  auto& st = state();
  vheadless::ListSelectCall call;
  call.title = title ? title : "";
  call.prompt = prompt ? prompt : "";
  for (int i = 0; i < count; ++i) call.items.push_back(items[i] ? items[i] : "");
  call.selected = selected;
  st.dialogLog.push_back("List: " + call.prompt);

  ScriptItem item(ScriptItem::Modal);
  call.scripted = !st.listQueue.empty();
  if (call.scripted) {
    item = std::move(st.listQueue.front());
    st.listQueue.pop_front();
  } else {
    ++st.unscripted;
  }
  // The toolkit's nested loop goes on serving timers while the dialog is up.
  if (item.ticks > 0) {
    ++st.dialogDepth;
    vheadless::TickTimers(item.ticks);
    --st.dialogDepth;
  }
  // OK with no line chosen is no choice.
  call.accepted = call.scripted && !item.cancel && item.row >= 0 && item.row < count;
  st.listLog.push_back(call);
  if (!call.accepted) return CMD_CANCEL;
  selected = item.row;
  return CMD_OK;
}

}  // namespace vplat
