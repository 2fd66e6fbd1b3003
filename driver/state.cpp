/*
 * Defines globals the driver shares, starting with no capture file and no hooks.
 */
#include "zdhinout.h"

std::FILE* File = nullptr;
int KbData = 0;
int BugleNumber = 0;
char InputLine[20];
int FileOutOn = 0;
int PreviewOn = 0;
bool ConfigRead = false;
int PhaseStatus = 0;
void (*CloseModemOnError)() = nullptr;
void (*SilenceCheck)() = nullptr;
