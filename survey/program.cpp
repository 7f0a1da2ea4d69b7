#include "survey/program.h"

// The application does not exist yet: until it does, the run ends at once
// and the program leaves as after Exit.
void runProgram() {}
