// A small stand-in for the driver's side of the line, written for these tests only: it
// types keystroke strings the way the driver does and waits for texts by the driver's
// matching rule (a byte that breaks a match is not compared again with the first character;
// escape sequences take no part). Everything received is kept as the driver would record it.
#pragma once
#include <gtest/gtest.h>

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "line.h"
#include "session.h"

class Peer {
 public:
  // Plays a session of the game on its own thread, over a socket pair.
  Peer(zdsim::State& s, zdsim::Switches sw) {
    int fds[2];
    if (socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) throw std::runtime_error("socketpair");
    fd_ = fds[0];
    game_ = fds[1];
    thread_ = std::thread([this, &s, sw] {
      zdsim::FdPort port(game_, game_, nullptr);
      zdsim::Session session(s, "", sw, port);
      end_ = session.Run();
      ::shutdown(game_, SHUT_RDWR);
    });
  }
  ~Peer() {
    ::shutdown(fd_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
    ::close(game_);
  }
  zdsim::Session::End Finish() {
    ::shutdown(fd_, SHUT_WR);
    while (Next() >= 0) {}
    thread_.join();
    return end_;
  }

  void Send(const std::string& keys) {
    std::string out;
    for (char c : keys) {
      out += c;
      if (c == ';') out += ' ';
    }
    sent += out;
    if (::write(fd_, out.data(), out.size()) != ssize_t(out.size())) throw std::runtime_error("write");
  }
  void SendRaw(const std::string& text) {
    sent += text;
    if (::write(fd_, text.data(), text.size()) != ssize_t(text.size())) throw std::runtime_error("write");
  }
  // Index (from 1) of the first text that completes.
  int LookForMany(const std::vector<std::string>& texts) {
    std::vector<size_t> at(texts.size(), 0);
    while (true) {
      int c = Next();
      if (c < 0) throw std::runtime_error("line closed while waiting for " + texts[0]);
      for (size_t i = 0; i < texts.size(); ++i) {
        if (char(c) == texts[i][at[i]]) {
          if (++at[i] == texts[i].size()) return int(i) + 1;
        } else {
          at[i] = 0;
        }
      }
    }
  }
  void WaitFor(const std::string& t) { LookForMany({t}); }
  bool LookFor(const std::string& a, const std::string& b) { return LookForMany({a, b}) == 1; }
  // The driver's number reader.
  int GetNumber() {
    std::string digits;
    while (true) {
      int c = Next();
      if (c < 0) return -1;
      if (c >= '0' && c <= '9') digits += char(c);
      else if (c == ' ' || c == '\r' || c == '\n' || c == '-' || c == ']' || c == 't' || c == 8) {
        if (!digits.empty()) return std::stoi(digits);
      } else if (c != ',') {
        return -1;
      }
    }
  }
  void Record(const std::string& text) { capture += text; }

  bool recording = false;
  std::string capture;  // what the driver records: ESC kept, the rest of a sequence dropped
  std::string sent;

 private:
  int Raw() {
    if (pos_ == buf_.size()) {
      pollfd p{fd_, POLLIN, 0};
      if (::poll(&p, 1, 30000) <= 0) throw std::runtime_error("no answer from the game in 30 s");
      char b[4096];
      ssize_t n = ::read(fd_, b, sizeof b);
      if (n <= 0) return -1;
      buf_.assign(b, size_t(n));
      pos_ = 0;
    }
    return (unsigned char)buf_[pos_++];
  }
  // The next byte that takes part in matching; escape sequences are recorded as ESC alone.
  int Next() {
    while (true) {
      int c = Raw();
      if (c < 0) return -1;
      if (recording) capture += char(c);
      if (c != 27) return c;
      int d;
      do d = Raw(); while (d >= 0 && !(d >= 'A' && d != '['));
    }
  }
  int fd_ = -1, game_ = -1;
  std::string buf_;
  size_t pos_ = 0;
  std::thread thread_;
  zdsim::Session::End end_ = zdsim::Session::End::LineClosed;
};

// The start of the output phase: introduction, notices deleted, main command prompt.
inline void ToMainCommand(Peer& p) {
  p.Send("\r");
  if (p.LookFor("Press Return", "View")) p.Send("\r");
  p.WaitFor("Introduction");
  p.Send("\r");
  p.WaitFor("(Press Return)");
  p.Send("\r");
  while (true) {
    int seg = p.LookForMany({"undeleted reports", "undeleted messages", "You have a world", "Press Return",
                             "MAIN COMMAND"});
    if (seg == 5) break;
    if (seg <= 2) { p.Send("n\r"); p.WaitFor("delete ALL"); p.Send("y\r"); }
    else p.Send("\r");
  }
  p.Send("x\r");
  p.WaitFor("MAIN COMMAND");
  p.WaitFor("->");
}

