// Output phase: not built yet.
#include "zdhinout.h"

void IssueOrders() { ErrorExit("The output phase is not available in this version yet."); }
