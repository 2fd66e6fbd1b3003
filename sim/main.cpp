// zdsim: the simulated game that plays the BBS side.
#include <cmath>
#include <memory>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <stdexcept>
#include <string>
#include <cerrno>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

#include "bbs.h"
#include "galaxy.h"
#include "line.h"
#include "maintenance.h"
#include "session.h"
#include "state.h"
#include "telnet.h"
#include "transcript.h"

using namespace zdsim;

namespace {

// The raw string needs its HELP delimiter: the text itself contains a closing bracket followed by
// a quote, in "(Press Return)", which would end a plain raw string. The option names, defaults and
// exit statuses are kept in step with the code below by hand.
const char* const kHelp = R"HELP(Usage: zdsim COMMAND [ARGUMENT]...
  or:  zdsim --help | --version
The simulated Zephran Dominion game: the BBS side of a session, for the tests,
the demo and practice.

Commands:
  zdsim new STATE [--seed N] [--size 18|27|36|45] [--planets N] [--fleets N]
                  [--starbases N] [--empires N] [--year Y]
      create a new game state file (the same options give the same game)
      defaults: --seed 1 --size 27 --planets 20 --fleets 8 --starbases 3
                --empires 5 --year 3012
  zdsim serve STATE (--stdio | --pty | --unix PATH | --tcp PORT)
                  [--telnet | --bbs] [--transcript FILE] [switch...]
      play a session (or --sessions N); the state file is rewritten after every order.
      --stdio        standard input and output (a terminal is put in raw mode)
      --pty          create a pty and print its slave path alone on the first line
      --unix PATH    listen on a unix socket; print unix:PATH when ready
      --tcp PORT     listen on 127.0.0.1:PORT (0 picks one); print tcp:127.0.0.1:PORT
      (each printed alone on the first line of stdout, in the form ZDH_COMn takes)
      --telnet       with --unix or --tcp: a telnet BBS (it negotiates as a BBS does, shows
                     its banner and logon, and opens the door from its menu, as often as
                     the caller asks; G says goodbye)
      --bbs          the same BBS without telnet negotiation (e.g. --stdio --bbs behind an
                     SSH server's ForceCommand)
      --transcript FILE   record every received chunk: "<ms> <escaped bytes>" per line
                     (the BBS's password question's answer recorded as stars)
      --sessions N   serve N sessions one after the other on the same pty or socket
                     (0: until killed), the state file read again for each; default 1
      A session ends when the player leaves the game, the line closes or a drop switch
      cuts it. Exit status 0 when the last session ended with the player leaving, 4 when
      its line closed or dropped.
  zdsim advance STATE     run the year's maintenance
  zdsim dump STATE        print the whole state, one record per line
  zdsim transcript FILE   print the raw bytes recorded in a transcript
  zdsim --help            display this help and exit
  zdsim --version         output version information and exit

switches of serve:
  --view-first            "View" question before any "Press Return"
  --notices KIND          undeleted notices shown: none, reports, messages, both (default);
                          or a number of kinds: 0 none, 1 reports, 2 both
  --world                 "You have a world" asks for a name after the notices
  --no-planet-data        the planet database answers "(Press Return)" instead of "[A]->"
  --no-starbases          the starbase list says "You have no starbases"
  --paging KIND           return (default): "Press Return" pages; nonstop: a "non-stop"
                          question before lists; more: "More?" between pages
  --abort-prompts N       "wish to abort" asked N times before a build queue is cleared
  --mission-speed         a mission asks "Enter the speed for this fleet [n]"
  --summary-mismatch N    the first N order summaries show the old orders (which stay)
  --bad-fleet-number      "Creating the new fleet, number n." (no number after the text)
  --detach-confirm        a detach asks "Perform this Detach"
  --detach-speed          a detach asks "Enter the speed for this fleet"
  --home-lost             Seek Home asks about the "next closest system" (answered by a key)
  --drop-after-bytes N    the line drops once N bytes have been received
  --drop-after-order K    the line drops right after the K-th order of the session
  --delay-ms N            pause N ms before every answer (a slow game)
  --chunk N               send answers in pieces of N bytes ...
  --gap-ms N              ... N ms apart (default 2)

Input: answers end at ";" or Return, blanks around them are dropped, and answers typed
ahead are used by the prompts that follow ("p;t;20;q" then Return sets the tax rate).

Exit status:
  0  done; for serve: the last session ended with the player leaving the game
  1  an error: a file not readable or writable, a line that cannot be opened
  2  a wrong command line
  4  serve: the last session's line closed or dropped
)HELP";

// Does not return, so callers may put it in a last else or at the end of a function without a
// return after it. In serve it is called only before the line is opened, while there is no
// connection or socket file to tidy up.
[[noreturn]] void Usage(const std::string& why) {
  std::fprintf(stderr,
               "zdsim: %s\nUsage: zdsim COMMAND [ARGUMENT]...\n"
               "Try 'zdsim --help' for more information.\n",
               why.c_str());
  std::exit(2);
}

// Takes i at the option and leaves it at the value, so the caller's loop steps on to the next
// option. The whole word must be a number: "12x" stops at the x and is refused, and the empty word
// needs its own test because strtol leaves end at its terminator. Negative numbers pass; ranges
// are up to the caller.
long Number(const std::vector<std::string>& a, size_t& i) {
  if (i + 1 >= a.size()) Usage("missing number after " + a[i]);
  const std::string& v = a[++i];
  char* end = nullptr;
  long n = std::strtol(v.c_str(), &end, 10);
  if (v.empty() || *end) Usage("not a number: " + v);
  return n;
}

// Takes the next word as it is, even if it looks like an option: "--unix --pty" gives the path
// "--pty".
std::string Text(const std::vector<std::string>& a, size_t& i) {
  if (i + 1 >= a.size()) Usage("missing value after " + a[i]);
  return a[++i];
}

// a[0] is the command and a[1] the file, so options start at 2. The file is written only after all
// the options were read, so a wrong command line leaves an existing one alone.
int CmdNew(const std::vector<std::string>& a) {
  if (a.size() < 2) Usage("new needs a STATE file");
  NewGameOptions o;
  for (size_t i = 2; i < a.size(); ++i) {
    const std::string& k = a[i];
    if (k == "--seed") o.seed = uint64_t(Number(a, i));
    else if (k == "--size") o.size = int(Number(a, i));
    else if (k == "--planets") o.planets = int(Number(a, i));
    else if (k == "--fleets") o.fleets = int(Number(a, i));
    else if (k == "--starbases") o.starbases = int(Number(a, i));
    else if (k == "--empires") o.empires = int(Number(a, i));
    else if (k == "--year") o.year = int(Number(a, i));
    else Usage("unknown option for new: " + k);
  }
  State s = NewGame(o);
  SaveState(s, a[1]);
  return 0;
}

// Goes through four stages: read the options, check them together, open the line, then serve one
// session per round. The way the last session ended is kept in end and becomes the exit status.
int CmdServe(const std::vector<std::string>& a) {
  if (a.size() < 2) Usage("serve needs a STATE file");
  std::string path = a[1], mode, where, transcript;
  long tcpPort = -1, sessions = 1;
  bool telnet = false, bbsOnly = false;
  Switches sw;
  for (size_t i = 2; i < a.size(); ++i) {
    const std::string& k = a[i];
    // The four line options share one variable, so the last one given wins: "--pty --tcp 0" serves
    // tcp.
    if (k == "--stdio" || k == "--pty") mode = k;
    else if (k == "--unix") { mode = k; where = Text(a, i); }
    else if (k == "--tcp") { mode = k; tcpPort = Number(a, i); }
    else if (k == "--transcript") transcript = Text(a, i);
    else if (k == "--telnet") telnet = true;
    else if (k == "--bbs") bbsOnly = true;
    else if (k == "--sessions") sessions = Number(a, i);
    else if (k == "--view-first") sw.viewFirst = true;
    else if (k == "--notices") {
      sw.notices = Text(a, i);
      // A number counts the kinds shown: 0 none, 1 the reports, 2 both.
      if (sw.notices == "0") sw.notices = "none";
      else if (sw.notices == "1") sw.notices = "reports";
      else if (sw.notices == "2") sw.notices = "both";
      // Checked after the numbers were turned into words, so the session only ever gets one of
      // these four words.
      if (sw.notices != "none" && sw.notices != "reports" && sw.notices != "messages" && sw.notices != "both")
        Usage("--notices takes none, reports, messages, both, 0, 1 or 2");
    } else if (k == "--world") sw.world = true;
    else if (k == "--no-planet-data") sw.noPlanetData = true;
    else if (k == "--no-starbases") sw.noStarbases = true;
    else if (k == "--paging") {
      std::string p = Text(a, i);
      if (p == "return") sw.paging = Paging::Return;
      else if (p == "nonstop") sw.paging = Paging::Nonstop;
      else if (p == "more") sw.paging = Paging::More;
      else Usage("--paging takes return, nonstop or more");
    } else if (k == "--abort-prompts") sw.abortPrompts = int(Number(a, i));
    else if (k == "--mission-speed") sw.missionSpeed = true;
    else if (k == "--summary-mismatch") sw.summaryMismatch = int(Number(a, i));
    else if (k == "--bad-fleet-number") sw.badFleetNumber = true;
    else if (k == "--detach-confirm") sw.detachConfirm = true;
    else if (k == "--detach-speed") sw.detachSpeed = true;
    else if (k == "--home-lost") sw.homeLost = true;
    else if (k == "--drop-after-bytes") sw.dropAfterBytes = Number(a, i);
    else if (k == "--drop-after-order") sw.dropAfterOrder = int(Number(a, i));
    else if (k == "--delay-ms") sw.delayMs = int(Number(a, i));
    else if (k == "--chunk") sw.chunk = int(Number(a, i));
    else if (k == "--gap-ms") sw.gapMs = int(Number(a, i));
    else Usage("unknown option for serve: " + k);
  }
  if (sessions < 0) Usage("--sessions takes 0 or more");
  // Options may come in any order, so what depends on two of them can be judged only once the loop
  // is over: "--telnet --tcp 0" is as good as "--tcp 0 --telnet".
  if (mode.empty()) Usage("serve needs one of --stdio, --pty, --unix PATH, --tcp PORT");
  if (mode == "--tcp" && (tcpPort < 0 || tcpPort > 65535)) Usage("--tcp takes a port 0 to 65535");
  if (telnet && mode != "--tcp" && mode != "--unix") Usage("--telnet goes with --tcp or --unix");
  if (telnet && bbsOnly) Usage("--telnet is a BBS already: --bbs goes without it");

  LoadState(path);  // a bad state file is reported before anything listens
  Transcript t;
  // Without a transcript the ports are handed a null pointer instead of t, but the notes below are
  // still sent to the unopened t, so Note() has to cope with that.
  if (!transcript.empty() && !t.Open(transcript)) Usage("cannot create transcript " + transcript);
  // By default, writing to a socket whose peer has gone kills the process. With the signal ignored
  // the write fails with an error instead, and the program can still save the state and remove the
  // socket file.
  std::signal(SIGPIPE, SIG_IGN);

  Listener l;
  if (mode == "--stdio") {
    // Only the two descriptors are set; hold, listenFd and unlinkPath keep their defaults, which
    // makes the steps meant for ptys and sockets pass over this mode.
    l.in = 0;
    l.out = 1;
    RawTerminal(0);
  } else if (mode == "--pty") {
    l = OpenPty();
  } else if (mode == "--unix") {
    l = ListenUnix(where);
  } else {
    l = ListenTcp(int(tcpPort));
  }
  Session::End end = Session::End::LineClosed;
  // With 0 sessions the condition stays true, so on a pty or socket the loop has no end of its own
  // and the tidying up after it is not reached.
  for (long k = 0; sessions == 0 || k < sessions; ++k) {
    // The first round uses the line as the opening calls above left it; only later rounds have to
    // wait for a new one.
    if (k > 0) NextConnection(l);
    // A pty has no moment of connection: the session begins with the caller's first key.
    if (mode == "--pty") {
      // Waits without a time limit and starts again when a signal interrupts it. The key is only
      // noticed here, not read, so the session still receives it.
      pollfd p{l.in, POLLIN, 0};
      while (::poll(&p, 1, -1) < 0 && errno == EINTR) {}
    }
    if (telnet || bbsOnly) {
      // A call to the BBS: the door is opened from its menu, each time a session of its own.
      std::unique_ptr<TelnetPort> telnetPort;
      // One of the two pointers owns the port and port merely refers to it. Both are declared
      // outside the branches because the port must outlive the BBS and is needed again for the
      // Linger below.
      std::unique_ptr<FdPort> plainPort;
      Port* port;
      // The logon's bytes are kept back from the first one, typed during the negotiation
      // too, until the BBS has starred its password.
      if (!transcript.empty()) t.Hold();
      if (telnet) {
        // A telnet port gets a single descriptor for both directions, which works because the
        // checks above allow --telnet only with a socket.
        telnetPort = std::make_unique<TelnetPort>(l.in, transcript.empty() ? nullptr : &t);
        telnetPort->Negotiate(3000);
        port = telnetPort.get();
      } else {
        plainPort = std::make_unique<FdPort>(l.in, l.out, transcript.empty() ? nullptr : &t);
        if (l.hold >= 0) {
          plainPort->CloseOnFirstByte(l.hold);
          // The port owns the descriptor from here on. Forgetting it in l keeps anyone from
          // closing it a second time, when the system may have given the same number to another
          // file.
          l.hold = -1;
        }
        port = plainPort.get();
      }
      // The BBS gets the path and not a State: this branch neither loads nor saves the game
      // itself.
      Bbs bbs(path, sw, *port, transcript.empty() ? nullptr : &t);
      end = bbs.Run();
      const char* why = end == Session::End::Left ? "said goodbye" : end == Session::End::Dropped ? "line dropped" : "line closed";
      t.Note(std::string("call ended: ") + why);
      std::fprintf(stderr, "zdsim: call %ld ended: %s\n", k + 1, why);
      // Shutting down the sending side tells the caller that nothing more will come, while its
      // last bytes can still be read. A caller that hangs up on this ends the Linger early;
      // otherwise it lasts up to three seconds.
      if (end == Session::End::Left && l.listenFd >= 0) {
        ::shutdown(l.out, SHUT_WR);
        if (telnetPort) telnetPort->Linger(3000);
        else plainPort->Linger(3000);
      }
      EndConnection(l);
      if (mode == "--stdio") break;
      continue;
    }
    // On a pty this comes after the wait for the first key, so a change made to the file while the
    // line was idle still counts.
    State s = LoadState(path);  // changes made to the file between sessions count
    FdPort port(l.in, l.out, transcript.empty() ? nullptr : &t);
    if (l.hold >= 0) {
      port.CloseOnFirstByte(l.hold);
      l.hold = -1;
    }
    Session session(s, path, sw, port);
    end = session.Run();
    const char* why = end == Session::End::Left ? "left the game" : end == Session::End::Dropped ? "line dropped" : "line closed";
    t.Note(std::string("session ended: ") + why);
    t.Note("answering took " + std::to_string(std::lround(port.BusyMs())) + " ms");
    std::fprintf(stderr, "zdsim: session %ld ended: %s\n", k + 1, why);
    // With an unlimited number no session is ever the last. With 3 sessions it is the round with k
    // = 2.
    bool last = sessions != 0 && k + 1 == sessions;
    if (end == Session::End::Left) {
      // Give the caller time to read the last screen before the line goes down. A pty
      // that stays open for the next session loses nothing, and its next caller's keys
      // must not be eaten here.
      if (l.listenFd >= 0) ::shutdown(l.out, SHUT_WR);
      // Each socket session has a connection of its own, so it lingers every time; a pty does so
      // only before it is closed for good.
      if (l.listenFd >= 0 || (mode == "--pty" && last)) port.Linger(3000);
    }
    // The negative time means no limit, so the next session cannot begin before the caller has
    // hung up. After the last session this is not needed, as the pty is closed below anyway.
    if (end == Session::End::Dropped && mode == "--pty" && !last) {
      // A dropped line stays dead until its caller hangs up: what the caller still types
      // belongs to no session.
      port.Linger(-1);
    }
    // Done however the session ended, a dropped line included, and before the next round reads the
    // file again.
    SaveState(s, path);
    EndConnection(l);
    // Standard input cannot be connected anew, so this mode serves one session whatever --sessions
    // says.
    if (mode == "--stdio") break;
  }
  // EndConnection leaves the pty itself open for the next session, so its descriptor is closed
  // only here, after the last one.
  if (mode == "--pty") ::close(l.in);
  if (l.listenFd >= 0) ::close(l.listenFd);
  // Closing a unix socket does not remove its file, and a file left behind would make a later bind
  // to the same path fail. The path is empty in the other modes.
  if (!l.unlinkPath.empty()) ::unlink(l.unlinkPath.c_str());
  // Only the last session counts: if the first of two was dropped and the second left properly,
  // the status is 0.
  return end == Session::End::Left ? 0 : 4;
}

}  // namespace

