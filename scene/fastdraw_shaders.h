// The fast drawing's GL programs: one per kind of primitive (meshes repeated
// per node or edge, spheres drawn in screen space and the table they are
// drawn from, lines, sides), with the uniform locations
// the draw passes set and the texture units their node data are read from.
#pragma once

#include <GL/gl.h>

enum FastProgram { kMeshProgram, kSphereProgram, kTableProgram, kLineProgram, kSideProgram, kPrograms };

// Texture units of the buffer textures the programs read: the node arrays
// (positions or a mode's reference, then the mode's real and imaginary
// parts less the reference), the mesh corners, the edges' ints, the sphere
// table (a 2D texture, the others are buffer textures), and for the colour
// by displacement each node's place on the map and the map (a 1D texture).
enum FastTextureUnit {
  kUnitRef, kUnitDre, kUnitDim, kUnitMesh, kUnitEdges, kUnitSphereTable, kUnitValue, kUnitMap, kTextureUnits
};
constexpr int kNodeArrays = 3;  // the node arrays, units kUnitRef onwards

// The nodes' sphere mesh, as the standard drawing's quadric makes it.
constexpr int kSphereSlices = 10;
constexpr int kSphereStacks = 10;

struct ProgramInfo {
  GLuint id = 0;
  GLint ref = -1, dre = -1, dim = -1, modal = -1, modelView = -1, projection = -1,
        normalMatrix = -1, lightPos = -1, lightAmb = -1, lightDif = -1, lightSpe = -1,
        globalAmb = -1, shininess = -1, colours = -1, matAmb = -1, matDif = -1, matSpe = -1,
        radius = -1, viewport = -1, turn = -1, sphereTable = -1, cylinder = -1, mesh = -1, edgeData = -1, meshFirst = -1,
        meshCount = -1, fade = -1, value = -1, map = -1, coloured = -1;
};

// Compiles and links program `which` in the current context, finds its
// uniforms and points its samplers at their units; false (with the compiler's
// log on stderr) when it does not build. Leaves no program in use.
bool BuildFastProgram(FastProgram which, ProgramInfo& p);
