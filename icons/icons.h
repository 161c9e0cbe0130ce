// The 34 command-bar icons (16 x 16, 8-bit colour-mapped).
#pragma once

#include "v/vicon.h"

extern vIcon ssicon, precicon, suivicon, zpicon, zmicon, repicon, reppicon, repmicon;
extern vIcon nodeicon, noderadpicon, noderadmicon, lineicon, lineradpicon, lineradmicon;
extern vIcon sideicon, vuedepicon, vuexpicon, vuexmicon, vueypicon, vueymicon, vuezpicon;
extern vIcon vuezmicon, phiplusicon, phimoinsicon, thetaplusicon, thetamoinsicon;
extern vIcon gammaplusicon, gammamoinsicon, vuecentricon, dephauticon, depbasicon;
extern vIcon depgaucheicon, depdroiteicon, multiicon;
