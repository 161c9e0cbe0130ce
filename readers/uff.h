// Scene read from universal files: nodes (dataset 15), one trace line
// (dataset 82) and mode shapes (dataset 55).
#pragma once

#include <string>

#include "scene/scene.h"

class def_uff final : public def_scene {
 public:
  char fileName[200];
  std::string fullName;  // the modal file's path; fileName holds its first 199 characters
  double* refPos = nullptr;
  double* realPos = nullptr;
  double* imagPos = nullptr;
  double ampMax = 1e-9;
  float modeValue1 = 0.0f;
  float modeValue2 = 0.0f;
  float frequency = 0.0f;
  float damping = 0.0f;

  def_uff(const char* geometryPath, const char* modalPath, int& status);
  ~def_uff();
  // 0 loaded, 1 no such mode / file, 2 malformed, 9 inconsistent flags.
  int LoadMode(int n);
  void LoadImage(int k) override;
  void Next() override;
};
