// View configuration file (.cfg): read into and written from the view globals.
#pragma once

// Results of Lecture_Config.
enum ConfigReadResult : int {
  CONFIG_APPLIED = 0,      // read and applied
  CONFIG_CANNOT_OPEN = 1,  // nothing changed
  CONFIG_NOT_CONFORM = 2,  // values read before the fault stay stored; nothing recomputed
};
// Results of Sauve_Config.
enum ConfigSaveResult : int {
  CONFIG_SAVED = 0,
  CONFIG_NO_PATH = 1,
  CONFIG_CANNOT_WRITE = 2,
};

int Lecture_Config(const char* path);
int Sauve_Config(const char* path);
