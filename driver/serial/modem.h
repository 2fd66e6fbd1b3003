// The driver's serial operations on COM port `Port`: take it over, give it back, receive
// the game's text and type keystroke strings into the game.
#pragma once

void InitModem();   // opens the port, or ends the program with status 1
void CloseModem();  // gives it back the way it was taken
int AsyncReceive(char* Data);  // 1 and the next character, or 0 when none is there
void SendString(const char* text);      // paced keystrokes: "~" pause, "!" Enter, ";" + space
void SendStringFast(const char* text);  // every character as it is, no pacing
int SendByte(unsigned char c);          // one byte at once, for the player's pass-through

// The pause of a wait for the game when nothing is left to read: a received byte or a key
// ends it at once, so it only bounds how seldom the wait looks again.
void IdlePause();
