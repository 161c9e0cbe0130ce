// Scene read from universal files: nodes (dataset 15), one trace line
// (dataset 82) and mode shapes (dataset 55).
#pragma once

#include "scene/scene.h"

class def_uff final : public def_scene {
 public:
  char fileName[200];
  double* refPos;
  double* realPos;
  double* imagPos;
  double ampMax;
  float modeValue1;
  float modeValue2;
  float frequency;
  float damping;

  def_uff(const char* geometryPath, const char* modalPath, int& status);
  ~def_uff();
  // 0 loaded, 1 no such mode / file, 2 malformed, 9 inconsistent flags.
  int LoadMode(int n);
  void LoadImage(int k) override;
  void Next() override;
};
