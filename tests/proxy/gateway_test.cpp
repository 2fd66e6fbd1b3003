// zdhproxy end to end against the simulated game as a telnet BBS: the negotiation and the
// IAC byte both ways, the PC's box characters on the player's terminal, whole phases run from
// the command key, relay mode with the player's own client, the BBS hanging up in the middle
// of a phase, a second driver refused, and the ways the gateway cannot start.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <grp.h>
#include <netdb.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <poll.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "errorexit_throws.h"
#include "gamecheck.h"
#include "gateway.h"
#include "plan.h"
#include "scratch.h"
#include "simgame.h"
#include "zdcomm.h"

namespace {

using zdtest::DumpRecord;
using zdtest::SimGame;
using zdtest::TelnetBbs;
using zdtest::Watch;
using zdtest::PlanRateAndRoe;
using zdtest::RoeOf;
using zdtest::Warship;

constexpr const char* HungUp = "[zdhproxy] The BBS hung up.";

void WriteConfig() { zdtest::WriteFile("CONFIG.ZDH", "1 2 0 3000 0 3000"); }

bool DirectoryExists(const std::string& path) {
  struct stat st{};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string DirectoryOf(const std::string& lineName) {
  std::string path = lineName.substr(5);  // after "unix:"
  return path.substr(0, path.rfind('/'));
}

// ---- negotiation, the IAC byte, the PC's characters ------------------------------------

TEST(Gateway, NegotiatesAsABbsTerminalAndCarriesTheIacByteBothWays) {
  struct Case {
    const char* locale;
    std::string typed;   // the player's name with a no-break space in it, as his terminal sends it
    std::string box;     // the top of the banner's double-line box, as his terminal gets it
    std::string shown;   // his name as the BBS echoes it
  } cases[] = {
      {"C.UTF-8", "Bob\xC2\xA0X", "\u2554\u2550\u2550\u2550", "Bob\u00A0X"},
      {"C", "Bob\xFFX", "\xC9\xCD\xCD\xCD", "Bob\xFFX"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.locale);
    zdtest::ScratchDir dir;
    SimGame game;
    TelnetBbs bbs;
    ASSERT_TRUE(bbs.Start());
    auto gw = zdtest::StartGateway({bbs.Address()}, c.locale);
    Watch w(*gw);
    ASSERT_TRUE(w.Answer("Enter your name: ", c.typed + "\r")) << gw->Output();
    ASSERT_TRUE(w.Answer("Password: ", "pw\r")) << gw->Output();
    ASSERT_TRUE(w.Answer("Command: ", "g\r")) << gw->Output();
    EXPECT_EQ(gw->Wait(30000), 4);
    EXPECT_EQ(bbs.End(), 0);  // the caller said goodbye
    std::string screen = gw->Output();
    EXPECT_NE(screen.find(c.box), std::string::npos) << screen;
    EXPECT_NE(screen.find("Welcome aboard, " + c.shown + "."), std::string::npos) << screen;
    EXPECT_NE(screen.find(HungUp), std::string::npos) << screen;
    EXPECT_NE(bbs.Log().find("# telnet: binary both ways, echo by the game, suppress-go-ahead, terminal ANSI, "
                             "window 80x25"),
              std::string::npos)
        << bbs.Log();
    EXPECT_NE(game.Received().find("Bob\xFFX\r"), std::string::npos) << game.Received();
  }
}

// ---- a whole turn from the command key --------------------------------------------------

TEST(Gateway, InputAndOutputPhasesFromTheCommandKey) {
  zdtest::ScratchDir dir;
  WriteConfig();
  SimGame game("--seed 5");
  TelnetBbs bbs;
  ASSERT_TRUE(bbs.Start());
  auto gw = zdtest::StartGateway({bbs.Address()});
  Watch w(*gw);
  ASSERT_TRUE(zdtest::LogInAndOpenTheDoor(w)) << gw->Output();
  std::string line = zdtest::LineName(gw->Output());
  ASSERT_FALSE(line.empty()) << gw->Output();
  EXPECT_TRUE(DirectoryExists(DirectoryOf(line)));

  ASSERT_TRUE(zdtest::PhaseFromTheCommandKey(w, 'i')) << gw->Output().substr(gw->Output().size() - 3000);
  EXPECT_NE(gw->Output().find("[zdhproxy] zdhinout input ended (status 0)."), std::string::npos);
  zdtest::ExpectDatabaseHoldsTheGame(game);

  int fleet = Warship(game);
  ASSERT_GT(fleet, 0);
  int rate = game.Dump("game")[0].Int("taxrate") == 30 ? 35 : 30;
  PlanRateAndRoe(fleet, rate, 3);

  // Back at the BBS's menu: open the door again for the output phase.
  w.Type("\r");
  ASSERT_TRUE(w.Answer("Command: ", "d\r")) << gw->Output();
  ASSERT_TRUE(w.For("Hit ENTER to begin.")) << gw->Output();
  ASSERT_TRUE(zdtest::PhaseFromTheCommandKey(w, 'o')) << gw->Output().substr(gw->Output().size() - 3000);
  EXPECT_NE(gw->Output().find("The tax rate is now " + std::to_string(rate) + "%."), std::string::npos);
  EXPECT_NE(gw->Output().find("[zdhproxy] zdhinout output ended (status 0)."), std::string::npos);
  EXPECT_EQ(game.Dump("game")[0].Int("taxrate"), rate);
  EXPECT_EQ(RoeOf(game, fleet), 3);

  w.Type(zdtest::CommandKey);
  ASSERT_TRUE(w.Answer(zdtest::Menu, "q"));
  EXPECT_EQ(gw->Wait(30000), 0);
  EXPECT_NE(gw->Output().find("[zdhproxy] Hung up."), std::string::npos);
  EXPECT_FALSE(DirectoryExists(DirectoryOf(line)));  // the private line is gone with the gateway
  EXPECT_EQ(bbs.End(), 4);                            // the game saw the line close
}

// ---- the BBS hangs up in the middle of a phase ------------------------------------------

// The player presses ESC at each wait, one key at a time with time to read the screen in
// between, until `ended` shows.
bool EscUntilItEnds(zdtest::Child& gw, const std::string& ended) {
  for (int presses = 0; presses < 60; ++presses) {
    if (gw.WaitForOutput(ended, 1500)) return true;
    gw.Type("\x1b");
  }
  return false;
}

TEST(Gateway, TheBbsHangingUpInTheOutputPhaseEndsItThroughEscAndKeepsTheDatabase) {
  zdtest::ScratchDir dir;
  WriteConfig();
  SimGame game("--seed 5");
  {  // an input phase first, straight over the gateway, for the database
    TelnetBbs bbs;
    ASSERT_TRUE(bbs.Start());
    auto gw = zdtest::StartGateway({bbs.Address()});
    Watch w(*gw);
    ASSERT_TRUE(zdtest::LogInAndOpenTheDoor(w)) << gw->Output();
    ASSERT_TRUE(zdtest::PhaseFromTheCommandKey(w, 'i')) << gw->Output();
    w.Type(zdtest::CommandKey);
    ASSERT_TRUE(w.Answer(zdtest::Menu, "q"));
    EXPECT_EQ(gw->Wait(30000), 0);
    bbs.End();
  }
  int fleet = Warship(game);
  ASSERT_GT(fleet, 0);
  int oldRoe = RoeOf(game, fleet);
  int newRoe = oldRoe == 3 ? 4 : 3;
  int rate = game.Dump("game")[0].Int("taxrate") == 30 ? 35 : 30;
  PlanRateAndRoe(fleet, rate, newRoe);
  const std::string before = zdtest::ReadFile("DATABASE.ZDH");

  TelnetBbs bbs;
  // No notices to delete: the tax rate is the session's first order; the line goes after it.
  ASSERT_TRUE(bbs.Start("--notices none --drop-after-order 1"));
  auto gw = zdtest::StartGateway({bbs.Address()});
  Watch w(*gw);
  ASSERT_TRUE(zdtest::LogInAndOpenTheDoor(w)) << gw->Output();
  w.Type(zdtest::CommandKey);
  ASSERT_TRUE(w.Answer(zdtest::Menu, "o"));
  ASSERT_TRUE(w.Answer(zdtest::StartScreen, " "));
  ASSERT_TRUE(w.Answer(zdtest::OwnCommands, "\x1b"));
  ASSERT_TRUE(w.For("NO CARRIER")) << gw->Output();  // what the driver shows of the hang-up
  EXPECT_EQ(bbs.End(), 4);
  ASSERT_TRUE(EscUntilItEnds(*gw, "[zdhproxy] zdhinout output ended")) << gw->Output();
  EXPECT_EQ(gw->Wait(30000), 4);
  std::string screen = gw->Output();
  EXPECT_NE(screen.find("When ESC is pressed during the OUTPUT phase recovery is possible."), std::string::npos);
  EXPECT_NE(screen.find("[zdhproxy] zdhinout output ended (status 0)."), std::string::npos) << screen;
  EXPECT_NE(screen.find(HungUp), std::string::npos);

  EXPECT_EQ(game.Dump("game")[0].Int("taxrate"), rate);  // taken before the line went
  EXPECT_EQ(RoeOf(game, fleet), oldRoe);  // never reached the game
  // The database is whole and still holds the order the game never got, for a rerun.
  const std::string after = zdtest::ReadFile("DATABASE.ZDH");
  EXPECT_EQ(after.size(), before.size());
  ClearTables();
  LoadBase();
  EXPECT_EQ(+Fleets[fleet].ROE, newRoe);
  EXPECT_TRUE(Fleets[fleet].Status & RevisedROE);
}

TEST(Gateway, TheBbsHangingUpInTheInputPhaseAbandonsItAndLeavesTheDatabase) {
  zdtest::ScratchDir dir;
  WriteConfig();
  SimGame game;
  zdtest::WriteFile("DATABASE.ZDH", "an older database");
  TelnetBbs bbs;
  // The door counts the bytes of its own session: it goes down a few answers into the phase.
  ASSERT_TRUE(bbs.Start("--drop-after-bytes 12"));
  auto gw = zdtest::StartGateway({bbs.Address()});
  Watch w(*gw);
  ASSERT_TRUE(zdtest::LogInAndOpenTheDoor(w)) << gw->Output();
  w.Type(zdtest::CommandKey);
  ASSERT_TRUE(w.Answer(zdtest::Menu, "i"));
  ASSERT_TRUE(w.Answer(zdtest::StartScreen, " "));
  ASSERT_TRUE(w.For("NO CARRIER")) << gw->Output();
  ASSERT_TRUE(EscUntilItEnds(*gw, "[zdhproxy] zdhinout input ended")) << gw->Output();
  EXPECT_EQ(gw->Wait(30000), 4);
  std::string screen = gw->Output();
  EXPECT_NE(screen.find("When ESC is pressed during the INPUT phase recovery is not possible."), std::string::npos)
      << screen;
  EXPECT_NE(screen.find("[zdhproxy] zdhinout input ended (status 1)."), std::string::npos) << screen;
  EXPECT_EQ(zdtest::ReadFile("DATABASE.ZDH"), "an older database");
}

// ---- relay mode -------------------------------------------------------------------------

// The player's own BBS client: a plain socket to the gateway; what it receives is collected.
class Client {
 public:
  bool Connect(int port) {
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return false;
    reader_ = std::thread([this] {
      char buf[4096];
      for (ssize_t n; (n = read(fd_, buf, sizeof buf)) > 0;) {
        std::lock_guard<std::mutex> lock(mu_);
        got_.append(buf, static_cast<std::size_t>(n));
      }
    });
    return true;
  }
  ~Client() {
    if (fd_ >= 0) shutdown(fd_, SHUT_RDWR);
    if (reader_.joinable()) reader_.join();
    if (fd_ >= 0) close(fd_);
  }
  void Type(const std::string& keys) { (void)!write(fd_, keys.data(), keys.size()); }
  std::string Got() {
    std::lock_guard<std::mutex> lock(mu_);
    return got_;
  }
  bool WaitFor(const std::string& text, std::size_t from = 0, int ms = 60000) {
    for (int waited = 0; waited < ms; waited += 20) {
      if (Got().find(text, from) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }

 private:
  int fd_ = -1;
  std::thread reader_;
  std::mutex mu_;
  std::string got_;
};

int ListenPort(const std::string& output) {
  std::size_t at = output.find(" port ");
  return at == std::string::npos ? 0 : std::stoi(output.substr(at + 6));
}

socklen_t RelayAddress(const std::string& address, int port, sockaddr_storage* to) {
  addrinfo hints{}, *ai = nullptr;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
  if (getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &ai) != 0) return 0;
  std::memcpy(to, ai->ai_addr, ai->ai_addrlen);
  socklen_t len = ai->ai_addrlen;
  freeaddrinfo(ai);
  return len;
}

// A gateway in relay mode calling a new simulated game, in a directory of its own; `bind`
// empty for the gateway's own default. `to` is where a client on this machine connects.
struct Relay {
  zdtest::ScratchDir dir;
  SimGame game;
  TelnetBbs bbs;
  std::unique_ptr<zdtest::Child> gw;
  int port = 0;
  sockaddr_storage to{};  // the relay port, to connect to
  socklen_t toLen = 0;

  bool Start(const std::string& bind = "") {
    if (!bbs.Start()) return false;
    std::vector<std::string> args = {"--listen", "0"};
    if (!bind.empty()) args.insert(args.end(), {"--bind", bind});
    args.push_back(bbs.Address());
    gw = zdtest::StartGateway(args);
    if (!gw->WaitForOutput("Ctrl-C hangs up.", 30000)) return false;
    port = ListenPort(gw->Output());
    toLen = RelayAddress(bind.empty() || bind == "0.0.0.0" ? "127.0.0.1" : bind, port, &to);
    return port > 0 && toLen > 0;
  }
  std::string Console() const { return gw ? gw->Output() : ""; }
  // Stops it as a session would (SIGTERM): its status.
  int Stop() {
    gw->Signal(SIGTERM);
    int status = gw->Wait(30000);
    bbs.End();
    return status;
  }
};

TEST(Gateway, RelayModeHoldsTheClientsKeysWhileTheHelperTypes) {
  zdtest::ScratchDir dir;
  WriteConfig();
  SimGame game("--seed 5");
  TelnetBbs bbs;
  ASSERT_TRUE(bbs.Start());
  auto gw = zdtest::StartGateway({"--listen", "0", bbs.Address()});
  ASSERT_TRUE(gw->WaitForOutput("Ctrl-C hangs up.", 30000)) << gw->Output();
  std::string console = gw->Output();
  EXPECT_NE(console.find("point your BBS client at 127.0.0.1 port "), std::string::npos) << console;
  std::string line = zdtest::LineName(console);
  ASSERT_FALSE(line.empty());
  // The command to copy, whole, on a line of its own.
  EXPECT_NE(console.find("\nexport ZDH_COM2=" + line + "\n"), std::string::npos) << console;

  Client client;
  ASSERT_TRUE(client.Connect(ListenPort(console)));
  ASSERT_TRUE(client.WaitFor("Enter your name: ")) << client.Got();
  EXPECT_NE(client.Got().find("\xC9\xCD\xCD"), std::string::npos);  // the BBS's own bytes, for its own client
  client.Type("Bob\r");
  ASSERT_TRUE(client.WaitFor("Password: "));
  client.Type("pw\r");
  ASSERT_TRUE(client.WaitFor("Command: "));
  client.Type("d\r");
  ASSERT_TRUE(client.WaitFor("Hit ENTER to begin."));

  zdtest::Child driver;
  driver.Start({SimGame::Bin("zdhinout"), "input"}, "", {"ZDH_COM2=" + line, "ZDH_SPEAKER=off"});
  ASSERT_TRUE(driver.WaitForOutput(zdtest::StartScreen, 30000)) << driver.Output();
  driver.Type(" ");
  const char* typing = "[zdhproxy] The helper is typing to the BBS; your keys are held until it is done.";
  ASSERT_TRUE(client.WaitFor(typing)) << client.Got();
  std::size_t mark = client.Got().size();
  client.Type("zz");  // held
  ASSERT_TRUE(client.WaitFor("MAIN COMMAND", mark)) << client.Got();  // the client sees the game meanwhile
  EXPECT_EQ(game.Received().find("zz"), std::string::npos);
  ASSERT_TRUE(driver.WaitForOutput(zdtest::EndScreen, 240000)) << driver.Output();
  EXPECT_EQ(driver.Wait(30000), 0);
  ASSERT_TRUE(client.WaitFor("[zdhproxy] The helper is done; your keys go to the BBS again.", mark));
  for (int waited = 0; waited < 10000 && game.Received().find("zz") == std::string::npos; waited += 50)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::string received = game.Received();
  std::size_t leave = received.rfind("q; y\r");
  ASSERT_NE(leave, std::string::npos) << received;
  EXPECT_EQ(received.find("zz"), leave + 5) << received;  // released after the helper's last keys
  std::string seen = client.Got();
  EXPECT_EQ(seen.find(typing), seen.rfind(typing));  // one notice, not one per key
  zdtest::ExpectDatabaseHoldsTheGame(game);

  gw->Signal(SIGTERM);
  EXPECT_EQ(gw->Wait(30000), 5);
  EXPECT_FALSE(DirectoryExists(DirectoryOf(line)));
  bbs.End();
}

// Runs `body(fd)` in a child that has dropped to the user `pw` (at most 60 s); what it writes
// to fd is returned, and its status (body's result) is checked to be 0.
template <typename Body>
std::string AsUser(const passwd& pw, Body body) {
  int out[2];
  if (pipe(out) != 0) return "pipe failed";
  pid_t pid = fork();
  if (pid == 0) {  // only calls that are safe in a child of a threaded program
    close(out[0]);
    if (setgroups(0, nullptr) != 0 || setgid(pw.pw_gid) != 0 || setuid(pw.pw_uid) != 0 || getuid() != pw.pw_uid)
      _exit(3);
    alarm(60);
    _exit(body(out[1]));
  }
  close(out[1]);
  std::string got;
  char buf[512];
  for (ssize_t n; (n = read(out[0], buf, sizeof buf)) > 0;) got.append(buf, static_cast<std::size_t>(n));
  close(out[0]);
  int st = 0;
  waitpid(pid, &st, 0);
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << "the child as " << pw.pw_name << " ended with " << st;
  return got;
}

// What a connection to the relay port made as the user `pw` receives until it is closed, after
// sending `first`; the connection must end cleanly (no reset) after what it received.
std::string ReceivedAsUser(const passwd& pw, const sockaddr_storage& to, socklen_t toLen,
                           const std::string& first = "") {
  return AsUser(pw, [&](int out) {
    int fd = socket(to.ss_family, SOCK_STREAM, 0);
    if (fd < 0 || connect(fd, reinterpret_cast<const sockaddr*>(&to), toLen) != 0) return 4;
    if (!first.empty() && write(fd, first.data(), first.size()) != static_cast<ssize_t>(first.size())) return 5;
    char buf[512];
    ssize_t n;
    while ((n = read(fd, buf, sizeof buf)) > 0)
      if (write(out, buf, static_cast<std::size_t>(n)) != n) return 5;
    return n == 0 ? 0 : 6;  // 6: the connection was reset
  });
}

// Whether this machine can listen on the loopback address `bind` (not every one has IPv6).
bool LoopbackUsable(const std::string& bind) {
  if (bind.find(':') == std::string::npos) return true;
  int probe = socket(AF_INET6, SOCK_STREAM, 0);
  sockaddr_in6 a{};
  a.sin6_family = AF_INET6;
  inet_pton(AF_INET6, bind.c_str(), &a.sin6_addr);
  bool usable = probe >= 0 && ::bind(probe, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  if (probe >= 0) close(probe);
  if (!usable) std::printf("no IPv6 loopback here: %s not tried\n", bind.c_str());
  return usable;
}


// What the player's own client connected to `to` receives until `text` has come (or 30 s).
std::string OwnClientReceives(const sockaddr_storage& to, socklen_t toLen, const std::string& text) {
  int fd = socket(to.ss_family, SOCK_STREAM, 0);
  if (to.ss_family == AF_INET6) {  // an IPv6 socket may reach IPv4 as ::ffff:a.b.c.d
    int zero = 0;
    setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &zero, sizeof zero);
  }
  if (connect(fd, reinterpret_cast<const sockaddr*>(&to), toLen) != 0) {
    close(fd);
    return std::string("cannot connect: ") + std::strerror(errno);
  }
  std::string got;
  char buf[4096];
  for (int tries = 0; tries < 300 && got.find(text) == std::string::npos; ++tries) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, 100) > 0) {
      ssize_t n = read(fd, buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, static_cast<std::size_t>(n));
    }
  }
  close(fd);
  return got;
}

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// The refusals the console has told: each alone, and those told together with a count.
std::size_t RefusalsTold(const std::string& out) {
  std::size_t n = Count(out, "zdhproxy: refused a connection");
  const std::string counted = "[zdhproxy] refused ";
  for (std::size_t at = out.find(counted); at != std::string::npos; at = out.find(counted, at + 1)) {
    std::string digits;
    for (std::size_t i = at + counted.size(); i < out.size() && (std::isdigit(static_cast<unsigned char>(out[i])) || out[i] == ','); ++i)
      if (out[i] != ',') digits += out[i];
    if (!digits.empty()) n += std::stoul(digits);
  }
  return n;
}

