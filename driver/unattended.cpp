// The unattended phase: the timeout from the environment, the silence of the wait that runs,
// and the end of the phase when the game has said nothing for too long.
#include "unattended.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "abandon.h"
#include "clock.h"
#include "conio.h"
#include "zdhinout.h"

namespace {

// WaitBegins starts the silence clock and installs CheckSilence as the SilenceCheck hook; TextSeen
// restarts the clock at each byte and feeds the line tracker. Once the ticks run out, CheckSilence
// reports the wait and the last line and calls AbandonPhase. They share one Watching record and do
// nothing while no timeout is set.
constexpr unsigned MaxSeconds = 86400;
constexpr std::size_t MaxLine = 79;

struct Watching {
  bool read = false;
  unsigned seconds = 0;
  uint32_t ticks = 0;
  std::string what;
  SilenceWatch silence;
  ScreenLine line;
};

// The environment is read on the first call only. An unset or empty variable leaves seconds at 0,
// which means attended; trailing text, as in "60s", is an error.
Watching& State() {
  static Watching w;
  if (!w.read) {
    w.read = true;
    const char* v = std::getenv("ZDH_UNATTENDED");
    if (v && *v) {
      char* end = nullptr;
      long s = std::strtol(v, &end, 10);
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
    // A blank line does not replace previous_, so the LF after a CR keeps the text just finished.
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
  w.silence.Start(BiosTicks());
  SilenceCheck = CheckSilence;
}

void TextSeen(char c) {
  Watching& w = State();
  if (!w.seconds) return;
  w.line.Feed(c);
  w.silence.Heard(BiosTicks());
}

void CheckSilence() {
  Watching& w = State();
  if (!w.seconds || !w.silence.Over(BiosTicks(), w.ticks)) return;
  textcolor(YELLOW);
  cputs(("\r\n\nNo text from the game for " + std::to_string(w.seconds) + (w.seconds == 1 ? " second" : " seconds") +
         " while waiting for " + w.what + ".").c_str());
  textcolor(LIGHTGREEN);
  cputs(("\r\nThe last line on the screen: \"" + w.line.Last() + "\"").c_str());
  textcolor(LIGHTCYAN);
  cputs("\r\nNobody is at the keyboard: the phase ends here, its file closed whole.");
  cputs("\r\nIt is OK to run the phase again.\r\n");
  std::fflush(stdout);
  AbandonPhase();
}
