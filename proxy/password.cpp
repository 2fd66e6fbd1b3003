#include "password.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

#include "programs.h"
#include "sendall.h"

namespace zdproxy {

namespace {

constexpr std::size_t kPage = 4096;
// Stands in for the page when mmap fails, so c_str() still yields an empty string. Append, Wipe
// and the destructor compare against this address, so it is neither written nor unmapped.
char g_none[1] = {0};

// On the terminal, or on standard error when the terminal was opened for reading only.
void Show(int fd, const std::string& text) {
  if (::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) (void)WriteAllToFile(2, text.data(), text.size());
}

// One byte from `fd`, through interruptions; false at the end or on an error.
bool ReadByte(int fd, char* c) {
  for (;;) {
    ssize_t n = ::read(fd, c, 1);
    if (n == 1) return true;
    if (n < 0 && errno == EINTR) continue;
    return false;
  }
}

}  // namespace

// No core file and no ptrace by the player's other processes; the programs the gateway starts
// are dumpable again from their exec on (the core size limit is theirs, untouched).
void MakeUndumpable() { ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0); }

Secret::Secret() {
  MakeUndumpable();
  void* page = ::mmap(nullptr, kPage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (page == MAP_FAILED) {
    data_ = g_none;
    return;
  }
  ::madvise(page, kPage, MADV_DONTDUMP);
  ::madvise(page, kPage, MADV_DONTFORK);
  ::mlock(page, kPage);  // without the privilege to lock, the page may still be swapped: best effort
  data_ = static_cast<char*>(page);
  data_[0] = 0;
}

Secret::~Secret() {
  if (data_ == g_none) return;
  Wipe();
  ::munlock(data_, kPage);
  ::munmap(data_, kPage);
}

bool Secret::Append(char c) {
  // The limit leaves room for the terminator: the 1023rd byte goes to index 1022 and its NUL to
  // index 1023, the last byte that Wipe clears.
  if (data_ == g_none || size_ >= kMaxSize) return false;
  data_[size_++] = c;
  data_[size_] = 0;
  return true;
}

void Secret::DropLast() {
  if (size_ > 0) data_[--size_] = 0;
}

void Secret::Wipe() {
  if (data_ == g_none) return;
  ::explicit_bzero(data_, kMaxSize + 1);
  size_ = 0;
}

bool AskSecret(int fd, const std::string& prompt, Secret* out, std::string* why, bool echo) {
  out->Wipe();
  termios found{};
  if (!::isatty(fd) || ::tcgetattr(fd, &found) != 0) {
    *why = "there is no terminal to ask at";
    return false;
  }
  termios quiet = found;
  // Without ICANON bytes arrive as they are typed, so the loop below does the line editing itself.
  // Without ISIG Ctrl-C arrives as byte 0x03 instead of raising a signal, so the loop ends
  // normally and the terminal settings are restored.
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | ISIG | IEXTEN);
  quiet.c_cc[VMIN] = 1;
  quiet.c_cc[VTIME] = 0;
  ::tcsetattr(fd, TCSANOW, &quiet);
  Show(fd, prompt);

  bool ok = false, tooLong = false;
  char c = 0;
  *why = "the terminal went away at the prompt";
  while (ReadByte(fd, &c)) {
    if (c == '\r' || c == '\n') {
      ok = !tooLong;
      if (tooLong) *why = "the password is longer than " + std::to_string(Secret::kMaxSize) + " bytes";
      break;
    }
    // Ctrl-D gives up only while nothing is stored, like end of file on an empty line.
    if (c == 0x03 || (c == 0x04 && out->empty())) {
      *why = "no password was given at the prompt";
      break;
    }
    if (c == 0x7F || c == 0x08) {
      if (echo && !out->empty()) Show(fd, "\b \b");
      out->DropLast();
    } else if (c == 0x15) {
      if (echo) Show(fd, std::string(out->size(), '\b') + std::string(out->size(), ' ') + std::string(out->size(), '\b'));
      out->Wipe();
      // Once a byte has been turned away the stored text no longer matches what was typed, so
      // Backspace leaves tooLong set; only erasing the whole line clears it.
      tooLong = false;
    } else if (!out->Append(c)) {
      tooLong = true;
    } else if (echo && static_cast<unsigned char>(c) >= 0x20) {
      Show(fd, std::string(1, c));
    }
  }
  c = 0;
  ::tcsetattr(fd, TCSADRAIN, &found);
  Show(fd, "\r\n");
  if (!ok) out->Wipe();
  return ok;
}

namespace {

using Clock = std::chrono::steady_clock;

// The terminal's keyboard goes to the process group `group` while it runs, and back after.
class TerminalForeground {
 public:
  explicit TerminalForeground(pid_t group) {
    if (!::isatty(0) || ::tcgetpgrp(0) != ::getpgrp()) return;
    fd_ = 0;
    Give(group);
    ::kill(-group, SIGCONT);  // in case it reached for the terminal before it had it
  }
  ~TerminalForeground() {
    if (fd_ >= 0) Give(::getpgrp());
  }

