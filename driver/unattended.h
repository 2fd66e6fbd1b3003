// A phase run with nobody at the keyboard. The gateway's call script starts the phase with
// ZDH_UNATTENDED set to the script's timeout in seconds (and the keyboard at its end, so a
// "Press any key" passes at once). Then the waits that only the player ends are not waited
// for: the player's own commands are skipped, the game's question that only he can answer
// gets Return, the bugle is not played; and a wait for the game that hears nothing for the
// timeout ends the phase as an abandon does, naming the wait and the screen's last line.
#pragma once

#include <cstdint>
#include <string>

bool Unattended();                // ZDH_UNATTENDED names a timeout
unsigned UnattendedSeconds();     // the timeout; 0 when attended

// A wait for the game begins; `what` says what it waits for. The silence counts from here.
void WaitBegins(const std::string& what);
// A byte of the game's text arrived: the silence starts again, the screen's line grows.
void TextSeen(char c);
// Nothing arrived: an unattended wait silent for the timeout ends the phase, exit status 1.
void CheckSilence();

// The screen's last line of text, as the game's bytes leave it.
class ScreenLine {
 public:
  void Feed(char c);
  // The line being written, or the one before it while the new one is still blank.
  std::string Last() const;

 private:
  std::string current_, previous_;
};

// The silence of one wait on the BIOS clock: over when no byte came for `ticks` ticks.
class SilenceWatch {
 public:
  void Start(uint32_t now) { since_ = now; }
  void Heard(uint32_t now) { since_ = now; }
  bool Over(uint32_t now, uint32_t ticks) const { return now - since_ >= ticks; }

 private:
  uint32_t since_ = 0;
};
