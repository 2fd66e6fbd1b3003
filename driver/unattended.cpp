// The unattended phase: the timeout from the environment, the time of the wait that runs, and
// the end of the phase when its text has not come in time or the line has hung up.
#include "unattended.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "abandon.h"
#include "carrier.h"
#include "clock.h"
#include "conio.h"
#include "zdhinout.h"

namespace {

constexpr unsigned MaxSeconds = 86400;
// Characters kept of a screen line; Feed drops printable bytes beyond them.
constexpr std::size_t MaxLine = 79;
// Bytes the line delivered before it went may still be on their way into the ring.
constexpr uint32_t CarrierGraceTicks = 9;

// The phase's one shared record, reached through State(): the limit in seconds and in ticks, the
// current wait, the screen's line, and when the carrier was first seen gone.
struct Watching {
  bool read = false;
  unsigned seconds = 0;
  uint32_t ticks = 0;
  std::string what;
  WaitWatch wait;
  ScreenLine line;
  bool carrierGone = false;
  uint32_t carrierGoneAt = 0;
};

// Marked noreturn, so AbandonPhase must not come back; output is flushed before it is called.
[[noreturn]] void EndPhase(Watching& w, const std::string& why) {
  textcolor(YELLOW);
  cputs(("\r\n\n" + why).c_str());
  textcolor(LIGHTGREEN);
  cputs(("\r\nThe last line on the screen: \"" + w.line.Last() + "\"").c_str());
  textcolor(LIGHTCYAN);
  cputs("\r\nNobody is at the keyboard: the phase ends here, its file closed whole.");
  cputs("\r\nIt is OK to run the phase again.\r\n");
  std::fflush(stdout);
  AbandonPhase();
}

// The environment is read on the first call only, whichever function makes it, so a bad value ends
// the program there. Unset or empty leaves seconds at 0, which the other functions take as
// attended.
Watching& State() {
  static Watching w;
  if (!w.read) {
    w.read = true;
    const char* v = std::getenv("ZDH_UNATTENDED");
    if (v && *v) {
      char* end = nullptr;
      long s = std::strtol(v, &end, 10);
      // Trailing characters are refused too: "60s" stops at the "s".
      if (*end || s < 1 || s > static_cast<long>(MaxSeconds))
        ErrorExit("ZDH_UNATTENDED must be the seconds a wait may hear nothing, 1 to 86400.");
      w.seconds = static_cast<unsigned>(s);
      // Whole ticks, rounded up: never less than the seconds asked for.
      w.ticks = static_cast<uint32_t>((static_cast<uint64_t>(s) * 1193182u + 65535u) / 65536u);
    }
  }
  return w;
}

}  // namespace

void ScreenLine::Feed(char ch) {
  unsigned char c = static_cast<unsigned char>(ch);
  if (c == '\r' || c == '\n') {
    // A blank line never replaces previous_, so the second byte of "\r\n" changes nothing.
    if (current_.find_first_not_of(' ') != std::string::npos) previous_ = current_;
    current_.clear();
  } else if (c == 8) {
    if (!current_.empty()) current_.pop_back();
  } else if (c >= 0x20 && c < 0x7F && current_.size() < MaxLine) {
    current_ += ch;
  }
}

std::string ScreenLine::Last() const {
  const std::string& l = current_.find_first_not_of(' ') != std::string::npos ? current_ : previous_;
  std::size_t end = l.find_last_not_of(' ');
  return end == std::string::npos ? "" : l.substr(0, end + 1);
}

bool Unattended() { return State().seconds > 0; }

unsigned UnattendedSeconds() { return State().seconds; }

void WaitBegins(const std::string& what) {
  Watching& w = State();
  if (!w.seconds) return;
  w.what = what;
  w.wait.Start(BiosTicks());
  // Installed only when unattended, so attended waits are never cut off.
  SilenceCheck = CheckSilence;
}

void TextSeen(char c) {
  Watching& w = State();
  if (!w.seconds) return;
  w.line.Feed(c);
  // Notes the text without restarting the wait's time; only the carrier's grace starts over.
  w.wait.Heard();
  w.carrierGone = false;
}

void CheckSilence() {
  Watching& w = State();
  if (!w.seconds) return;
  const uint32_t now = BiosTicks();
  if (CarrierLost()) {
    if (!w.carrierGone) {
      w.carrierGone = true;
      w.carrierGoneAt = now;
    } else if (now - w.carrierGoneAt >= CarrierGraceTicks) {
      EndPhase(w, "NO CARRIER: the line hung up while waiting for " + w.what + ".");
    }
  }
  if (!w.wait.Over(now, w.ticks)) return;
  const std::string time = std::to_string(w.seconds) + (w.seconds == 1 ? " second" : " seconds");
  if (w.wait.HeardAny())
    EndPhase(w, "Waited " + time + " for " + w.what + ": the game kept sending, but not that.");
  EndPhase(w, "No text from the game for " + time + " while waiting for " + w.what + ".");
}
