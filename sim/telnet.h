// The line to the player as a telnet BBS has it: the BBS opens the negotiation (it echoes,
// suppresses go-ahead, asks for binary both ways, the terminal type and the window size),
// IAC is doubled on the way out and undoubled on the way in. Built on libtelnet.
#pragma once
#include <deque>
#include <string>

#include "session.h"
#include "transcript.h"

struct telnet_t;
union telnet_event_t;

namespace zdsim {

// What the caller's terminal agreed to.
struct Agreed {
  bool binaryIn = false, binaryOut = false;  // as the game sees it: in = from the caller
  bool echoByGame = false, sga = false;
  std::string terminal;
  int columns = 0, rows = 0;
  std::string Describe() const;  // one line for the transcript
};

class TelnetPort : public Port {
 public:
  // A connected socket; every data byte received goes to the transcript.
  TelnetPort(int fd, Transcript* t);
  ~TelnetPort() override;
  // Sends the BBS's requests and waits (at most `ms`) for the terminal's answers.
  void Negotiate(int ms);
  int Get() override;
  void Put(const char* data, size_t n) override;
  // After goodbye: reads on until the caller hangs up or `ms` have passed.
  void Linger(int ms);
  const Agreed& agreed() const { return agreed_; }
  bool closed() const { return closed_; }

 private:
  static void OnEvent(telnet_t*, telnet_event_t* ev, void* self);
  void Event(telnet_event_t* ev);
  bool Pump(int timeoutMs);  // reads once; false when the line has closed
  bool Settled() const;

  int fd_;
  Transcript* t_;
  telnet_t* telnet_ = nullptr;
  std::deque<char> in_;
  Agreed agreed_;
  bool closed_ = false, lastCr_ = false;
  int answers_ = 0;
};

}  // namespace zdsim
