/*
 * Passes caught signals through a process-wide pipe: the handler writes each number as one byte,
 * and Next takes one byte per call.
 */
#include "signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace zdproxy {

namespace {
int g_pipe[2] = {-1, -1};
const int kSignals[] = {SIGCHLD, SIGWINCH, SIGINT, SIGTERM, SIGHUP, SIGQUIT};

void OnSignal(int sig) {
  // write may change errno, which the interrupted code may be about to read.
  int saved = errno;
  unsigned char b = static_cast<unsigned char>(sig);
  (void)!::write(g_pipe[1], &b, 1);
  errno = saved;
}
}  // namespace

SignalPipe::SignalPipe() {
  // Non-blocking, so a full pipe cannot stall the handler and an empty one makes Next return 0.
  if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) g_pipe[0] = g_pipe[1] = -1;
  struct sigaction sa{};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (int s : kSignals) sigaction(s, &sa, nullptr);
  signal(SIGPIPE, SIG_IGN);
}

SignalPipe::~SignalPipe() {
  for (int s : kSignals) signal(s, SIG_DFL);
  for (int& fd : g_pipe) {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
}

int SignalPipe::Fd() const { return g_pipe[0]; }

int SignalPipe::Next() {
  unsigned char b;
  ssize_t n = ::read(g_pipe[0], &b, 1);
  return n == 1 ? b : 0;
}

}  // namespace zdproxy
