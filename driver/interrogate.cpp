// Input phase: not built yet.
#include "zdhinout.h"

void Interrogate() { ErrorExit("The input phase is not available in this version yet."); }
