// Shared reading of geometry files (.vol) and the small text helpers the
// geometry-based scenes use.
#pragma once

#include <cstddef>
#include <istream>
#include <string>

#include "scene/scene.h"

// The three position arrays a modal scene obtains together with its nodes.
struct ModalArrays {
  double** refPos;
  double** realPos;
  double** imagPos;
};

// Reads the geometry file at `path` into `s` and sets `fullName` to `path`
// without its last four characters, and `fileName` (200 bytes) to as much of
// that as it holds. Modal scenes pass their arrays so that they are created
// right after the nodes and filled from them. Paths up to PATH_MAX - 1.
// Returns 0, 4 (malformed or unsupported), 5 (memory) or 6 (cannot open).
int ReadGeometry(def_scene& s, const char* path, char* fileName, std::string& fullName,
                 const ModalArrays* modal);

// The configuration step of a geometry-based scene: reads fileName + ".cfg"
// and adds 1 to status when it was missing or not conform.
void ApplyModelConfig(const char* fileName, int& status);

// Reads one white-space separated token. Stores at most cap - 1 characters
// (NUL-terminated) and returns the token's full length in `len`, so a caller
// can reject tokens longer than its field without the rest spilling into the
// next read. False when no token could be read (end of file).
bool ReadToken(std::istream& in, char* buf, std::size_t cap, std::size_t& len);

// `fileName` followed by `ext`, as a string.
std::string CompanionName(const char* fileName, const char* ext);
