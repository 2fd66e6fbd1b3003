/*
 * Finds programs, starts them with a chosen environment and descriptors, and reaps them without
 * blocking. StartProgram does no PATH search of its own, so argv[0] must already be a path such as
 * FindProgram returns. The pid it returns can be handed to ChildEnded, and LineEnvironment builds
 * entries in the form it takes as extraEnv.
 */
#include "programs.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

extern char** environ;

namespace zdproxy {

namespace {

bool Executable(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string OwnDirectory() {
  char buf[4096];
  // readlink writes no terminating NUL, so the string is built from the returned length.
  ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  std::string self(buf, static_cast<std::size_t>(n));
  std::size_t slash = self.rfind('/');
  return slash == std::string::npos ? "" : self.substr(0, slash);
}

}  // namespace

std::string FindProgram(const std::string& name) {
  std::string dir = OwnDirectory();
  if (!dir.empty() && Executable(dir + "/" + name)) return dir + "/" + name;
  const char* path = std::getenv("PATH");
  std::istringstream parts(path ? path : "");
  // Empty and relative PATH entries are skipped, so the result does not depend on the current
  // directory.
  for (std::string d; std::getline(parts, d, ':');)
    if (!d.empty() && d[0] == '/' && Executable(d + "/" + name)) return d + "/" + name;
  return "";
}

pid_t StartProgram(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                   std::string* error, const ChildStdio& stdio) {
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e) {
    std::string entry = *e;
    std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    // The '=' is part of the comparison: "ZDH_COM1=x" replaces ZDH_COM1 but leaves an inherited
    // ZDH_COM10 alone.
    for (const std::string& x : extraEnv) replaced |= x.compare(0, name.size() + 1, name + "=") == 0;
    if (!replaced) env.push_back(entry);
  }
  env.insert(env.end(), extraEnv.begin(), extraEnv.end());
  std::vector<char*> args, envp;
  // These pointers lead into argv and env, which must stay unchanged until the spawn returns.
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);

  // The child gets the default signal handling back, whatever the gateway set for itself.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t all, none;
  sigfillset(&all);
  sigemptyset(&none);
  posix_spawnattr_setsigdefault(&attr, &all);
  posix_spawnattr_setsigmask(&attr, &none);
  short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
  if (stdio.ownGroup) {
    // Group 0 makes the child's pid its group id, so kill(-pid) reaches the whole group.
    posix_spawnattr_setpgroup(&attr, 0);
    flags |= POSIX_SPAWN_SETPGROUP;
  }
  posix_spawnattr_setflags(&attr, flags);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  const int targets[3] = {0, 1, 2}, sources[3] = {stdio.in, stdio.out, stdio.err};
  // dup2 leaves the copy without close-on-exec, so a pipe end opened with O_CLOEXEC survives as 0,
  // 1 or 2.
  for (int k = 0; k < 3; ++k)
    if (sources[k] >= 0) posix_spawn_file_actions_adddup2(&files, sources[k], targets[k]);
  pid_t pid = -1;
  int rc = posix_spawn(&pid, args[0], &files, &attr, args.data(), envp.data());
  posix_spawn_file_actions_destroy(&files);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) {
    *error = argv[0] + ": " + std::strerror(rc);
    return -1;
  }
  return pid;
}

std::vector<std::string> LineEnvironment(const std::string& lineName) {
  std::vector<std::string> env;
  for (int n = 1; n <= 4; ++n) env.push_back("ZDH_COM" + std::to_string(n) + "=" + lineName);
  return env;
}

bool ChildEnded(pid_t* child, int* status) {
  if (*child <= 0) {
    // This takes the status of any ended child and discards it.
    while (::waitpid(-1, nullptr, WNOHANG) > 0) {}
    return false;
  }
  if (::waitpid(*child, status, WNOHANG) != *child) return false;
  *child = -1;
  return true;
}

}  // namespace zdproxy
