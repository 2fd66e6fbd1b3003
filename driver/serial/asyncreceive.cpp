// The next character from the game: shown on the screen (in the PC's character set, as the
// host terminal shows it), recorded into the capture while recording is on; ANSI escape
// sequences are shown and dropped.
#include <cstdio>

#include "async.h"
#include "clock.h"
#include "codepage.h"
#include "conio.h"
#include "dosfile.h"
#include "modem.h"
#include "zdhinout.h"

namespace {

// No sequence the game sends comes near this; a longer one is taken for line noise.
constexpr int kMaxEscapeLength = 64;

// Shows the rest of an escape sequence: up to the first byte from "A" on that is not "[".
// ESC at the keyboard ends the wait, as in every other wait for the game; other keys pressed
// meanwhile are lost, as they are there.
void ShowEscapeSequence() {
  int taken = 0;
  for (;;) {
    char c;
    if (Async_Receive(Port - 1, &c)) {
      putch(static_cast<unsigned char>(c));
      unsigned char u = static_cast<unsigned char>(c);
      if (u >= 'A' && u != '[') return;
      if (++taken >= kMaxEscapeLength) return;
      continue;
    }
    if (kbhit()) {
      int key = getch();
      if (key == 27) return;
      if (key == 0) getch();
      continue;
    }
    if (SilenceCheck) SilenceCheck();
    IdlePause();
  }
}

}  // namespace

void IdlePause() {
  // An escape sequence taken whole may leave more behind it: then there is no pause.
  if (Async[Port - 1].Buffer_Used.load(std::memory_order_acquire) == 0) IdleWait(10);
}

int AsyncReceive(char* Data) {
  char c;
  if (!Async_Receive(Port - 1, &c)) return 0;
  dosplat::PutPcChar(stdout, static_cast<unsigned char>(c));
  if (FileOutOn && File) dosputc(static_cast<unsigned char>(c), File);
  if (c == 27) {
    ShowEscapeSequence();
    return 0;
  }
  *Data = c;
  return 1;
}
