// Waiting for the game's texts, reading its numbers, and the player's escape from a wait.
#pragma once

#include <cstdint>
#include <functional>

// Entries of a text list for LookForMany: 20 characters each, the last entry empty.
using TextList = const char (*)[20];

extern char ModemData;           // the last byte received
extern const char ScanString[11];  // "MAIN MENU:"
extern int ScanIndex;

extern const char List1[][20];   // start of both phases

int WaitFor(const char* text);             // 1 arrived, 0 ESC
// The same wait; every byte received on the way is also handed to `seen`.
int WaitFor(const char* text, const std::function<void(char)>& seen);
int WaitForX(const char* text);            // 1 arrived or after the player's recovery
int WaitForY(const char* text);            // 1 arrived; ESC abandons the input phase
int LookFor(const char* text1, const char* text2);  // 1 text1 first; 0 text2 first or ESC
int LookForMany(TextList list);            // 1-based number of the first entry, 0 ESC
int GetNumber(int16_t* number);            // 1 and the number; 0 on ESC or a stray byte
void UserCommands(const char* text);       // the player's own commands, until ESC
void PassThroughToMainMenu();              // the player answers until "MAIN MENU:"
