// Test support for the map's mouse module: standard output caught in a file, and a keyboard
// that counts the keys taken.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "conio.h"
#include "scratch.h"

namespace zdtest {

class CaptureStdout {
 public:
  CaptureStdout() {
    std::fflush(stdout);
    char name[] = "/tmp/zdstdout-XXXXXX";
    fd_ = mkstemp(name);
    path_ = name;
    saved_ = dup(STDOUT_FILENO);
    dup2(fd_, STDOUT_FILENO);
  }
  ~CaptureStdout() { Text(); }
  // What was written so far; standard output is given back.
  std::string Text() {
    if (saved_ >= 0) {
      std::fflush(stdout);
      dup2(saved_, STDOUT_FILENO);
      close(saved_);
      close(fd_);
      saved_ = -1;
      text_ = ReadFile(path_);
      unlink(path_.c_str());
    }
    return text_;
  }

 private:
  int fd_ = -1, saved_ = -1;
  std::string path_, text_;
};

class CountingKeys : public dosplat::Keyboard {
 public:
  CountingKeys() { dosplat::InstallKeyboard(this); }
  ~CountingKeys() override { dosplat::InstallKeyboard(nullptr); }
  bool Hit() override { return true; }
  int Get() override {
    ++taken;
    return ' ';
  }
  int taken = 0;
};

}  // namespace zdtest
