// The gateway's two ways of serving the player, each one loop over the BBS connection, the
// driver's line and the player's side. Each returns the program's exit status.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "callscript.h"
#include "calllog.h"
#include "driverline.h"
#include "options.h"
#include "signals.h"
#include "telnet.h"

namespace zdproxy {

// Exit statuses.
constexpr int kQuit = 0;          // the player hung up
constexpr int kUnreachable = 1;   // the BBS could not be reached
constexpr int kBadCommandLine = 2;
constexpr int kNoSetup = 3;       // the line or the listening socket could not be made
constexpr int kBbsHungUp = 4;     // the BBS closed the connection
constexpr int kStopped = 5;       // ended by a signal
constexpr int kExpectTimedOut = 6;  // a call script's expect saw nothing of its text in time

// Terminal mode: this terminal shows the BBS; the command key opens the helper's menu.
int RunTerminalMode(const Options& options, TelnetConnection& bbs, DriverLine& line, SignalPipe& signals);

// Relay mode: the player's own BBS client connects to `listenFd`.
int RunRelayMode(const Options& options, TelnetConnection& bbs, DriverLine& line, SignalPipe& signals,
                 int listenFd);

// The call's password for a script's `password` line: null with the reason in *why when
// there is none to be had.
using PasswordSource = std::function<const char*(std::string* why)>;

// Call mode: the script types; its phases run with nobody at the keyboard when `unattended`.
// Returns 0 when the script ran to its end.
int RunCallMode(const std::vector<CallCommand>& script, bool unattended, TelnetConnection& bbs, DriverLine& line,
                SignalPipe& signals, CallLog& log, const PasswordSource& password);

// The gateway's own notices, as a line of their own in the BBS's screen.
std::string Notice(const std::string& text);

// What a driver is told when the BBS goes away under it, as a modem says it.
extern const char* const kNoCarrier;

}  // namespace zdproxy
