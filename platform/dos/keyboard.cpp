// Keys from the host terminal (raw mode, escape sequences decoded into DOS codes) or from
// a non-terminal standard input, byte by byte, with ESC at its end.
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "conio.h"
#include "ctrlbreak.h"
#include "keys.h"
#include "rawmode.h"

namespace dosplat {
namespace {

struct termios saved;
std::atomic<bool> rawOn{false};
bool inited = false;
bool isTty = false;
bool inputEnded = false;
int pendingScan = -1;   // second byte of an extended key
int lastByte = -1;
int lookahead = -1;     // a byte of non-terminal input read by Hit()
std::string unread;     // bytes given back, read before the terminal's
void (*restorers[4])() = {};

void OnSignal(int sig) {
  RestoreConsole();
  signal(sig, SIG_DFL);
  raise(sig);
}

// Raw keys from the terminal, its modes before kept for RestoreConsole.
bool EnterRawMode() {
  if (tcgetattr(STDIN_FILENO, &saved) != 0) return false;
  const struct termios raw = RawModes(saved);
  if (tcsetattr(STDIN_FILENO, TCSANOW, &raw) != 0) return false;
  rawOn = true;
  return true;
}

void Init() {
  if (inited) return;
  inited = true;
  isTty = isatty(STDIN_FILENO);
  if (!isTty) return;
  if (!EnterRawMode()) {
    isTty = tcgetattr(STDIN_FILENO, &saved) == 0;
    return;
  }
  std::atexit(RestoreConsole);
  for (int sig : {SIGQUIT, SIGABRT, SIGSEGV}) signal(sig, OnSignal);
  CatchBreakSignals();
}

bool Readable(int timeoutMs) {
  if (!unread.empty()) return true;
  struct pollfd p{STDIN_FILENO, POLLIN, 0};
  return poll(&p, 1, timeoutMs) > 0;
}

// One byte, or -1 at end of input. A Ctrl-Break while it waits is handled first.
int ReadByte() {
  if (!unread.empty()) {
    unsigned char first = static_cast<unsigned char>(unread.front());
    unread.erase(0, 1);
    return first;
  }
  unsigned char c;
  bool watchBreak = true;  // not while the break's own handler waits for a key
  for (;;) {
    CheckBreak();
    struct pollfd p[2] = {{STDIN_FILENO, POLLIN, 0}, {BreakWaitFd(), POLLIN, 0}};
    const int watched = watchBreak && p[1].fd >= 0 ? 2 : 1;
    if (poll(p, watched, -1) < 0 && errno != EINTR) return -1;
    if (!(p[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL))) {
      if (watched == 2 && (p[1].revents & POLLIN)) {
        TakeBreakWake();
        CheckBreak();
        if (BreakPending()) watchBreak = false;
      }
      continue;
    }
    ssize_t n = read(STDIN_FILENO, &c, 1);
    if (n == 1) return c;
    if (n < 0 && errno == EINTR) continue;
    return -1;
  }
}

// The host's clock to its tick (a few milliseconds), read without asking the hardware: cheap
// enough for a look at the keyboard between every two received bytes.
uint64_t NowNs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return static_cast<uint64_t>(ts.tv_sec) * 1000000000ull + static_cast<uint64_t>(ts.tv_nsec);
}

class TerminalKeyboard : public Keyboard {
 public:
  bool Hit() override {
    Init();
    if (pendingScan >= 0 || lookahead >= 0) return true;
    if (inputEnded) return false;
    if (!unread.empty()) return true;
    // A key shows up here at most a tick of the host's clock after it came, as a key shows up
    // on the PC once its interrupt has run: a wait that looks between every two received
    // bytes does not ask the host each time it finds nothing. Output goes out at the same
    // moments.
    uint64_t now = NowNs();
    if (now - lastEmptyLook_ < kLookEveryNs) return false;
    std::fflush(stdout);
    if (!Readable(0)) {
      lastEmptyLook_ = now;
      return false;
    }
    if (isTty) return true;
    // Non-terminal input: readable also at its end, which holds no key.
    lookahead = ReadByte();
    if (lookahead < 0) {
      inputEnded = true;
      return false;
    }
    return true;
  }

  bool Ended() override { return inputEnded && pendingScan < 0 && lookahead < 0 && unread.empty(); }

  static constexpr uint64_t kLookEveryNs = 1000000;
  uint64_t lastEmptyLook_ = 0;

  int WaitFd() override {
    Init();
    // Input that has ended stays readable and would never let a wait begin.
    return inputEnded ? -1 : STDIN_FILENO;
  }

