// The gateway's three ways of serving the player, each one loop over the BBS connection, the
// driver's line and the player's side. Each returns the program's exit status.
#pragma once

#include <vector>

#include "bbsconnection.h"
#include "callrecorder.h"
#include "callscript.h"
#include "calllog.h"
#include "driverline.h"
#include "password.h"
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
constexpr int kHostKeyRefused = 6;  // SSH: the BBS's host key is not known (and not accepted) or has changed
constexpr int kLoginRefused = 7;    // SSH: the BBS did not let the player in (or no password could be had)
constexpr int kExpectTimedOut = 8;  // a call script's expect saw nothing of its text in time
constexpr int kAborted = 9;         // a call script's abort text came from the BBS
constexpr int kScriptLoop = 11;     // a call script jumped too often

// Terminal mode: this terminal shows the BBS; the command key opens the helper's menu. The
// call's script is written with `recorder` when there is one.
int RunTerminalMode(const Options& options, BbsConnection& bbs, DriverLine& line, SignalPipe& signals,
                    CallRecorder* recorder = nullptr);

// Relay mode: the player's own BBS client connects to one of `listenFds`.
int RunRelayMode(const Options& options, BbsConnection& bbs, DriverLine& line, SignalPipe& signals,
                 const std::vector<int>& listenFds);

// Call mode: the script types; its phases run with nobody at the keyboard when `unattended`.
// Returns 0 when the script ran to its end.
// `password` gives the script's `password` line the call's password. *phaseBegun (when given)
// says whether a phase was started.
int RunCallMode(const std::vector<CallCommand>& script, bool unattended, BbsConnection& bbs, DriverLine& line,
                SignalPipe& signals, CallLog& log, CallPassword& password, bool* phaseBegun = nullptr);

// The gateway's own notices, as a line of their own in the BBS's screen.
std::string Notice(const std::string& text);

// What a driver is told when the BBS goes away under it, as a modem says it.
extern const char* const kNoCarrier;

}  // namespace zdproxy
