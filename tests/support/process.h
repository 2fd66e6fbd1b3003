// Test support: child processes for end-to-end tests. A child runs with a directory, extra
// environment, standard input from a pipe the test writes to, and its output collected by
// a reader thread. Every wait has a timeout so that a hung child fails the test, not CI.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace zdtest {

class Child {
 public:
  Child() = default;
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      int st;
      waitpid(pid_, &st, 0);
    }
    CloseInput();
    if (reader_.joinable()) reader_.join();
  }

  // Starts `argv` in `dir` with `env` added ("NAME=value"); stdout and stderr are collected.
  bool Start(const std::vector<std::string>& argv, const std::string& dir,
             const std::vector<std::string>& env = {}) {
    signal(SIGPIPE, SIG_IGN);  // typing to a child that has ended must not end the test
    int in[2], out[2];
    if (pipe(in) != 0 || pipe(out) != 0) return false;
    pid_ = fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
      dup2(in[0], 0);
      dup2(out[1], 1);
      dup2(out[1], 2);
      close(in[0]);
      close(in[1]);
      close(out[0]);
      close(out[1]);
      if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
      for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
      std::vector<char*> args;
      for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
      args.push_back(nullptr);
      execv(args[0], args.data());
      _exit(127);
    }
    close(in[0]);
    close(out[1]);
    input_ = in[1];
    int outFd = out[0];
    reader_ = std::thread([this, outFd] {
      char buf[4096];
      for (;;) {
        ssize_t n = read(outFd, buf, sizeof buf);
        if (n <= 0) break;
        std::lock_guard<std::mutex> lock(mu_);
        output_.append(buf, static_cast<std::size_t>(n));
      }
      close(outFd);
    });
    return true;
  }

  // Types bytes on the child's standard input.
  void Type(const std::string& bytes) {
    if (input_ >= 0 && !bytes.empty()) {
      ssize_t n = write(input_, bytes.data(), bytes.size());
      (void)n;
    }
  }
  void CloseInput() {
    if (input_ >= 0) close(input_);
    input_ = -1;
  }

  // Sends a signal to the child (while it runs).
  void Signal(int sig) {
    if (pid_ > 0 && !exited_) kill(pid_, sig);
  }

  std::string Output() {
    std::lock_guard<std::mutex> lock(mu_);
    return output_;
  }

  // Waits until the output holds `text` (searching from `from`); false on timeout or exit.
  bool WaitForOutput(const std::string& text, int timeoutMs = 60000, std::size_t from = 0) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
      {
        std::lock_guard<std::mutex> lock(mu_);
        if (output_.find(text, from) != std::string::npos) return true;
      }
      if (exited_ || Exited()) {
        std::lock_guard<std::mutex> lock(mu_);
        return output_.find(text, from) != std::string::npos;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

  // Waits for the child to end: its exit status, or -1 after a timeout (the child is killed)
  // or a signal.
  int Wait(int timeoutMs = 120000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!exited_) {
      if (Exited()) break;
      if (std::chrono::steady_clock::now() >= end) {
        kill(pid_, SIGKILL);
        int st;
        waitpid(pid_, &st, 0);
        exited_ = true;
        status_ = -1;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    CloseInput();
    if (reader_.joinable()) reader_.join();
    return status_;
  }

 private:
  bool Exited() {
    if (exited_) return true;
    int st;
    pid_t r = waitpid(pid_, &st, WNOHANG);
    if (r == pid_) {
      exited_ = true;
      status_ = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    }
    return exited_;
  }

  pid_t pid_ = -1;
  int input_ = -1;
  bool exited_ = false;
  int status_ = -1;
  std::thread reader_;
  std::mutex mu_;
  std::string output_;
};

}  // namespace zdtest
