// The part of a window's or dialog's backend record that both Xt backends
// keep alike, and what they do with it alike: the values the program set on
// controls are remembered, so widgets built later (or rebuilt) show them.
// Each backend derives its vPlatWindow from WindowRecord with its own control
// type and provides showValue / showSensitive / showString for it (found by
// argument-dependent lookup in the backend's namespace).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "xt_shared.h"

namespace vxt {

template <class Control>
struct WindowRecord {
  vBaseWindow* owner = nullptr;
  bool isDialog = false;
  Widget shell = nullptr;      // the top-level or dialog shell
  Widget top = nullptr;        // the shell's only child
  bool built = false;
  bool mapped = false;
  bool reported = false;
  std::vector<Control*> controls;              // owned
  std::map<int, int> pendingValue;         // values set before the widgets exist
  std::map<int, int> pendingSensitive;
  std::map<int, std::string> pendingString;
  std::vector<vPlatPane*> glPanes;             // owned by the GL code; the panes may go first
  Widget defaultButton = nullptr;
};

// The record of owner, created on first use.
template <class Record>
Record* recordOf(vBaseWindow* owner) {
  if (!owner->_plat) {
    Record* r = new Record;
    r->owner = owner;
    r->isDialog = dynamic_cast<vWindow*>(owner) == nullptr;
    owner->_plat = r;
  }
  return owner->_plat;
}

// Shows on every control of the record what the program set on it so far.
template <class Record>
void applyPendingValues(Record* pw) {
  for (auto* c : pw->controls) {
    auto v = pw->pendingValue.find(c->id);
    if (v != pw->pendingValue.end()) showValue(c, v->second);
    auto s = pw->pendingString.find(c->id);
    if (s != pw->pendingString.end()) showString(c, s->second.c_str());
    auto e = pw->pendingSensitive.find(c->id);
    if (e != pw->pendingSensitive.end()) showSensitive(c, e->second);
  }
}

template <class Record>
void keepValue(Record* pw, int id, int value) {
  pw->pendingValue[id] = value;
  for (auto* c : pw->controls)
    if (c->id == id) showValue(c, value);
}

template <class Record>
void keepSensitive(Record* pw, int id, int on) {
  pw->pendingSensitive[id] = on;
  for (auto* c : pw->controls)
    if (c->id == id) showSensitive(c, on);
}

template <class Record>
void keepString(Record* pw, int id, const char* text) {
  pw->pendingString[id] = text ? text : "";
  // Status fields and labels show text a test cannot read from pixels.
  reportLine("string %d %s", (int)id, quoted(text).c_str());
  for (auto* c : pw->controls)
    if (c->id == id) showString(c, text);
}

}  // namespace vxt
