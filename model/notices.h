// What the program tells about opening a model and loading a mode, for each
// reader status and LoadMode result: one table, from which the main window
// takes its notice boxes and --export its one-line reports.
#pragma once

#include <string>
#include <vector>

#include "model/open_model.h"

// The notices of an opening whose scene was read, one box each, in order.
std::vector<const char*> OpeningNotices(ModelKind kind, int status);
// What keeps the model from opening whole, null when nothing does (a view
// file missing does not).
const char* OpeningProblem(ModelKind kind, int status);
// True when that problem lies in the modal file rather than in the geometry file.
bool ProblemInModalFile(ModelKind kind, int status);
// The notice of a scene object that could not be allocated.
const char* AllocationNotice(ModelKind kind);

// The notices of a LoadMode result, and why the mode did not load (null once loaded).
std::vector<const char*> LoadModeNotices(int result);
const char* LoadModeProblem(int result);
// A mode number that names no mode of a file holding modes 1 to `count`:
// the notice of a number that names no mode, then the range to choose from.
std::string ModeRangeText(int count);
// A view file beside the model that is there but not a view file.
const char* ViewFileNotice();

// Memory ran out.
const char* NoMemoryText();