bool ConsoleToldRefusals(zdtest::Child& gw, std::size_t times, int ms = 30000) {
  for (int waited = 0; waited < ms; waited += 20) {
    if (RefusalsTold(gw.Output()) >= times) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

// Waits until the gateway's console has said `what` `times` times.
bool ConsoleSays(zdtest::Child& gw, const std::string& what, std::size_t times, int ms = 30000) {
  for (int waited = 0; waited < ms; waited += 20) {
    if (Count(gw.Output(), what) >= times) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

const passwd* Nobody() {
  static passwd copy;
  passwd* found = getpwnam("nobody");
  if (!found) return nullptr;
  copy = *found;
  return &copy;
}

// A unix socket bound at `path` and closed again: what a gateway that was killed leaves.
void LeaveSocket(const std::string& path) {
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0) << path;
  close(fd);
}

// A gateway killed by SIGSEGV leaves its line's folder; the next gateway of the same user
// removes it at its start. A live gateway's folder is kept, and so is what is not a gateway's
// folder of this user's: another user's, one with more in it, another name.
TEST(Gateway, TheFolderOfAGatewayThatIsGoneIsRemovedByTheNextOne) {
  zdtest::ScratchDir dir;
  SimGame game;
  TelnetBbs bbs[3];  // one caller each
  for (TelnetBbs& b : bbs) ASSERT_TRUE(b.Start());
  int calls = 0;
  const std::string base = std::filesystem::current_path().string() + "/tmp";
  ASSERT_EQ(mkdir(base.c_str(), 01777), 0);
  chmod(base.c_str(), 01777);
  const char* tmpdir = std::getenv("TMPDIR");
  const std::string savedTmpdir = tmpdir ? tmpdir : "";
  setenv("TMPDIR", base.c_str(), 1);
  auto Gateway = [&] {
    auto gw = zdtest::StartGateway({bbs[calls++].Address()});
    EXPECT_TRUE(gw->WaitForOutput("Enter your name: ", 30000)) << gw->Output();
    return gw;
  };
  auto killed = Gateway();
  const std::string gone = DirectoryOf(zdtest::LineName(killed->Output()));
  auto live = Gateway();
  const std::string held = DirectoryOf(zdtest::LineName(live->Output()));
  killed->Signal(SIGSEGV);
  killed->Wait(30000);
  ASSERT_TRUE(DirectoryExists(gone)) << "the killed gateway cleaned up after all";

  struct Kept {
    std::string name;
    bool otherUser, moreInIt;
  } kept[] = {{"zdhproxy-Other1", true, false}, {"zdhproxy-More12", false, true}, {"zdhproxy-abc", false, false}};
  for (const Kept& k : kept) {
    const std::string path = base + "/" + k.name;
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0);
    LeaveSocket(path + "/line");
    if (k.moreInIt) zdtest::WriteFile(path + "/notes", "mine\n");
    const passwd* nobody = Nobody();
    if (k.otherUser && nobody && geteuid() == 0) {
      ASSERT_EQ(chown((path + "/line").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
      ASSERT_EQ(chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
  }

  auto next = Gateway();
  EXPECT_FALSE(DirectoryExists(gone)) << gone;
  EXPECT_TRUE(DirectoryExists(held)) << held;
  EXPECT_TRUE(DirectoryExists(DirectoryOf(zdtest::LineName(next->Output()))));
  for (const Kept& k : kept)
    if (!k.otherUser || geteuid() == 0) EXPECT_TRUE(DirectoryExists(base + "/" + k.name)) << k.name;
  for (auto* gw : {live.get(), next.get()}) {
    gw->Signal(SIGTERM);
    EXPECT_EQ(gw->Wait(30000), 5);
  }
  EXPECT_FALSE(DirectoryExists(held));
  if (savedTmpdir.empty())
    unsetenv("TMPDIR");
  else
    setenv("TMPDIR", savedTmpdir.c_str(), 1);
}

constexpr const char* OtherUserLine =
    "\r\nzdhproxy: this BBS connection is for the user who runs the gateway; no one else can connect.\r\n";

// The relay port on this machine takes only the gateway's own user: anyone else who connects is
// told why in one line, also after sending something first as telnet clients do, and closed
// without a reset; it never sees the BBS. The player's own client then gets in.
TEST(Gateway, TheRelayPortRefusesAnotherUserOfThisMachine) {
  if (geteuid() != 0) GTEST_SKIP() << "connecting as another user needs root, to drop to nobody";
  const passwd* nobody = Nobody();
  ASSERT_NE(nobody, nullptr) << "no user nobody";
  const std::string negotiation = "\xff\xfd\x01\xff\xfb\x18\xff\xfb\x1f\xff\xfd\x03";  // DO ECHO, WILL TTYPE, ...
  for (const char* bind : {"127.0.0.1", "::1"}) {
    SCOPED_TRACE(bind);
    if (!LoopbackUsable(bind)) continue;
    Relay relay;
    ASSERT_TRUE(relay.Start(bind)) << relay.Console();
    zdtest::Child* gw = relay.gw.get();
    const sockaddr_storage& to = relay.to;
    socklen_t toLen = relay.toLen;

    for (const std::string& first : {std::string(), negotiation}) {
      SCOPED_TRACE(first.empty() ? "silent" : "negotiating first");
      EXPECT_EQ(ReceivedAsUser(*nobody, to, toLen, first), OtherUserLine);
    }
    // The first in its own words, the second alone too or counted within the second.
    EXPECT_TRUE(ConsoleSays(*gw, "zdhproxy: refused a connection from another user (uid " +
                                     std::to_string(nobody->pw_uid) + ").",
                            1))
        << gw->Output();
    EXPECT_TRUE(ConsoleToldRefusals(*gw, 2)) << gw->Output();

    // The player's own client: the BBS's screen, held for it since the call began.
    std::string got = OwnClientReceives(to, toLen, "Enter your name: ");
    EXPECT_NE(got.find("Enter your name: "), std::string::npos) << got;
    EXPECT_EQ(relay.Stop(), 5);
  }
}

// The relay port is the gateway's on 127.0.0.1 and on ::1 alike: the printed line names both,
// another user cannot take it on either, and the player's client gets in by either. A port
// someone else holds on ::1 is not taken on 127.0.0.1 alone: the gateway says so and ends.
TEST(Gateway, TheRelayPortIsHeldOnBothLoopbacks) {
  if (!LoopbackUsable("::1")) GTEST_SKIP() << "no IPv6 loopback here";
  Relay relay;
  ASSERT_TRUE(relay.Start()) << relay.Console();
  const int port = relay.port;
  EXPECT_NE(relay.Console().find("point your BBS client at 127.0.0.1 port " + std::to_string(port) + " or ::1 port " +
                                 std::to_string(port) + " (telnet)."),
            std::string::npos)
      << relay.Console();
  for (const char* address : {"127.0.0.1", "::1"}) {
    SCOPED_TRACE(address);
    sockaddr_storage at{};
    socklen_t atLen = RelayAddress(address, port, &at);
    auto TakeIt = [&](int) {
      int fd = socket(at.ss_family, SOCK_STREAM, 0);
      int one = 1;
      setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
      setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &one, sizeof one);
      if (at.ss_family == AF_INET6) setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof one);
      const bool took = ::bind(fd, reinterpret_cast<const sockaddr*>(&at), atLen) == 0 && listen(fd, 1) == 0;
      close(fd);
      return took ? 4 : 0;
    };
    const passwd* nobody = Nobody();
    if (geteuid() == 0 && nobody) EXPECT_EQ(AsUser(*nobody, TakeIt), "");
    EXPECT_EQ(TakeIt(0), 0) << "the port was free on " << address;
  }
  sockaddr_storage v6{};
  socklen_t v6Len = RelayAddress("::1", port, &v6);
  std::string got = OwnClientReceives(v6, v6Len, "Enter your name: ");
  EXPECT_NE(got.find("Enter your name: "), std::string::npos) << got;
  EXPECT_EQ(relay.Stop(), 5);

  // Someone has the port on ::1 before the gateway starts.
  int taken = socket(AF_INET6, SOCK_STREAM, 0);
  int one = 1;
  setsockopt(taken, IPPROTO_IPV6, IPV6_V6ONLY, &one, sizeof one);
  sockaddr_storage any{};
  socklen_t anyLen = RelayAddress("::1", 0, &any);
  ASSERT_EQ(::bind(taken, reinterpret_cast<sockaddr*>(&any), anyLen), 0);
  ASSERT_EQ(listen(taken, 1), 0);
  ASSERT_EQ(getsockname(taken, reinterpret_cast<sockaddr*>(&any), &anyLen), 0);
  const int held = ntohs(reinterpret_cast<sockaddr_in6*>(&any)->sin6_port);
  zdtest::ScratchDir dir;
  auto gw = zdtest::StartGateway({"--listen", std::to_string(held), "127.0.0.1:1"});
  EXPECT_EQ(gw->Wait(30000), 3) << gw->Output();
  EXPECT_NE(gw->Output().find("zdhproxy: cannot listen on [::1]:" + std::to_string(held) + ": Address already in use"),
            std::string::npos)
      << gw->Output();
  close(taken);
}

// Another user floods the relay port for 5 s (connect, a byte, close, as fast as it goes): the
// player's terminal gets a line a second at most, far less than 64 KB, every refusal counted,
// and the player's own client still gets in meanwhile.
TEST(Gateway, AnotherUsersFloodOfTheRelayPortIsToldOnceASecondAndThePlayerGetsIn) {
  if (geteuid() != 0) GTEST_SKIP() << "connecting as another user needs root, to drop to nobody";
  const passwd* nobody = Nobody();
  ASSERT_NE(nobody, nullptr) << "no user nobody";
  Relay relay;
  ASSERT_TRUE(relay.Start()) << relay.Console();
  zdtest::Child* gw = relay.gw.get();
  const sockaddr_storage to = relay.to;
  const socklen_t toLen = relay.toLen;
  const std::size_t before = gw->Output().size();
  std::atomic<long> made{0};
  std::string own;
  std::thread player([&] {
    std::this_thread::sleep_for(std::chrono::seconds(2));  // in the middle of the flood
    own = OwnClientReceives(to, toLen, "Enter your name: ");
  });
  constexpr int kFlooders = 4;
  std::string said = AsUser(*nobody, [&](int out) {
    for (int i = 1; i < kFlooders; ++i)
      if (fork() == 0) break;  // each writes its own count
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    long n = 0;
    while (std::chrono::steady_clock::now() < end) {
      int c = socket(to.ss_family, SOCK_STREAM, 0);
      if (c < 0) continue;
      if (connect(c, reinterpret_cast<const sockaddr*>(&to), toLen) == 0) {
        (void)!write(c, "\r", 1);
        ++n;
      }
      close(c);
    }
    const std::string text = std::to_string(n) + "\n";
    if (write(out, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return 5;
    while (wait(nullptr) > 0) {
    }
    return 0;
  });
  player.join();
  std::istringstream counts(said);
  for (long n; counts >> n;) made += n;
  EXPECT_NE(own.find("Enter your name: "), std::string::npos) << own;
  EXPECT_GT(made.load(), 20) << "the flood made few connections";
  // Every refusal told, the last count a second after the flood at most.
  EXPECT_TRUE(ConsoleToldRefusals(*gw, static_cast<std::size_t>(made.load()) * 9 / 10, 5000))
      << RefusalsTold(gw->Output()) << " of " << made.load() << "\n" << gw->Output().substr(before, 4000);
  const std::size_t shown = gw->Output().size() - before;
  std::printf("flood: %ld connections of another user in 5 s, %zu bytes on the player's terminal\n",
              made.load(), shown);
  EXPECT_LT(shown, 64u * 1024) << gw->Output().substr(before, 4000);
  EXPECT_LE(Count(gw->Output().substr(before), "\n"), 12u) << gw->Output().substr(before, 4000);
  EXPECT_EQ(relay.Stop(), 5);
}

// A connection closed as soon as made is no one's: the socket left behind (FIN-WAIT-2, held
// by no program) is listed as root's. Another user makes many closed connections of his own
// (the kernel's table full of TIME-WAIT, so that any reading of it is slow), then three quick
// connect-send-close connections to the relay port: every one is refused, none lets him in.
TEST(Gateway, TheRelayPortRefusesConnectionsClosedBeforeTheyAreChecked) {
  if (geteuid() != 0) GTEST_SKIP() << "connecting as another user needs root, to drop to nobody";
  const passwd* nobody = Nobody();
  ASSERT_NE(nobody, nullptr) << "no user nobody";
  constexpr int kTimeWaits = 3000, kQuick = 3;
  for (const char* bind : {"127.0.0.1", "::1"}) {
    SCOPED_TRACE(bind);
    if (!LoopbackUsable(bind)) continue;
    Relay relay;
    ASSERT_TRUE(relay.Start(bind)) << relay.Console();
    zdtest::Child* gw = relay.gw.get();
    const sockaddr_storage& to = relay.to;
    socklen_t toLen = relay.toLen;
    sockaddr_storage own{};
    socklen_t ownLen = RelayAddress(bind, 0, &own);

    std::string said = AsUser(*nobody, [&](int) {
      int listener = socket(own.ss_family, SOCK_STREAM, 0);
      sockaddr_storage at = own;
      socklen_t atLen = ownLen;
      if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&at), atLen) != 0 || listen(listener, 16) != 0 ||
          getsockname(listener, reinterpret_cast<sockaddr*>(&at), &atLen) != 0)
        return 4;
      int made = 0;
      for (int i = 0; i < kTimeWaits; ++i) {  // the connecting side closes first: it is left in TIME-WAIT
        int c = socket(own.ss_family, SOCK_STREAM, 0);
        if (c < 0) break;
        if (connect(c, reinterpret_cast<sockaddr*>(&at), atLen) == 0) {
          int a = accept(listener, nullptr, nullptr);
          close(c);
          if (a >= 0) close(a);
          ++made;
        } else {
          close(c);
        }
      }
      close(listener);
      for (int i = 0; i < kQuick; ++i) {
        int c = socket(to.ss_family, SOCK_STREAM, 0);
        if (c < 0 || connect(c, reinterpret_cast<const sockaddr*>(&to), toLen) != 0) return 5;
        (void)!write(c, "\r", 1);
        close(c);
      }
      return made > kTimeWaits / 2 ? 0 : 6;
    });
    EXPECT_EQ(said, "");
    EXPECT_TRUE(ConsoleToldRefusals(*gw, kQuick)) << gw->Output();
    EXPECT_EQ(gw->Output().find("a BBS client connected"), std::string::npos) << gw->Output();

    std::string got = OwnClientReceives(to, toLen, "Enter your name: ");
    EXPECT_NE(got.find("Enter your name: "), std::string::npos) << got;
    EXPECT_EQ(relay.Stop(), 5);
  }
}

// The real telnet client, as a player runs it, its keys typed on its standard input.
std::unique_ptr<zdtest::Child> StartTelnet(int port) {
  auto t = std::make_unique<zdtest::Child>();
  for (const char* dir : {"/usr/bin", "/bin", "/usr/local/bin"}) {
    std::string path = std::string(dir) + "/telnet";
    if (access(path.c_str(), X_OK) == 0) {
      t->Start({path, "127.0.0.1", std::to_string(port)}, "");
      return t;
    }
  }
  return nullptr;
}

// Connections that go at once (connect, then close without a word) never keep the slot: each
// is refused or let go as soon as it is seen, and the BBS's screen held for the player is
// still there for his telnet client. Then clients that each answer the BBS and leave, the next
// connecting straight after: every one gets in. With the user check (loopback) and without.
TEST(Gateway, AClientThatIsGoneFreesItsSlotAndTheBbsTextIsKept) {
  for (const char* bind : {"127.0.0.1", "0.0.0.0"}) {
    SCOPED_TRACE(bind);
    Relay relay;
    ASSERT_TRUE(relay.Start(bind)) << relay.Console();
    zdtest::Child* gw = relay.gw.get();
    int port = relay.port;
    const sockaddr_storage& to = relay.to;
    socklen_t toLen = relay.toLen;
    constexpr int kProbes = 5;
    auto Seen = [](const std::string& out) { return RefusalsTold(out) + Count(out, "went away"); };
    for (int i = 0; i < kProbes; ++i) {
      int fd = socket(AF_INET, SOCK_STREAM, 0);
      ASSERT_EQ(connect(fd, reinterpret_cast<const sockaddr*>(&to), toLen), 0);
      close(fd);
      // Seen: refused, or let in and gone.
      for (int waited = 0; waited < 30000 && Seen(gw->Output()) <= static_cast<std::size_t>(i); waited += 20)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(Seen(gw->Output()), static_cast<std::size_t>(kProbes)) << gw->Output();

    auto telnet = StartTelnet(port);
    if (!telnet) GTEST_SKIP() << "no telnet client here";
    EXPECT_TRUE(telnet->WaitForOutput("Enter your name: ", 30000)) << telnet->Output() << gw->Output();
    EXPECT_EQ(telnet->Output().find("another BBS client"), std::string::npos) << telnet->Output();
    telnet->Type("Bob\r\n");
    EXPECT_TRUE(telnet->WaitForOutput("Password: ", 30000)) << telnet->Output();
    telnet.reset();  // the player closes the client

    // One client after another, each straight after the last has gone.
    const struct {
      const char* keys;
      const char* answer;
    } turns[] = {{"secret\r", "Command: "}, {"d\r", "Hit ENTER to begin."}};
    for (const auto& t : turns) {
      SCOPED_TRACE(t.keys);
      Client client;
      ASSERT_TRUE(client.Connect(port));
      client.Type(t.keys);
      EXPECT_TRUE(client.WaitFor(t.answer)) << client.Got();
      EXPECT_EQ(client.Got().find("another BBS client"), std::string::npos) << client.Got();
    }
    EXPECT_EQ(relay.Stop(), 5);
  }
}

// An IPv4 connection with an IPv6 socket at one end (::ffff:127.0.0.1) is the player's own as
// much as a plain one: a client connecting that way is let in, to the relay port on 127.0.0.1
// and to one on ::ffff:127.0.0.1 (which is loopback too: the user is checked, no warning).
TEST(Gateway, ThePlayersClientOnAnIpv4MappedAddressIsLetIn) {
  const struct {
    const char* bind;
    const char* connectTo;
  } cases[] = {
      {"127.0.0.1", "::ffff:127.0.0.1"},
      {"::ffff:127.0.0.1", "127.0.0.1"},
      {"::ffff:127.0.0.1", "::ffff:127.0.0.1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.connectTo) + " to " + c.bind);
    int probe = socket(AF_INET6, SOCK_STREAM, 0);
    if (probe < 0) {
      std::printf("no IPv6 sockets here: not tried\n");
      continue;
    }
    close(probe);
    Relay relay;
    ASSERT_TRUE(relay.Start(c.bind)) << relay.Console();
    zdtest::Child* gw = relay.gw.get();
    EXPECT_EQ(gw->Output().find("warning"), std::string::npos) << gw->Output();
    sockaddr_storage to{};
    socklen_t toLen = RelayAddress(c.connectTo, relay.port, &to);
    ASSERT_GT(toLen, 0u);
    std::string got = OwnClientReceives(to, toLen, "Enter your name: ");
    EXPECT_NE(got.find("Enter your name: "), std::string::npos) << got << gw->Output();
    EXPECT_TRUE(ConsoleSays(*gw, "zdhproxy: a BBS client connected.", 1)) << gw->Output();
    EXPECT_EQ(relay.Stop(), 5);
  }
}

// Ctrl-C in the gateway's terminal is the player hanging up (0); SIGTERM and SIGHUP stop it
// (5). Either way the client is told and the helper's line removed.
TEST(Gateway, RelayModeEndsWithTheStatusItsSignalMeans) {
  const struct {
    int sig;
    int status;
    const char* said;
  } cases[] = {
      {SIGINT, 0, "zdhproxy: hung up."},
      {SIGTERM, 5, "zdhproxy: stopped by SIGTERM; hung up."},
      {SIGHUP, 5, "zdhproxy: stopped by SIGHUP; hung up."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.said);
    Relay relay;
    ASSERT_TRUE(relay.Start()) << relay.Console();
    zdtest::Child* gw = relay.gw.get();
    std::string line = zdtest::LineName(gw->Output());
    Client client;
    ASSERT_TRUE(client.Connect(relay.port));
    ASSERT_TRUE(client.WaitFor("Enter your name: ")) << client.Got();
    gw->Signal(c.sig);
    EXPECT_EQ(gw->Wait(30000), c.status) << gw->Output();
    EXPECT_NE(gw->Output().find(std::string(c.said) + "\n"), std::string::npos) << gw->Output();
    EXPECT_TRUE(client.WaitFor("[zdhproxy] The gateway hung up.")) << client.Got();
    EXPECT_FALSE(DirectoryExists(DirectoryOf(line)));
    relay.bbs.End();
  }
}

TEST(Gateway, TerminalModeHoldsThePlayersKeysWhileAHelperStartedElsewhereTypes) {
  zdtest::ScratchDir dir;
  WriteConfig();
  SimGame game("--seed 5");
  TelnetBbs bbs;
  ASSERT_TRUE(bbs.Start());
  auto gw = zdtest::StartGateway({bbs.Address()});
  Watch w(*gw);
  ASSERT_TRUE(zdtest::LogInAndOpenTheDoor(w)) << gw->Output();
  std::string line = zdtest::LineName(gw->Output());
  ASSERT_FALSE(line.empty());

  zdtest::Child driver;
  driver.Start({SimGame::Bin("zdhinout"), "input"}, "", {"ZDH_COM2=" + line, "ZDH_SPEAKER=off"});
  ASSERT_TRUE(driver.WaitForOutput(zdtest::StartScreen, 30000)) << driver.Output();
  driver.Type(" ");
  ASSERT_TRUE(w.For("[zdhproxy] A helper started elsewhere has the line; your keys are held until it is done."))
      << gw->Output();
  w.Type("zz");
  ASSERT_TRUE(w.For("MAIN COMMAND")) << gw->Output();  // the player watches the game meanwhile
  ASSERT_TRUE(driver.WaitForOutput(zdtest::EndScreen, 240000)) << driver.Output();
  EXPECT_EQ(driver.Wait(30000), 0);
  ASSERT_TRUE(w.For("[zdhproxy] The helper is done; your keys go to the BBS again.")) << gw->Output();
  for (int waited = 0; waited < 10000 && game.Received().find("zz") == std::string::npos; waited += 50)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::string received = game.Received();
  std::size_t leave = received.rfind("q; y\r");
  ASSERT_NE(leave, std::string::npos) << received;
  EXPECT_EQ(received.find("zz"), leave + 5) << received;

  w.Type(zdtest::CommandKey);
  ASSERT_TRUE(w.Answer(zdtest::Menu, "q"));
  EXPECT_EQ(gw->Wait(30000), 0);
  bbs.End();
}

TEST(Gateway, ASecondDriverIsRefusedWithAMessage) {
  zdtest::ScratchDir dir;
  WriteConfig();
  SimGame game;
  TelnetBbs bbs;
  ASSERT_TRUE(bbs.Start());
  auto gw = zdtest::StartGateway({"--listen", "0", bbs.Address()});
  ASSERT_TRUE(gw->WaitForOutput("Ctrl-C hangs up.", 30000)) << gw->Output();
  std::string line = zdtest::LineName(gw->Output());
  ASSERT_FALSE(line.empty());

  // The first driver: a bare connection that holds the line.
  std::string path = line.substr(5);
  int first = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  std::memcpy(a.sun_path, path.c_str(), path.size() + 1);
  ASSERT_EQ(connect(first, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_TRUE(gw->WaitForOutput("a helper program has the line.", 30000)) << gw->Output();

  zdtest::Child second;
  second.Start({SimGame::Bin("zdhinout"), "input"}, "", {"ZDH_COM2=" + line, "ZDH_SPEAKER=off"});
  ASSERT_TRUE(second.WaitForOutput(zdtest::StartScreen, 30000)) << second.Output();
  second.Type(" ");
  EXPECT_TRUE(second.WaitForOutput("zdhproxy: the line is in use by another helper run; only one at a time.", 30000))
      << second.Output();
  // ESC at its waits until it abandons the input phase, then the key that ends it.
  EXPECT_TRUE(EscUntilItEnds(second, "Press any key to end this program.")) << second.Output();
  second.Type(" ");
  EXPECT_EQ(second.Wait(60000), 1);
  EXPECT_EQ(game.Received().find("\r"), std::string::npos) << game.Received();  // it typed nothing to the BBS

  // The first still has the line: what it types reaches the BBS.
  ASSERT_EQ(write(first, "Ann\r", 4), 4);
  for (int waited = 0; waited < 10000 && game.Received().find("Ann\r") == std::string::npos; waited += 50)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_NE(game.Received().find("Ann\r"), std::string::npos);
  close(first);
  gw->Signal(SIGTERM);
  EXPECT_EQ(gw->Wait(30000), 5);
  bbs.End();
}

// ---- what a BBS may send unasked --------------------------------------------------------

// A BBS of a few bytes: on the first call it sends `greeting`, collects what the gateway
// answers, and hangs up when told.
class ScriptedBbs {
 public:
  explicit ScriptedBbs(std::string greeting) : greeting_(std::move(greeting)) {
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
    listen(listen_, 1);
    socklen_t len = sizeof a;
    getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] {
      int fd = accept(listen_, nullptr, nullptr);
      if (fd < 0) return;
      conn_ = fd;
      (void)!write(fd, greeting_.data(), greeting_.size());
      char buf[512];
      for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) {
        std::lock_guard<std::mutex> lock(mu_);
        got_.append(buf, static_cast<std::size_t>(n));
      }
    });
  }
  ~ScriptedBbs() {
    HangUp();
    shutdown(listen_, SHUT_RDWR);
    if (thread_.joinable()) thread_.join();
    close(listen_);
    if (conn_ >= 0) close(conn_);
  }
  std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string Got() {
    std::lock_guard<std::mutex> lock(mu_);
    return got_;
  }
  bool WaitFor(const std::string& bytes, int ms = 30000) {
    for (int waited = 0; waited < ms; waited += 20) {
      if (Got().find(bytes) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  void HangUp() {
    if (conn_ >= 0) shutdown(conn_, SHUT_RDWR);
  }

 private:
  std::string greeting_;
  int listen_ = -1, port_ = 0;
  std::atomic<int> conn_{-1};
  std::thread thread_;
  std::mutex mu_;
  std::string got_;
};

std::size_t CountNoCase(std::string text, const std::string& what) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Compression is never agreed: an offer is refused, and a start of it unasked is passed over,
// the text after it shown. When the BBS hangs up, the gateway says so once.
TEST(Gateway, CompressionFromTheBbsIsRefusedAndTheTextAfterItShown) {
  const std::string iac = "\xff", compress2 = "\x56";
  const std::string greeting = iac + "\xfb" + compress2 + iac + "\xfa" + compress2 + iac + "\xf0" +
                               "Welcome to the BBS.\r\n";
  for (bool relay : {false, true}) {
    SCOPED_TRACE(relay ? "relay mode" : "terminal mode");
    zdtest::ScratchDir dir;
    ScriptedBbs bbs(greeting);
    std::vector<std::string> args = {bbs.Address()};
    if (relay) args.insert(args.begin(), {"--listen", "0"});
    auto gw = zdtest::StartGateway(args);
    Client client;
    if (relay) {
      ASSERT_TRUE(gw->WaitForOutput("Ctrl-C hangs up.", 30000)) << gw->Output();
      ASSERT_TRUE(client.Connect(ListenPort(gw->Output())));
      EXPECT_TRUE(client.WaitFor("Welcome to the BBS.")) << client.Got();
    } else {
      EXPECT_TRUE(gw->WaitForOutput("Welcome to the BBS.\r\n", 30000)) << gw->Output();
    }
    EXPECT_TRUE(bbs.WaitFor(iac + "\xfe" + compress2)) << bbs.Got();  // DONT COMPRESS2
    bbs.HangUp();
    EXPECT_EQ(gw->Wait(30000), 4) << gw->Output();
    std::string console = gw->Output();
    EXPECT_EQ(CountNoCase(console, "hung up"), 1u) << console;
    if (relay) {
      EXPECT_NE(console.find("zdhproxy: the BBS hung up."), std::string::npos) << console;
      EXPECT_TRUE(client.WaitFor(HungUp)) << client.Got();
    } else {
      EXPECT_NE(console.find(HungUp), std::string::npos) << console;
    }
  }
}

// ---- when the gateway cannot start ------------------------------------------------------

int ClosedPort() {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  close(fd);  // nobody listens there now
  return ntohs(a.sin_port);
}

TEST(Gateway, ClearMessagesAndStatusesWhenItCannotStart) {
  zdtest::ScratchDir dir;
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string message;
  } cases[] = {
      {{"127.0.0.1:" + std::to_string(ClosedPort())}, 1, "zdhproxy: cannot reach the BBS at 127.0.0.1:"},
      {{"no-such-host.invalid"}, 1, "zdhproxy: cannot reach the BBS at no-such-host.invalid:23"},
      {{}, 2, "zdhproxy: which BBS? give HOST[:PORT]"},
      {{"--listen", "99999", "h"}, 2, "--listen takes a port"},
      {{"--frobnicate", "h"}, 2, "unknown option --frobnicate\nUsage: zdhproxy ["},
      {{"ssh://bob@127.0.0.1:" + std::to_string(ClosedPort())}, 1,
       "zdhproxy: cannot reach the BBS at ssh://bob@127.0.0.1:"},
  };
  for (const Case& c : cases) {
    auto gw = zdtest::StartGateway(c.args);
    EXPECT_EQ(gw->Wait(60000), c.status) << gw->Output();
    EXPECT_NE(gw->Output().find(c.message), std::string::npos) << gw->Output();
  }
}

TEST(Gateway, ListeningBeyondLoopbackIsWarnedAbout) {
  zdtest::ScratchDir dir;
  SimGame game;
  TelnetBbs bbs;
  ASSERT_TRUE(bbs.Start());
  auto gw = zdtest::StartGateway({"--listen", "0", "--bind", "0.0.0.0", bbs.Address()});
  ASSERT_TRUE(gw->WaitForOutput("Ctrl-C hangs up.", 30000)) << gw->Output();
  EXPECT_NE(gw->Output().find("zdhproxy: warning: listening on 0.0.0.0, not only on this machine"), std::string::npos)
      << gw->Output();
  gw->Signal(SIGTERM);
  EXPECT_EQ(gw->Wait(30000), 5);
  bbs.End();
}

}  // namespace
