// Typing into the game. The game reads typed-ahead keys well only at a typist's pace:
// 20 ms after every key, 100 ms more before a space; "~" is a pause of 400 ms, "!" stands
// for Enter, and every ";" goes out followed by a space.
#include "async.h"
#include "clock.h"
#include "modem.h"
#include "zdhinout.h"

void SendString(const char* text) {
  for (const char* p = text; *p; ++p) {
    char c = *p;
    if (c == ' ') delay(100);
    if (c == '~') delay(400);
    else Async_Send(Port - 1, c == '!' ? '\r' : c);
    delay(20);
    if (c == ';') {
      Async_Send(Port - 1, ' ');
      delay(20);
    }
  }
}

void SendStringFast(const char* text) {
  for (const char* p = text; *p; ++p) Async_Send(Port - 1, *p);
}

int SendByte(unsigned char c) { return Async_Send(Port - 1, static_cast<char>(c)); }
