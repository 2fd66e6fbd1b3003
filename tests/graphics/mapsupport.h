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

// What a program writes to one of its standard streams, kept in a file until read.
class CaptureStream {
 public:
  CaptureStream(int fd, FILE* stream) : target_(fd), stream_(stream) {
    std::fflush(stream_);
    char name[] = "/tmp/zdstream-XXXXXX";
    fd_ = mkstemp(name);
    path_ = name;
    saved_ = dup(target_);
    dup2(fd_, target_);
  }
  ~CaptureStream() { Text(); }
  CaptureStream(const CaptureStream&) = delete;
  CaptureStream& operator=(const CaptureStream&) = delete;
  // What was written so far; the stream is given back.
  std::string Text() {
    if (saved_ >= 0) {
      std::fflush(stream_);
      dup2(saved_, target_);
      close(saved_);
      close(fd_);
      saved_ = -1;
      text_ = ReadFile(path_);
      unlink(path_.c_str());
    }
    return text_;
  }

 private:
  int target_;
  FILE* stream_;
  int fd_ = -1, saved_ = -1;
  std::string path_, text_;
};

struct CaptureStdout : CaptureStream {
  CaptureStdout() : CaptureStream(STDOUT_FILENO, stdout) {}
};
struct CaptureStderr : CaptureStream {
  CaptureStderr() : CaptureStream(STDERR_FILENO, stderr) {}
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
