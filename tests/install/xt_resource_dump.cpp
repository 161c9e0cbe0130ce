// A program on an Xt backend that starts the toolkit as the backend starts it
// and prints the X resource database it ends up with, one "resource SPEC:
// VALUE" line per entry on standard error, then "resource end": what the
// backend's compiled-in resources, or an app-defaults file found in their
// place, give the program.
#include <X11/Intrinsic.h>
#include <X11/Xresource.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "common/platform.h"
#include "xt/xt_shared.h"

// The framework's entry calls it; this program never gets there.
int AppMain(int, char**) { return 0; }

namespace {

Bool PrintEntry(XrmDatabase*, XrmBindingList bindings, XrmQuarkList quarks, XrmRepresentation*, XrmValue* value,
                XPointer) {
  std::string spec;
  for (int i = 0; quarks[i] != NULLQUARK; ++i) {
    if (bindings[i] == XrmBindLoosely) spec += "*";
    else if (i > 0) spec += ".";
    spec += XrmQuarkToString(quarks[i]);
  }
  const char* text = static_cast<const char*>(value->addr);
  const size_t n = text ? strnlen(text, value->size) : 0;
  std::fprintf(stderr, "resource %s: %.*s\n", spec.c_str(), static_cast<int>(n), text ? text : "");
  return False;
}

}  // namespace

int main(int argc, char** argv) {
  if (!vplat::Init(argc, argv, "resources")) return 1;
  XrmQuark none = NULLQUARK;
  XrmEnumerateDatabase(XtDatabase(vxt::app().dpy), &none, &none, XrmEnumAllLevels, PrintEntry, nullptr);
  std::fprintf(stderr, "resource end\n");
  std::fflush(stderr);
  return 0;
}
