// The serial link as the driver's phases use it.
#pragma once

void InitModem();                       // opens Port or ends the program (status 1)
void CloseModem();                      // gives the port back the way it was opened
int AsyncReceive(unsigned char* data);  // 1 and the next byte; 0 when none (or an ESC sequence)
void SendString(const char* text);      // paced keystrokes: "~" pause, "!" CR, "; " after ";"
void SendStringFast(const char* text);  // unchanged, unpaced
int SendByte(unsigned char c);          // one byte at once, for the player's pass-through