 private:
  void Give(pid_t group) {
    // The gateway may be in the background for a moment: it must not be stopped for it.
    struct sigaction ignore{}, old{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGTTOU, &ignore, &old);
    ::tcsetpgrp(fd_, group);
    ::sigaction(SIGTTOU, &old, nullptr);
  }
  int fd_ = -1;
};

int MillisLeft(Clock::time_point end) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
  return left <= 0 ? 0 : static_cast<int>(left);
}

// Waits for `pid` until `end`; false when it has not ended by then.
bool WaitUntil(pid_t pid, int* status, Clock::time_point end) {
  for (;;) {
    pid_t r = ::waitpid(pid, status, WNOHANG);
    if (r == pid) return true;
    if (r < 0 && errno != EINTR) return true;  // not ours to wait for any more
    if (MillisLeft(end) == 0) return false;
    ::poll(nullptr, 0, 20);
  }
}

}  // namespace

bool SecretFromCommand(const std::string& command, Secret* out, std::string* why, unsigned seconds) {
  out->Wipe();
  const std::string name = "the password command (" + command + ")";
  int fds[2];
  if (::pipe2(fds, O_CLOEXEC) != 0) {
    *why = name + " cannot be started: " + std::strerror(errno);
    return false;
  }
  ChildStdio stdio;
  stdio.out = fds[1];
  stdio.ownGroup = true;
  std::string error;
  const Clock::time_point end = Clock::now() + std::chrono::seconds(seconds);
  pid_t pid = StartProgram({"/bin/sh", "-c", command}, {}, &error, stdio);
  ::close(fds[1]);
  if (pid < 0) {
    ::close(fds[0]);
    *why = name + " cannot be started: " + error;
    return false;
  }
  bool timedOut = false;
  int status = 0;
  {
    TerminalForeground keyboard(pid);
    // The first line into the secret; the rest read to its end (so the command is not cut off
    // by a broken pipe) and wiped.
    bool lineEnded = false, tooLong = false, anything = false;
    char buf[256];
    for (;;) {
      struct pollfd p{fds[0], POLLIN, 0};
      int ready = ::poll(&p, 1, MillisLeft(end));
      if (ready < 0 && errno == EINTR) continue;
      if (ready == 0) {
        timedOut = true;
        break;
      }
      ssize_t n = ::read(fds[0], buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      anything = true;
      for (ssize_t i = 0; i < n && !lineEnded; ++i) {
        if (buf[i] == '\n') {
          lineEnded = true;
        } else if (!out->Append(buf[i])) {
          tooLong = true;
          lineEnded = true;
        }
      }
    }
    explicit_bzero(buf, sizeof buf);
    ::close(fds[0]);
    if (!timedOut) timedOut = !WaitUntil(pid, &status, end);
    if (timedOut) {  // the whole group: the shell and whatever it started
      ::kill(-pid, SIGTERM);
      if (!WaitUntil(pid, &status, Clock::now() + std::chrono::seconds(1))) {
        ::kill(-pid, SIGKILL);
        WaitUntil(pid, &status, Clock::now() + std::chrono::seconds(5));
      }
      ::kill(-pid, SIGKILL);  // what the shell left behind
    }
    if (!out->empty() && out->view().back() == '\r') out->DropLast();

    if (timedOut) {
      *why = "the password command gave no password in " + std::to_string(seconds) +
             (seconds == 1 ? " second" : " seconds");
    } else if (WIFSIGNALED(status)) {
      *why = name + " was killed by signal " + std::to_string(WTERMSIG(status));
    } else if (WEXITSTATUS(status) != 0) {
      *why = name + " failed with status " + std::to_string(WEXITSTATUS(status));
    } else if (tooLong) {
      *why = name + " printed a line longer than " + std::to_string(Secret::kMaxSize) + " bytes";
    } else if (!anything) {
      *why = name + " printed nothing";
    } else if (out->empty()) {
      *why = name + " printed an empty first line";
    } else {
      return true;
    }
  }
  out->Wipe();
  return false;
}

CallPassword::CallPassword(std::string command, int terminalFd)
    : command_(std::move(command)), terminalFd_(terminalFd) {}

const Secret* CallPassword::Get(const std::string& prompt, std::string* why) {
  if (have_) return &secret_;
  if (!command_.empty()) {
    if (refused_) {
      *why = "the password from the password command (" + command_ + ") was refused";
      return nullptr;
    }
    have_ = SecretFromCommand(command_, &secret_, why, seconds_);
  } else {
    have_ = AskSecret(terminalFd_, prompt, &secret_, why);
    if (!have_ && !::isatty(terminalFd_))
      *why = "no password: there is no terminal to ask at and no --password-command";
  }
  return have_ ? &secret_ : nullptr;
}

void CallPassword::Refused() {
  secret_.Wipe();
  have_ = false;
  refused_ = true;
}

}  // namespace zdproxy
