#include "process.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdarg>
#include <filesystem>
#include <vector>

extern char** environ;

int spawnl(int mode, const char* path, const char* arg0, ...) {
  if (mode != P_WAIT || !path || !*path) return -1;
  std::vector<char*> argv{const_cast<char*>(arg0 ? arg0 : path)};
  va_list ap;
  va_start(ap, arg0);
  if (arg0)
    while (const char* arg = va_arg(ap, const char*)) argv.push_back(const_cast<char*>(arg));
  va_end(ap);
  argv.push_back(nullptr);
  // Ctrl-C and Ctrl-\ typed while the program runs are the program's, not ours (as the C
  // library's system() has it); the program itself gets the default handling of both.
  struct sigaction ignore{}, oldInt{}, oldQuit{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGINT);
  sigaddset(&defaults, SIGQUIT);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);
  pid_t pid;
  const int spawned = posix_spawnp(&pid, path, nullptr, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  int status = 0;
  bool waited = spawned == 0;
  while (waited && waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) waited = false;
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);
  if (!waited) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + WTERMSIG(status);   // ended by a signal, as shells report it
}

std::string ProgramFile() {
  std::error_code ec;
  std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : file.string();
}
