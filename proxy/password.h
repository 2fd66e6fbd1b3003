// The call's password: one for the SSH login and the call script's `password` line. It comes
// from the player's password command or is asked at the terminal without echo, and lives only
// in memory of its own: kept out of swap and core dumps, wiped when done.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zdproxy {

// A secret's bytes in a locked page of their own, wiped when replaced or destroyed.
class Secret {
 public:
  static constexpr std::size_t kMaxSize = 1023;

  Secret();
  ~Secret();
  Secret(const Secret&) = delete;
  Secret& operator=(const Secret&) = delete;

  const char* c_str() const { return data_; }  // NUL-terminated
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::string_view view() const { return {data_, size_}; }

  // Adds one byte; false when the secret is full (or no memory could be had).
  bool Append(char c);
  // Drops the last byte (a backspace at the prompt).
  void DropLast();
  void Wipe();

 private:
  char* data_;
  std::size_t size_ = 0;
};

// Asks `prompt` at the terminal on `fd` and reads one line into *out without echo (with `echo`,
// shown as typed: an answer that is no secret); Return ends it, Backspace and Ctrl-U edit it,
// Ctrl-C or Ctrl-D give up. False with the reason in *why when `fd` is no terminal or the
// player gave up.
bool AskSecret(int fd, const std::string& prompt, Secret* out, std::string* why, bool echo = false);

// Runs `command` through the shell (its standard error and input stay the player's; at the
// terminal it has the keyboard while it runs) and takes the first line of its output. False
// with the reason in *why when it fails, prints nothing or a line too long, or has not ended
// within `seconds`: then its whole process group is ended.
bool SecretFromCommand(const std::string& command, Secret* out, std::string* why, unsigned seconds = 30);

class CallPassword {
 public:
  // `command` is --password-command's CMD, empty when there is none; the terminal, when there
  // is one, is `terminalFd`.
  explicit CallPassword(std::string command = {}, int terminalFd = 0);
  CallPassword(const CallPassword&) = delete;
  CallPassword& operator=(const CallPassword&) = delete;

  // The password, obtained the first time it is wanted and the same one afterwards: the
  // command's, else asked at the terminal with `prompt`. Null with the reason in *why when
  // no password can be had (no command and no terminal, the command failed, the player gave
  // up at the prompt).
  const Secret* Get(const std::string& prompt, std::string* why);

  // The server said no: the password is wiped. A password asked at the terminal is asked
  // again by the next Get; the command's is not tried twice.
  void Refused();

  bool FromCommand() const { return !command_.empty(); }
  // How long the password command may take (30 seconds unless set).
  void SetTimeout(unsigned seconds) { seconds_ = seconds; }

 private:
  std::string command_;
  unsigned seconds_ = 30;
  int terminalFd_;
  Secret secret_;
  bool have_ = false, refused_ = false;
};

// The process leaves no core dump and no other process of the player may read its memory.
void MakeUndumpable();

}  // namespace zdproxy
