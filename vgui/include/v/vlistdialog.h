// The list dialog: a modal choice of one line among many, by mouse (click
// and OK, or a double click) or keyboard (arrows, Return, Escape).
#pragma once

#include "v/v_defs.h"
#include "v/vwindow.h"

class vListDialog {
 public:
  explicit vListDialog(vBaseWindow* parent, const char* title = "List");
  // items: the lines, ended by a null entry. selected: the line marked when
  // the dialog opens (-1: none); receives the line chosen. Returns CMD_OK when
  // a line was chosen, CMD_CANCEL otherwise (selected is then unchanged).
  int ListSelect(const char* msg, const char* const* items, int& selected);

 private:
  vBaseWindow* _parent;
  const char* _title;
};
