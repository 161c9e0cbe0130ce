// The program's command line: a view configuration file and a model to open
// at start-up, and the export of a model to a picture file without a display.
#pragma once

#include <string>

#include "export/export_run.h"
#include "model/open_model.h"

struct CommandLine {
  enum Kind { DefaultKind, AnimationKind, ModesKind };

  bool help = false;
  bool version = false;  // --version
  std::string config;  // view configuration file, read before the model
  std::string model;   // .vol, .unv or .uff; empty when none
  std::string modal;   // --modal: universal file holding the modes
  int mode = 0;        // --mode: 0 when not given
  Kind kind = DefaultKind;

  std::string exportPath;  // --export: empty when not exporting
  int width = 0;           // --size; 0 when not given
  int height = 0;
  std::string view;      // --view: x+ x- y+ y- z+ z- start four; empty when not given
  int firstImage = 0;    // --images A-B; 0 when not given
  int lastImage = 0;
  bool verbose = false;  // --verbose: the export prints the readers' progress lines too
};

enum ModelFileType { NotAModel, VolModel, UniversalModel };
// By the name's ending (case ignored): .vol, or .unv / .uff.
ModelFileType ModelTypeOf(const std::string& path);

// How much of the command line to judge.
enum ParseStage {
  // Before the toolkit has seen it: arguments starting with a single "-" may
  // be the toolkit's or the framework's (and take a value of theirs), so
  // only the "--" options and their values are judged.
  BeforeToolkit,
  // Without the toolkit's and the framework's options: everything is judged.
  Complete,
  // An export: nothing goes to a toolkit; the framework's own -vDebug MASK
  // and -vReportLayout are passed over, anything else with "-" is wrong.
  ExportOnly
};

// Reads argv[1..argc-1]. Returns true when they fit; else false with
// `error` saying in one line what is wrong. With no model named, the
// arguments mean what they always meant: a single one is a view
// configuration file, two or more are not read.
bool ParseCommandLine(int argc, char** argv, ParseStage stage, CommandLine& out, std::string& error);
// True when argv holds --export (the export runs without a display).
bool WantsExport(int argc, char** argv);

// A file named the way a file manager or a desktop may name it: a file://
// URI (RFC 8089: file:///path, file://localhost/path or file:/path,
// percent-encoded) becomes the local path it names; any other argument is a
// path already and stays as it is. False, with `error` saying why in one
// line, for a URI of another machine or one that is not well formed.
bool LocalPathOf(const std::string& argument, std::string& path, std::string& error);

// Exit statuses of the program (and results of myApp::BeforeDisplay, where
// PROGRAM_GOES_ON lets the start-up continue).
enum ProgramStatus : int {
  PROGRAM_GOES_ON = -1,
  PROGRAM_DONE = 0,       // Exit, window closed, --help, an export written
  PROGRAM_FAILED = 1,     // an export that failed; the fatal marker allocation failure
  PROGRAM_USAGE = 2,      // a command line that does not fit
};

// The usage text, with `program` as the program's name.
std::string UsageText(const char* program);
// What --version prints: the program's name and the project's version.
std::string VersionText(const char* program);
// The last part of argv[0].
const char* ProgramName(const char* argv0);

// The files of the model a command line names (a fitting one, with a model),
// opened as the File menu opens them.
ModelFiles ModelFilesOf(const CommandLine& cl);
// What --export draws and where.
ExportRequest ExportRequestOf(const CommandLine& cl);
