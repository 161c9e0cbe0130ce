// The list dialog: argument checks here, the toolkit's dialog in the backend.
#include "common/platform.h"

vListDialog::vListDialog(vBaseWindow* parent, const char* title)
    : _parent(parent), _title(title ? title : "List") {}

int vListDialog::ListSelect(const char* msg, const char* const* items, int& selected) {
  int count = 0;
  while (items && items[count]) ++count;
  if (count == 0) return CMD_CANCEL;
  int chosen = selected >= 0 && selected < count ? selected : -1;
  int r = vplat::ListSelect(_parent, _title, msg ? msg : "", items, count, chosen);
  if (r != CMD_OK || chosen < 0 || chosen >= count) return CMD_CANCEL;
  selected = chosen;
  return CMD_OK;
}