  int Get() override {
    Init();
    std::fflush(stdout);
    if (pendingScan >= 0) {
      int s = pendingScan;
      pendingScan = -1;
      return s;
    }
    for (;;) {
      int c;
      if (lookahead >= 0) {
        c = lookahead;
        lookahead = -1;
      } else {
        if (inputEnded) return doskey::Esc;
        c = ReadByte();
      }
      if (c < 0) {
        inputEnded = true;
        return doskey::Esc;
      }
      if (!isTty) {
        // A script may end its lines with LF or CR LF: either is one Enter.
        int prev = lastByte;
        lastByte = c;
        if (c == '\n') {
          if (prev == '\r') continue;
          return doskey::Enter;
        }
        return c;
      }
      if (c == 0x7F) return doskey::Backspace;
      if (c == '\n') return doskey::Enter;
      if (c != 0x1b) return c;
      // ESC alone, or the start of a sequence: told apart by a short gap.
      if (!Readable(40)) return doskey::Esc;
      char seq[16];
      int n = 0;
      while (n < 15 && Readable(10)) {
        int b = ReadByte();
        if (b < 0) break;
        seq[n++] = static_cast<char>(b);
        if (n > 1 && ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || b == '~')) break;
        if (n == 1 && b != '[' && b != 'O') break;
      }
      seq[n] = 0;
      int scan = DecodeKeySequence(seq);
      if (scan == 0) continue;  // unknown sequence: ignored
      pendingScan = scan;
      return 0;
    }
  }
};

TerminalKeyboard terminal;
std::atomic<Keyboard*> installed{nullptr};

Keyboard& Current() {
  Keyboard* k = installed.load();
  return k ? *k : terminal;
}

}  // namespace

void InstallKeyboard(Keyboard* keyboard) { installed.store(keyboard); }

Keyboard* InstalledKeyboard() { return installed.load(); }
int KeyWaitFd() { return Current().WaitFd(); }
bool KeysEnded() { return Current().Ended(); }

Keyboard& HostKeyboard() { return terminal; }

void TakeConsole() {
  if (!inited) {
    Init();
    return;
  }
  if (isTty && !rawOn.load()) EnterRawMode();
}

void AtRestoreConsole(void (*fn)()) {
  for (auto& slot : restorers) {
    if (slot == fn) return;
    if (!slot) {
      slot = fn;
      return;
    }
  }
}

void UnreadInput(const std::string& bytes) { unread += bytes; }

void RestoreConsole() {
  for (auto fn : restorers)
    if (fn) fn();
  if (rawOn.exchange(false)) tcsetattr(STDIN_FILENO, TCSANOW, &saved);
}

int DecodeKeySequence(const char* seq) {
  struct Entry {
    const char* seq;
    int scan;
  };
  static const Entry table[] = {
      {"[A", doskey::Up},    {"[B", doskey::Down},   {"[C", doskey::Right}, {"[D", doskey::Left},
      {"OA", doskey::Up},    {"OB", doskey::Down},   {"OC", doskey::Right}, {"OD", doskey::Left},
      {"[H", doskey::Home},  {"[F", doskey::End},    {"OH", doskey::Home},  {"OF", doskey::End},
      {"[1~", doskey::Home}, {"[4~", doskey::End},   {"[7~", doskey::Home}, {"[8~", doskey::End},
      {"[2~", doskey::Ins},  {"[3~", doskey::Del},   {"[5~", doskey::PgUp}, {"[6~", doskey::PgDn},
      {"OP", doskey::F1},    {"OQ", doskey::F2},     {"OR", doskey::F3},    {"OS", doskey::F4},
      {"[11~", doskey::F1},  {"[12~", doskey::F2},   {"[13~", doskey::F3},  {"[14~", doskey::F4},
      {"[15~", doskey::F5},  {"[17~", doskey::F6},   {"[18~", doskey::F7},  {"[19~", doskey::F8},
      {"[20~", doskey::F9},  {"[21~", doskey::F10},  {"[23~", doskey::F11}, {"[24~", doskey::F12},
  };
  for (const Entry& e : table)
    if (std::strcmp(seq, e.seq) == 0) return e.scan;
  return 0;
}

}  // namespace dosplat

// DOS looked for Ctrl-Break at every console call.
int kbhit() {
  dosplat::CheckBreak();
  return dosplat::Current().Hit() ? 1 : 0;
}

int getch() {
  dosplat::CheckBreak();
  return dosplat::Current().Get();
}

int getche() {
  int c = getch();
  if (c != 0) putch(c);
  return c;
}