// Picks the command and turns its outcome into the exit status: the command's own result, 1 for an
// exception, 2 for a wrong command line.
int main(int argc, char** argv) {
  std::vector<std::string> a(argv + 1, argv + argc);
  if (a.empty() || a[0] == "--help" || a[0] == "-h" || a[0] == "help") {
    // Asking for help is a success and goes to standard output; giving no command at all shows the
    // same text as an error, on stderr with status 2.
    std::fputs(kHelp, a.empty() ? stderr : stdout);
    return a.empty() ? 2 : 0;
  }
  if (a[0] == "--version") {
    // ZDH_VERSION must be a macro for a string literal, because it is joined to its neighbours at
    // compile time.
    std::fputs("zdsim (Zephran Dominion Helper) " ZDH_VERSION "\n", stdout);
    return 0;
  }
  // Exceptions from loading, saving, opening a line or playing end up in the handler below.
  // Usage() leaves through exit and so bypasses it, which keeps status 2 apart from 1.
  try {
    const std::string& cmd = a[0];
    if (cmd == "new") return CmdNew(a);
    if (cmd == "serve") return CmdServe(a);
    if (cmd == "advance") {
      if (a.size() != 2) Usage("advance takes one STATE file");
      State s = LoadState(a[1]);
      // The year is worked out in memory and saved afterwards, so if the maintenance throws, the
      // file keeps the old year.
      RunMaintenance(s);
      SaveState(s, a[1]);
      return 0;
    }
    if (cmd == "dump") {
      if (a.size() != 2) Usage("dump takes one STATE file");
      std::cout << DumpState(LoadState(a[1]));
      return 0;
    }
    if (cmd == "transcript") {
      if (a.size() != 2) Usage("transcript takes one FILE");
      std::cout << TranscriptBytes(a[1]);
      return 0;
    }
    // Each known command has returned by now, and this call does not come back, so main needs no
    // return here.
    Usage("unknown command " + cmd);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "zdsim: %s\n", e.what());
    return 1;
  }
}
