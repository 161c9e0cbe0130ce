// The coordinate marker: three labelled axes drawn as coloured lines.
#pragma once
#include "scene/scene.h"

class def_repere final : public def_scene {
 public:
  def_repere();
  void LoadImage(int) override {}
  void Trace() override;
};

extern def_repere* s1;

void repere_plus();
void repere_moins();
// With flag != 0: prints the fatal banner and message on stdout, exits with status 1.
void ErreurMessage(int flag, const char* msg);
