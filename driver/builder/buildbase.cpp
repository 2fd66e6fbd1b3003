// Database builder: not built yet.
#include "zdhinout.h"

void BuildBase() { ErrorExit("Building the database is not available in this version yet."); }
