// A phase run with nobody at the keyboard. The gateway's call script starts the phase with
// ZDH_UNATTENDED set to the script's timeout in seconds (and the keyboard at its end, so a
// "Press any key" passes at once). Then the waits that only the player ends are not waited
// for: the player's own commands are skipped, the game's question that only he can answer
// gets Return, the bugle is not played; and a wait for the game that does not see what it
// waits for within the timeout ends the phase as an abandon does, naming the wait and the
// screen's last line. Other text meanwhile is no progress: a babbling line ends it too. So does
// the carrier dropping (the gateway hung up), at once.
#pragma once

#include <cstdint>
#include <string>

bool Unattended();                // ZDH_UNATTENDED names a timeout
unsigned UnattendedSeconds();     // the timeout; 0 when attended

// A wait for the game begins; `what` says what it waits for. Its time counts from here.
void WaitBegins(const std::string& what);
// A byte of the game's text arrived: the screen's line grows.
void TextSeen(char c);
// Looked at on every turn of a wait: an unattended wait past its timeout, or on a line whose
// carrier has dropped, ends the phase, exit status 1.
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

// One wait on the BIOS clock: over `ticks` ticks after it began, whatever the game sent
// meanwhile; Heard says whether it sent anything.
class WaitWatch {
 public:
  void Start(uint32_t now) {
    since_ = now;
    heard_ = false;
  }
  void Heard() { heard_ = true; }
  bool HeardAny() const { return heard_; }
  bool Over(uint32_t now, uint32_t ticks) const { return now - since_ >= ticks; }

 private:
  uint32_t since_ = 0;
  bool heard_ = false;
};
