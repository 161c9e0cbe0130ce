// Status codes of the model readers: what the constructors of the scenes read
// from files and their LoadMode report (the numbers are part of the format).
#pragma once

// def_volvan and def_volvmo constructors. The configuration step adds
// VOL_NO_CONFIG to what the class-specific step left (VOL_OK or VOL_NO_COMPANION).
enum VolStatus : int {
  VOL_OK = 0,
  VOL_NO_CONFIG = 1,                // the .cfg file is missing or not conform
  VOL_NO_COMPANION = 2,             // no animation (.van) images / mode 1 of the .vmo not loaded
  VOL_NO_CONFIG_NO_COMPANION = 3,   // both of the above
  VOL_GEOMETRY_MALFORMED = 4,       // the .vol file is not a geometry file
  VOL_NO_MEMORY = 5,
  VOL_GEOMETRY_UNREADABLE = 6,      // the .vol file cannot be opened or read
};

// def_uff constructor (geometry from a universal file, then its mode 1).
enum UffStatus : int {
  UFF_OK = 0,
  UFF_MODAL_UNREADABLE = 1,         // no modal file, or no mode in it (LoadMode(1) gave MODE_NOT_FOUND)
  UFF_MODAL_ERROR = 2,              // mode 1 malformed (MODE_UNREADABLE)
  UFF_BLOCK82_CORRUPTED = 3,
  UFF_BLOCK82_NOT_FOUND = 4,
  UFF_NO_MEMORY = 5,
  UFF_GEOMETRY_UNREADABLE = 6,      // the geometry file cannot be opened
  UFF_BLOCK15_CORRUPTED = 7,
  UFF_BLOCK15_NOT_FOUND = 8,
  UFF_MODE_INCONSISTENT = 9,        // real and complex mode flags disagree (MODE_INCONSISTENT)
};

// def_ufffun constructor (geometry from a universal file, then the functions
// of a universal file). 3 to 8 are the geometry's, as UffStatus gives them.
enum FunctionStatus : int {
  FUN_OK = 0,
  FUN_FILE_UNREADABLE = 1,   // the function file cannot be opened or read
  FUN_NOTHING_TO_SHOW = 2,   // it holds no function or result the program shows
  FUN_NO_MATCH = 9,          // its functions name no node and translation of the geometry
};

// LoadMode of def_volvmo and def_uff.
enum LoadModeResult : int {
  MODE_LOADED = 0,
  MODE_NOT_FOUND = 1,       // a number below 1, or (universal) no such mode or no file
  MODE_UNREADABLE = 2,      // the file cannot be opened (.vmo) or the mode is incomplete or faulty
  MODE_INCONSISTENT = 9,    // universal only: record 6 or 8 of the mode contradict each other
};
