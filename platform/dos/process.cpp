#include "process.h"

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
  pid_t pid;
  if (posix_spawnp(&pid, path, nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  return 128 + WTERMSIG(status);   // ended by a signal, as shells report it
}

std::string ProgramFile() {
  std::error_code ec;
  std::filesystem::path file = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : file.string();
}
