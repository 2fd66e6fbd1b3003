// The gateway's command line.
#pragma once

#include <string>
#include <vector>

namespace zdproxy {

struct Options {
  enum class Way { Telnet, Ssh };
  Way way = Way::Telnet;
  std::string user;  // ssh: who logs in (empty: the local user name)
  std::string host;
  std::string port = "23";  // 22 for ssh unless given
  std::string knownHosts;   // ssh: the known_hosts file (empty: $HOME/.ssh/known_hosts)
  std::string passwordCommand;  // prints the call's password on its first line
  int listenPort = -1;                   // relay mode when 0 or more (0 picks a free port)
  std::string bindAddress = "127.0.0.1"; // where relay mode listens
  unsigned char commandKey = 0x1D;       // Ctrl-]
  std::string callScript;                // call mode: the script that runs the call
  std::string logPath;                   // call mode: the log instead of standard output
  int redialTries = 0;                   // call mode: more calls when the BBS is busy or away
  int redialSeconds = 60;                // between them
  std::string recordPath;                // terminal mode: the call script written as the player goes
  bool help = false, version = false;
};

// Reads the arguments after the program name. False with the reason in *error when they
// make no sense.
bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string* error);

// The BBS as the command line named it: ssh://USER@HOST:PORT or HOST:PORT.
std::string CallName(const Options& options);

// "Ctrl-]" for 0x1D.
std::string KeyName(unsigned char key);

// True when the address is a loopback address (127.x.x.x, ::1, localhost).
bool IsLoopback(const std::string& address);

extern const char* const kUsage;
extern const char* const kUsageLines;  // its first lines, for a wrong command line

}  // namespace zdproxy
