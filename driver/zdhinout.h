// The input/output driver: the state its parts share.
#pragma once

#include <cstdio>

#include "zdcomm.h"

// ---- state ----------------------------------------------------------------------------------
extern std::FILE* File;     // the capture file (input phase) or DATABASE.ZDH (output phase)
extern int KbData;          // last key read by the menu or a pass-through loop
extern int BugleNumber;     // the tune of the end screen, 0 to 6
extern char InputLine[20];  // the text typed at the baud prompt
extern int FileOutOn;       // 1 while received bytes are recorded into the capture
extern int PreviewOn;       // 1 while the orders are only shown: no file is written
extern bool ConfigRead;     // CONFIG.ZDH is in memory: a fatal exit writes it back
extern int PhaseStatus;     // the exit status of a phase that ended normally

// Set by the serial link while the port is open, so that a fatal exit gives the port back.
extern void (*CloseModemOnError)();
// Set while a phase runs with nobody at the keyboard: looked at whenever a wait for the game
// finds nothing to read, the serial layer's wait for the end of an escape sequence included.
extern void (*SilenceCheck)();
