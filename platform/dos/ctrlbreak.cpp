// Ctrl-Break over the host's signals: a flag and a self-pipe set in the signal, the handler
// called later in the program's own flow.
#include "ctrlbreak.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "conio.h"

namespace dosplat {
namespace {

using Handler = int (*)(void);

std::atomic<Handler> handler{nullptr};
std::atomic<bool> pending{false};
std::atomic<int> lastSignal{0};
int wakeRead = -1, wakeWrite = -1;
bool running = false;
bool watchConsole = false;
bool consoleGone = false;
long long lastConsoleLook = 0;  // ms

constexpr long long kConsoleLookEveryMs = 20;

constexpr int kBreakSignals[] = {SIGHUP, SIGTERM, SIGINT};

void EndAsTheSignal(int sig) {
  RestoreConsole();
  signal(sig, SIG_DFL);
  raise(sig);
}

void OnBreakSignal(int sig) {
  if (!handler.load()) {
    EndAsTheSignal(sig);
    return;
  }
  const int saved = errno;
  lastSignal.store(sig);
  pending.store(true);
  if (wakeWrite >= 0) {
    const char b = 1;
    (void)!write(wakeWrite, &b, 1);
  }
  errno = saved;
}

void Drain() {
  if (wakeRead < 0) return;
  char buf[64];
  while (read(wakeRead, buf, sizeof buf) > 0) {
  }
}

long long NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC_COARSE, &ts);
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// A terminal that hung up polls as hung up (and reads its end) for good; a live one with no
// key waiting polls as nothing.
bool TerminalHungUp() {
  struct pollfd p{STDIN_FILENO, POLLIN, 0};
  if (poll(&p, 1, 0) <= 0) return false;
  return (p.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
}

}  // namespace

// Asked again once the terminal is gone, the watch stays: a hung-up terminal is no terminal.
void BreakAtConsoleEnd() { watchConsole = watchConsole || isatty(STDIN_FILENO) != 0; }

bool ConsoleEnded() {
  if (!watchConsole) return false;
  lastConsoleLook = NowMs();
  if (!consoleGone && TerminalHungUp()) {
    consoleGone = true;
    lastSignal.store(SIGHUP);
    pending.store(true);
  }
  return consoleGone;
}

void CatchBreakSignals() {
  struct sigaction sa{};
  sa.sa_handler = OnBreakSignal;
  sigemptyset(&sa.sa_mask);
  for (int sig : kBreakSignals) sigaddset(&sa.sa_mask, sig);
  // Interrupted host calls start again; a key wait looks at the pipe as well.
  sa.sa_flags = SA_RESTART;
  for (int sig : kBreakSignals) sigaction(sig, &sa, nullptr);
}

void CheckBreak() {
  if (running) return;
  if (watchConsole && !consoleGone && NowMs() - lastConsoleLook >= kConsoleLookEveryMs)
    ConsoleEnded();
  // Called between every two bytes a wait takes: without a break (or the planner's console
  // watch) nothing is asked of the host. A byte a signal left in the pipe after its mark was
  // taken is emptied by the wait it wakes (TakeBreakWake).
  if (!pending.load()) return;
  Drain();  // first: a signal from here on leaves both the mark and a byte in the pipe
  if (!pending.exchange(false)) return;
  running = true;
  const Handler h = handler.load();
  const int goOn = h ? h() : 0;
  running = false;
  if (!goOn) EndAsTheSignal(lastSignal.load());
}

void TakeBreakWake() { Drain(); }

bool BreakPending() { return pending.load(); }

int BreakWaitFd() { return wakeRead; }

}  // namespace dosplat

void ctrlbrk(int (*handler)(void)) {
  using namespace dosplat;
  if (wakeRead < 0) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) == 0) {
      wakeRead = fds[0];
      wakeWrite = fds[1];
    }
  }
  dosplat::handler.store(handler);
  CatchBreakSignals();
}
