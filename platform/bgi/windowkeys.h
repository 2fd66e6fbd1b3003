// Keys typed into the graphics window, as DOS keys: while the window is open they are what
// kbhit and getch read (printable characters as typed, extended keys as 0 and the scan code).
#pragma once

#include <SDL2/SDL.h>

namespace bgiplat {

void WindowKeysOn();   // the window's keys replace whatever kbhit and getch read
void WindowKeysOff();  // and the previous keyboard comes back

// Takes a key event of the window; true when it gave a key.
bool TakeKeyEvent(const SDL_Event& event, SDL_Keymod mods);
// A key that the window itself makes (closing it is Esc).
void PushWindowKey(int key);

}  // namespace bgiplat
