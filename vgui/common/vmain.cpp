// Program entry of every backend's program: the framework does the rest.
#include "v/vapp.h"

int main(int argc, char** argv) { return vStartApp(argc, argv); }
