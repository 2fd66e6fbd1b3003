// The game's own lists that the input phase records and that the output phase reads back for
// its receipt, as dialogues: the keystrokes that ask for them and the texts that end them.
// Each list starts and ends at the game's main command prompt.
#pragma once

#include "dialogue.h"

Dialogue StatusReportList();  // the empire status report (the tax rate), g;p
// The starbase list, f;s;s (a marker line when there are none); `starbases` the records hold
// tell the pages the game usually shows.
Dialogue StarbaseList(int starbases);
// The fleet list, f;f;i;1; with more than six `fleets` the game stops after its first page.
Dialogue FleetList(int fleets);
