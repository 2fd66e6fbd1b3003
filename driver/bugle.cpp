// End tune: not built yet; the end screen stays silent.
#include "zdhinout.h"

void Bugle() {}
