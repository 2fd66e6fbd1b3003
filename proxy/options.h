// The gateway's command line.
#pragma once

#include <string>
#include <vector>

namespace zdproxy {

struct Options {
  std::string host;
  std::string port = "23";
  int listenPort = -1;                   // relay mode when 0 or more (0 picks a free port)
  std::string bindAddress = "127.0.0.1"; // where relay mode listens
  unsigned char commandKey = 0x1D;       // Ctrl-]
  std::string callScript;                // call mode: the script that runs the call
  std::string logPath;                   // call mode: the log instead of standard output
  bool help = false, version = false;
};

// Reads the arguments after the program name. False with the reason in *error when they
// make no sense.
bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string* error);

// "Ctrl-]" for 0x1D.
std::string KeyName(unsigned char key);

// True when the address is a loopback address (127.x.x.x, ::1, localhost).
bool IsLoopback(const std::string& address);

extern const char* const kUsage;

}  // namespace zdproxy
