// Ctrl-Break over the host's signals: a flag and a self-pipe set in the signal, the handler
// called later in the program's own flow.
#include "ctrlbreak.h"

#include <fcntl.h>
#include <signal.h>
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

}  // namespace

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
  // Called between every two bytes a wait takes: without a break nothing is asked of the
  // host. A byte a signal left in the pipe after its mark was taken is emptied by the wait
  // it wakes (TakeBreakWake).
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
