// The gateway's pieces without a BBS: the PC's character set, the screen and key filters,
// the command line, and the driver's private line.
#include <gtest/gtest.h>

#include <iconv.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "clock.h"
#include "codepage.h"
#include "compressionfilter.h"
#include "driverline.h"
#include "hostkey.h"
#include "keymap.h"
#include "modeloop.h"
#include "options.h"
#include "peeruser.h"
#include "refusals.h"
#include "screenfilter.h"
#include "telnet.h"

namespace {

using namespace zdproxy;

// The C library's own IBM437 table is the reference for ours.
TEST(CodePage, EveryUpperByteAsTheCLibrarySeesIt) {
  // iconv_open takes the target set first, then the source; its failure is the value -1 cast to
  // the handle type, not null.
  iconv_t cd = iconv_open("UTF-8", "IBM437");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  for (int c = 0x80; c < 0x100; ++c) {
    char in = static_cast<char>(c), out[8] = {};
    char* ip = &in;
    char* op = out;
    // iconv moves both pointers and lowers both counts, so all four are set anew for each byte.
    // Afterwards op stands just past the output, and out to op is exactly the character's UTF-8.
    size_t il = 1, ol = sizeof out;
    ASSERT_NE(iconv(cd, &ip, &il, &op, &ol), static_cast<size_t>(-1)) << c;
    EXPECT_EQ(dosplat::Cp437ToUtf8(static_cast<unsigned char>(c)), std::string(out, op)) << std::hex << c;
  }
  iconv_close(cd);
}

TEST(CodePage, AsciiStaysAndEveryCharacterFindsItsByteAgain) {
  EXPECT_EQ(dosplat::Cp437ToUtf8('A'), "A");
  EXPECT_EQ(dosplat::Cp437ToUtf8(0x1B), "\x1b");
  // A zero byte is a character too: its text has length 1, where one measured up to the terminator
  // would be empty.
  EXPECT_EQ(dosplat::Cp437ToUtf8(0).size(), 1u);
  for (int c = 0; c < 0x100; ++c) {
    std::string u(dosplat::Cp437ToUtf8(static_cast<unsigned char>(c)));
    // Decodes the UTF-8 by hand, by its length. For 0xC9 the text is E2 95 94: 0x2 << 12, 0x15 <<
    // 6 and 0x14 give 0x2554, which must lead back to 0xC9. The masks also remove the sign
    // extension of a negative char.
    char32_t cp = static_cast<unsigned char>(u[0]);
    if (u.size() == 2) cp = (cp & 0x1F) << 6 | (u[1] & 0x3F);
    if (u.size() == 3) cp = (cp & 0x0F) << 12 | (u[1] & 0x3F) << 6 | (u[2] & 0x3F);
    EXPECT_EQ(dosplat::Cp437FromUnicode(cp), c);
  }
  EXPECT_EQ(dosplat::Cp437FromUnicode(U'\u20AC'), -1);  // no euro sign on a PC
}

// The first of LC_ALL, LC_CTYPE and LANG that is not empty decides: with LC_ALL "C", a LANG of
// en_US.UTF-8 no longer counts. Both spellings, UTF-8 and utf8, are taken.
TEST(CodePage, TheLocaleSaysWhetherTheTerminalTakesUtf8) {
  struct Case {
    const char *all, *ctype, *lang;
    bool utf8;
  } cases[] = {
      {"", "", "C.UTF-8", true},       {"", "", "en_US.utf8", true},   {"", "", "C", false},
      {"C", "", "en_US.UTF-8", false}, {"", "de_DE.UTF-8", "C", true}, {"", "", "", false},
      {"", "", "en_US.ISO-8859-1", false},
  };
  const char* names[3] = {"LC_ALL", "LC_CTYPE", "LANG"};
  // The values are copied because setenv may invalidate what getenv returned. had keeps a variable
  // that was set but empty apart from one that was not set, which must be unset again.
  std::string keep[3];
  bool had[3];
  for (int i = 0; i < 3; ++i) {
    const char* v = getenv(names[i]);
    had[i] = v != nullptr;
    if (v) keep[i] = v;
  }
  for (const Case& c : cases) {
    const char* values[3] = {c.all, c.ctype, c.lang};
    for (int i = 0; i < 3; ++i) setenv(names[i], values[i], 1);
    // EXPECT lets the loop run on after a mismatch, so the environment is still put back below.
    EXPECT_EQ(dosplat::HostTerminalIsUtf8(), c.utf8) << c.all << "|" << c.ctype << "|" << c.lang;
  }
  for (int i = 0; i < 3; ++i) {
    if (had[i]) setenv(names[i], keep[i].c_str(), 1);
    else unsetenv(names[i]);
  }
}

// Without utf8 the PC's bytes pass unchanged. Sequences pass as they are, but a full clear, ESC
// [2J, gets a cursor-home added; ESC [J does not.
TEST(ScreenFilter, BoxCharactersBecomeUtf8AndSequencesPassWhole) {
  struct Case {
    bool utf8;
    std::string in, out;
  } cases[] = {
      {true, "\xC9\xCD\xBB", "\u2554\u2550\u2557"},
      {true, "x\xFFy", "x\u00A0y"},
      {false, "\xC9\xCD\xBB", "\xC9\xCD\xBB"},
      {true, "\x1b[1;36mA\x1b[0m", "\x1b[1;36mA\x1b[0m"},
      {true, "\x1b[2J", "\x1b[2J\x1b[H"},  // as ANSI.SYS: cleared, and the cursor at home
      {true, "\x1b[J", "\x1b[J"},
      {true, "\r\nMAIN COMMAND -> ", "\r\nMAIN COMMAND -> "},
  };
  for (const Case& c : cases) {
    // A filter remembers an unfinished sequence, so each case starts with a new one.
    ScreenFilter f(c.utf8);
    EXPECT_EQ(f.Feed(c.in), c.out) << c.in;
  }
}

// Only the joined output is compared, so the filter is free to hold a piece back or pass it at
// once. The home must still follow the J, and the \xB3 right after it must be taken as text again.
TEST(ScreenFilter, ASequenceSplitAcrossPiecesIsStillSeen) {
  ScreenFilter f(true);
  std::string out = f.Feed("a\x1b[");
  out += f.Feed("2");
  out += f.Feed("J\xB3");
  EXPECT_EQ(out, "a\x1b[2J\x1b[H\u2502");
}

// Several host spellings lead to one key: ESC O A and ESC [A are both sent as ESC [A, and the
// modifier in ESC [1;5C is dropped. The host's \x7f becomes a backspace while ESC [3~ becomes
// \x7f, so the two keys stay distinct.
TEST(KeyTranslator, HostKeysBecomeAnsiBbsKeys) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"\x1b[A", "\x1b[A"},  {"\x1bOA", "\x1b[A"},   {"\x1bOD", "\x1b[D"},  {"\x1b[1;5C", "\x1b[C"},
      {"\x1b[H", "\x1b[H"},  {"\x1b[1~", "\x1b[H"},  {"\x1b[F", "\x1b[K"},  {"\x1b[4~", "\x1b[K"},
      {"\x1b[2~", "\x1b[@"}, {"\x1b[3~", "\x7f"},    {"\x1b[5~", "\x1b[V"}, {"\x1b[6~", "\x1b[U"},
      {"\x1bOP", "\x1bOP"},  {"\x1bOQ", "\x1bOQ"},   {"\x1bOR", "\x1bOw"},  {"\x1bOS", "\x1bOx"},
      {"\x1b[[A", "\x1bOP"}, {"\x1b[15~", "\x1bOt"}, {"\x1b[17~", "\x1b[17~"},
      {"\x7f", "\b"},        {"\b", "\b"},           {"abc\r", "abc\r"},
      {"\xC3\xA9", "\x82"},  {"\xE2\x95\x94", "\xC9"}, {"\xC2\xA0", "\xFF"},
      {"\xE2\x82\xAC", ""},  // a character the PC cannot show is not sent
  };
  for (const Case& c : cases) {
    KeyTranslator k(true);
    std::string out = k.Feed(c.in);
    // Feed may hold back the start of a possible sequence; Flush brings out the rest, so the
    // comparison covers every byte that would be sent.
    out += k.Flush();
    EXPECT_EQ(out, c.out) << c.in;
  }
}

// An ESC may be a key or the start of a sequence, so Feed keeps it and Holding reports that
// something waits. A second ESC settles the first, which is sent as a key, and is then held in its
// turn.
TEST(KeyTranslator, ALoneEscapeWaitsForTheFlushAndAPairIsTwoKeys) {
  KeyTranslator k(true);
  EXPECT_EQ(k.Feed("\x1b"), "");
  EXPECT_TRUE(k.Holding());
  EXPECT_EQ(k.Flush(), "\x1b");
  EXPECT_FALSE(k.Holding());
  EXPECT_EQ(k.Feed("\x1b\x1b"), "\x1b");
  EXPECT_EQ(k.Flush(), "\x1b");
  EXPECT_EQ(k.Feed("\x1b["), "");  // a sequence split over two reads
  EXPECT_EQ(k.Feed("B"), "\x1b[B");
  KeyTranslator raw(false);  // without UTF-8, bytes from 0x80 on go as typed
  EXPECT_EQ(raw.Feed("\x82\xFF"), "\x82\xFF");
}

std::string Shown(const std::vector<std::string>& args) {
  std::string shown;
  for (const std::string& a : args) shown += a + " ";
  return shown;
}

// Without a port the result is 23; listen is -1 when --listen is not given, and 0 is a valid value
// for it though not for the BBS's port. A bare ::1 is all host, so an IPv6 address needs brackets
// to carry a port. A control key is its character's low five bits: A, 0x41, gives 0x01, and ],
// 0x5D, gives the default 0x1D.
TEST(Options, CommandLines) {
  struct Case {
    std::vector<std::string> args;
    bool ok;
    std::string host, port;
    int listen;
    unsigned char key;
  } cases[] = {
      {{"bbs.example.org"}, true, "bbs.example.org", "23", -1, 0x1D},
      {{"bbs.example.org:2323"}, true, "bbs.example.org", "2323", -1, 0x1D},
      {{"[::1]:2323"}, true, "::1", "2323", -1, 0x1D},
      {{"::1"}, true, "::1", "23", -1, 0x1D},
      {{"--listen", "0", "127.0.0.1:23"}, true, "127.0.0.1", "23", 0, 0x1D},
      {{"--command-key", "^A", "h"}, true, "h", "23", -1, 0x01},
      {{"--command-key", "ctrl-b", "h"}, true, "h", "23", -1, 0x02},
      {{}, false, "", "", -1, 0},
      {{"h:0"}, false, "", "", -1, 0},
      {{"h:99999"}, false, "", "", -1, 0},
      {{"h:"}, false, "", "", -1, 0},
      {{"--listen", "x", "h"}, false, "", "", -1, 0},
      {{"--listen", "70000", "h"}, false, "", "", -1, 0},
      {{"--bind", "0.0.0.0", "h"}, false, "", "", -1, 0},   // only with --listen
      {{"--command-key", "^[", "h"}, false, "", "", -1, 0},  // ESC is the game's own key
      {{"--command-key", "x", "h"}, false, "", "", -1, 0},
      {{"a", "b"}, false, "", "", -1, 0},
      {{"--frobnicate", "h"}, false, "", "", -1, 0},
  };
  for (const Case& c : cases) {
    Options o;
    std::string error, shown = Shown(c.args);
    ASSERT_EQ(ParseOptions(c.args, o, &error), c.ok) << shown << error;
    if (!c.ok) {
      EXPECT_FALSE(error.empty()) << shown;
      // The other columns of a refused case are fillers and are not compared.
      continue;
    }
    EXPECT_EQ(o.host, c.host) << shown;
    EXPECT_EQ(o.port, c.port) << shown;
    EXPECT_EQ(o.listenPort, c.listen) << shown;
    EXPECT_EQ(o.commandKey, c.key) << shown;
  }
  EXPECT_EQ(KeyName(0x1D), "Ctrl-]");
  EXPECT_TRUE(IsLoopback("127.0.0.1"));
  EXPECT_TRUE(IsLoopback("::1"));
  EXPECT_TRUE(IsLoopback("::ffff:127.0.0.1"));
  EXPECT_FALSE(IsLoopback("::ffff:10.0.0.1"));
  EXPECT_FALSE(IsLoopback("0.0.0.0"));
  EXPECT_FALSE(IsLoopback("192.168.1.2"));
}

TEST(Options, TelnetOrSshByTheAddress) {
  using Way = Options::Way;
  struct Case {
    std::vector<std::string> args;
    bool ok;
    Way way;
    std::string user, host, port, call;  // call: the name shown; for a refusal, words of the reason
  } cases[] = {
      {{"bbs.example.org"}, true, Way::Telnet, "", "bbs.example.org", "23", "bbs.example.org:23"},
      {{"telnet://bbs.example.org:2323"}, true, Way::Telnet, "", "bbs.example.org", "2323", "bbs.example.org:2323"},
      {{"telnet://bbs.example.org/"}, true, Way::Telnet, "", "bbs.example.org", "23", "bbs.example.org:23"},
      {{"ssh://bob@bbs.example.org"}, true, Way::Ssh, "bob", "bbs.example.org", "22", "ssh://bob@bbs.example.org"},
      {{"ssh://bob@bbs.example.org:2222"}, true, Way::Ssh, "bob", "bbs.example.org", "2222",
       "ssh://bob@bbs.example.org:2222"},
      {{"ssh://bob@[::1]:2222"}, true, Way::Ssh, "bob", "::1", "2222", "ssh://bob@[::1]:2222"},
      {{"ssh://bbs.example.org"}, true, Way::Ssh, "", "bbs.example.org", "22", "ssh://bbs.example.org"},
      {{"--known-hosts", "/tmp/kh", "ssh://a@h"}, true, Way::Ssh, "a", "h", "22", "ssh://a@h"},
      {{"--password-command", "pass show bbs", "h"}, true, Way::Telnet, "", "h", "23", "h:23"},
      {{"ssh://@h"}, false, Way::Ssh, "", "", "", "no user"},
      {{"ssh://a@h:0"}, false, Way::Ssh, "", "", "", "not a port"},
      {{"ssh://a@"}, false, Way::Ssh, "", "", "", "no host"},
      {{"http://h"}, false, Way::Telnet, "", "", "", "not http://"},
      {{"h/path"}, false, Way::Telnet, "", "", "", "not a BBS address"},
      {{"--known-hosts", "/tmp/kh", "h"}, false, Way::Telnet, "", "", "", "goes with an ssh://"},
      {{"--password", "sesame", "ssh://a@h"}, false, Way::Telnet, "", "", "", "no password on the command line"},
      {{"--password-command"}, false, Way::Telnet, "", "", "", "needs a value"},
  };
  for (const Case& c : cases) {
    Options o;
    std::string error, shown = Shown(c.args);
    ASSERT_EQ(ParseOptions(c.args, o, &error), c.ok) << shown << error;
    if (!c.ok) {
      // Being refused is not enough: the reason must hold the case's words, so that an address
      // turned down for another fault does not pass.
      EXPECT_NE(error.find(c.call), std::string::npos) << shown << error;
      continue;
    }
    EXPECT_EQ(o.way, c.way) << shown;
    EXPECT_EQ(o.user, c.user) << shown;
    EXPECT_EQ(o.host, c.host) << shown;
    EXPECT_EQ(o.port, c.port) << shown;
    EXPECT_EQ(CallName(o), c.call) << shown;
  }
}

// The line OpenSSH would name for a changed key: the host's entry of the key's type first.
TEST(KnownHosts, TheLineOfTheKeyOnRecord) {
  // Two key types, so that one host can have an entry of each and the lookup has to choose by
  // type.
  const std::string ed = "ssh-ed25519 AAAAC3NzaC1lZDI1NTE5AAAAIFmwtLCIUqwXwppbEAc8fsRGjr6L3moW6Ha+U0YcletH";
  const std::string ec =
      "ecdsa-sha2-nistp256 AAAAE2VjZHNhLXNoYTItbmlzdHAyNTYAAAAIbmlzdHAyNTYAAABBBOEqkLS4a0KCX5wrgUpxFX6W109nlrh/"
      "S0hqlYnWlcSpwegEL7bi+V2mjsmK6leHfX9yNyMt77xMnpyaKlOyfz0=";
  char path[] = "/tmp/zdknownXXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  const std::string text = "# my BBSes\n"
                           "\n"
                           "bbs.example.org " + ed + "\n"
                           "[127.0.0.1]:2222 " + ec + "\n"
                           "|1|3l2G+eiXo2MJg2WHWuvDXEHIv+0=|VChp2b6e0CIzE3C3CNEmZGQlmPI= " + ed + "\n"
                           "@revoked [127.0.0.1]:2222 " + ed + "\n";
  ASSERT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  close(fd);
  const std::string f = path;
  EXPECT_EQ(KnownHostsLine(f, "bbs.example.org", "ssh-ed25519"), f + ":3");
  EXPECT_EQ(KnownHostsLine(f, "[127.0.0.1]:2222", "ssh-ed25519"), f + ":5");  // the hashed entry
  EXPECT_EQ(KnownHostsLine(f, "[127.0.0.1]:2222", "ecdsa-sha2-nistp256"), f + ":4");
  EXPECT_EQ(KnownHostsLine(f, "[127.0.0.1]:2222", "ssh-rsa"), f + ":4");  // another type: the first
  EXPECT_EQ(KnownHostsLine(f, "127.0.0.1", "ssh-ed25519"), "");           // port 22 is another host
  // A file that does not exist gives the same empty answer as a host without an entry.
  EXPECT_EQ(KnownHostsLine(f + ".none", "bbs.example.org", "ssh-ed25519"), "");
  unlink(path);
}

// ---- compression, never agreed ---------------------------------------------------------

const std::string IAC = "\xff", SB = "\xfa", SE = "\xf0", WILL = "\xfb", WONT = "\xfc", DO = "\xfd",
                  DONT = "\xfe", COMPRESS2 = "\x56", TTYPE = "\x18";

// What is dropped runs from IAC SB COMPRESS2 to its IAC SE, or up to another command that cuts it
// short; that command itself passes. A doubled IAC is one data byte, so an SB after it starts
// nothing. The option's byte counts only directly after IAC SB.
TEST(CompressionFilter, TakesOutEveryStartOfCompressionAndNothingElse) {
  struct Case {
    const char* what;
    std::string in, out;
  } cases[] = {
      {"a start, then text", IAC + SB + COMPRESS2 + IAC + SE + "Welcome\r\n", "Welcome\r\n"},
      {"an offer to compress stays for the library to refuse", IAC + WILL + COMPRESS2 + "x", IAC + WILL + COMPRESS2 + "x"},
      {"other subnegotiations stay", IAC + SB + TTYPE + "\x01" + IAC + SE + "x", IAC + SB + TTYPE + "\x01" + IAC + SE + "x"},
      {"an escaped IAC before SB is data", "a" + IAC + IAC + SB + COMPRESS2 + "b", "a" + IAC + IAC + SB + COMPRESS2 + "b"},
      {"an IAC inside the start is dropped with it", IAC + SB + COMPRESS2 + IAC + IAC + "\x01" + IAC + SE + "t", "t"},
      {"a start cut short by a command", IAC + SB + COMPRESS2 + IAC + WILL + "\x01t", IAC + WILL + "\x01t"},
      {"a start hidden behind a broken subnegotiation", IAC + SB + TTYPE + "\x01" + IAC + SB + COMPRESS2 + IAC + SE + "t",
       IAC + SB + TTYPE + "\x01" + IAC + SE + "t"},
      {"the option's byte inside another subnegotiation is its data",
       IAC + SB + TTYPE + SB + COMPRESS2 + IAC + SE + "t", IAC + SB + TTYPE + SB + COMPRESS2 + IAC + SE + "t"},
  };
  for (const Case& c : cases) {
    CompressionFilter whole;
    EXPECT_EQ(whole.Feed(c.in), c.out) << c.what;
    // Two pieces, cut at each place in turn. With cut 1 the first piece can end in a lone IAC,
    // whose meaning the filter must carry over to the next Feed.
    for (std::size_t cut = 1; cut < c.in.size(); ++cut) {  // however the reads split it
      CompressionFilter split;
      std::string out = split.Feed(std::string_view(c.in).substr(0, cut));
      out += split.Feed(std::string_view(c.in).substr(cut));
      EXPECT_EQ(out, c.out) << c.what << ", split at " << cut;
    }
  }
}

// The real telnet library behind the filter, over a socket pair: the peer is the BBS.
class TelnetPeer {
 public:
  TelnetPeer() {
    int fds[2];
    EXPECT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    peer_ = fds[1];
    // The connection is given fds[0]; this class keeps and closes only the peer's end.
    conn_ = std::make_unique<TelnetConnection>(fds[0], TelnetConnection::Side::Client);
    // Reads away what the connection sends on its own when it is made, so that a later Replies
    // holds only answers to what the test sent.
    Replies();  // its own offers
  }
  ~TelnetPeer() { close(peer_); }
  void Send(const std::string& bytes) { ASSERT_EQ(write(peer_, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
  // What the connection makes of what waits; false when it closed.
  bool Receive(std::string* data) { return conn_->Receive(data); }
  // What the connection sent the peer since the last call.
  std::string Replies() {
    std::string got;
    char buf[512];
    // MSG_DONTWAIT takes what is there and returns. That is enough here: on a local socket pair,
    // what Receive made the connection write is already waiting.
    for (ssize_t n; (n = recv(peer_, buf, sizeof buf, MSG_DONTWAIT)) > 0;) got.append(buf, std::size_t(n));
    return got;
  }
  bool Open() const { return conn_->IsOpen(); }

 private:
  int peer_ = -1;
  std::unique_ptr<TelnetConnection> conn_;
};

TEST(TelnetConnection, AStartOfCompressionUnaskedLeavesTheTextAfterItAsText) {
  TelnetPeer bbs;
  // In telnet's COMPRESS2 option these five bytes announce that a zlib stream follows at once. If
  // they reached a library that acts on them, the plain welcome would be taken for compressed
  // data.
  bbs.Send(IAC + SB + COMPRESS2 + IAC + SE + "Welcome to the BBS\r\n");
  std::string data;
  EXPECT_TRUE(bbs.Receive(&data));
  EXPECT_TRUE(bbs.Open());
  EXPECT_EQ(data, "Welcome to the BBS\r\n");
  bbs.Send("More text.");
  // Receive adds to data and does not clear it, so the text checked next holds both messages.
  EXPECT_TRUE(bbs.Receive(&data));
  EXPECT_EQ(data, "Welcome to the BBS\r\nMore text.");
}

// WILL offers to compress and is answered with DONT; DO asks this side to compress and is answered
// with WONT.
TEST(TelnetConnection, CompressionIsRefusedEitherWay) {
  struct Case {
    std::string offer, answer;
  } cases[] = {
      {IAC + WILL + COMPRESS2, IAC + DONT + COMPRESS2},
      {IAC + DO + COMPRESS2, IAC + WONT + COMPRESS2},
  };
  for (const Case& c : cases) {
    TelnetPeer bbs;
    bbs.Send(c.offer + IAC + SB + COMPRESS2 + IAC + SE + "text");
    std::string data;
    EXPECT_TRUE(bbs.Receive(&data));
    EXPECT_EQ(data, "text");
    // An exact match: the start of compression sent right behind the offer must draw no reply of
    // its own.
    EXPECT_EQ(bbs.Replies(), c.answer);
  }
}

// A subnegotiation longer than the library keeps: it reads plain data again after it, and so
// does the filter, so a start of compression after that is still found.
TEST(TelnetConnection, AnOverlongSubnegotiationDoesNotHideAStartAfterIt) {
  TelnetPeer bbs;
  // No IAC SE ever closes this subnegotiation. The 16384 x and the "!" are swallowed, and "data"
  // must come out as text although no end was sent; the filter has to return to plain data at the
  // same byte, or it would miss the start that follows.
  bbs.Send(IAC + SB + TTYPE + std::string(16384, 'x') + "!" + "data" + IAC + SB + COMPRESS2 + IAC + SE + "text");
  std::string data;
  // One Receive need not take all of the more than 16 kB waiting. The loop stops at 8 bytes, the
  // length of "datatext", or after 10 turns.
  for (int i = 0; i < 10 && data.size() < 8; ++i) EXPECT_TRUE(bbs.Receive(&data));
  EXPECT_TRUE(bbs.Open());
  EXPECT_EQ(data, "datatext");
}

// ---- who is at the other end ----------------------------------------------------------

// A listening socket on `address` (numeric, port 0) and a client of `clientFamily` connected
// to it at `target`: the accepted end and the client, or -1s where this machine has no such
// address (no IPv6 here).
struct Connection {
  // -1 means nothing to close. A test that closes an end or hands it over must set its field to
  // -1, or the destructor would close that number a second time, when it may already belong to
  // another file.
  int listener = -1, client = -1, accepted = -1;
  ~Connection() {
    for (int fd : {client, accepted, listener})
      if (fd >= 0) close(fd);
  }
};

bool SocketAddress(const std::string& address, int port, sockaddr_storage* s, socklen_t* len) {
  *s = {};
  if (address.find(':') == std::string::npos) {
    auto& a = reinterpret_cast<sockaddr_in&>(*s);
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(port));
    *len = sizeof a;
    // inet_pton answers 1 only for a valid address; 0 is a malformed one and -1 an unknown family.
    return inet_pton(AF_INET, address.c_str(), &a.sin_addr) == 1;
  }
  auto& a = reinterpret_cast<sockaddr_in6&>(*s);
  a.sin6_family = AF_INET6;
  a.sin6_port = htons(static_cast<uint16_t>(port));
  *len = sizeof a;
  return inet_pton(AF_INET6, address.c_str(), &a.sin6_addr) == 1;
}

// Returns false at the first step that fails. The sockets made until then stay in c, whose
// destructor closes them.
bool Connect(const std::string& listenAt, const std::string& connectTo, Connection* c) {
  sockaddr_storage s;
  socklen_t len;
  if (!SocketAddress(listenAt, 0, &s, &len)) return false;
  c->listener = socket(s.ss_family, SOCK_STREAM, 0);
  if (c->listener < 0 || bind(c->listener, reinterpret_cast<sockaddr*>(&s), len) != 0 || listen(c->listener, 4) != 0)
    return false;
  // Binding to port 0 let the kernel choose a free port; this asks which one, for the client to
  // connect to.
  getsockname(c->listener, reinterpret_cast<sockaddr*>(&s), &len);
  int port = ntohs(s.ss_family == AF_INET ? reinterpret_cast<sockaddr_in&>(s).sin_port
                                          : reinterpret_cast<sockaddr_in6&>(s).sin6_port);
  if (!SocketAddress(connectTo, port, &s, &len)) return false;
  c->client = socket(s.ss_family, SOCK_STREAM, 0);
  if (c->client < 0 || connect(c->client, reinterpret_cast<sockaddr*>(&s), len) != 0) return false;
  // The kernel completes a connection to a listening socket by itself and queues it, so one thread
  // can connect first and accept afterwards.
  c->accepted = accept(c->listener, nullptr, nullptr);
  return c->accepted >= 0;
}

// A loopback connection made here: the kernel names this test's own user as the owner of the
// connecting end, found from the accepted end, for IPv4, IPv6, and an IPv4 connection whose
// one end is an IPv6 socket (::ffff:127.0.0.1) either way.
TEST(PeerUser, TheOwnerOfALoopbackConnectionsOtherEnd) {
  const struct {
    const char* listenAt;
    const char* connectTo;
  } cases[] = {
      {"127.0.0.1", "127.0.0.1"},
      {"::1", "::1"},
      {"127.0.0.1", "::ffff:127.0.0.1"},
      {"::ffff:127.0.0.1", "127.0.0.1"},
      {"::ffff:127.0.0.1", "::ffff:127.0.0.1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.connectTo) + " to " + c.listenAt);
    Connection conn;
    if (!Connect(c.listenAt, c.connectTo, &conn)) {
      // A machine without IPv6 skips the case with a note and does not fail the test.
      std::printf("%s to %s cannot be made here (%s); not tried\n", c.connectTo, c.listenAt, std::strerror(errno));
      continue;
    }
    // An arbitrary starting value, so that the comparison with getuid() shows that CheckPeer
    // filled it in.
    uid_t uid = 12345;
    std::string why;
    EXPECT_EQ(CheckPeer(conn.accepted, getuid(), &uid, &why), PeerVerdict::Allowed) << why;
    EXPECT_EQ(uid, getuid());
    // Asking on behalf of the next user id makes this test's own connection a stranger's, unless
    // the test runs as root, whose connections are allowed for everyone.
    EXPECT_EQ(CheckPeer(conn.accepted, getuid() + 1, &uid, &why),
              getuid() == 0 ? PeerVerdict::Allowed : PeerVerdict::OtherUser);  // root may, others not
  }
}

// A connecting socket closed by its owner lingers in FIN-WAIT-2 with no program holding it,
// listed as root's; one only shut for sending is still held, but closing. Neither is anyone's
// open connection: whose it was cannot be told.
TEST(PeerUser, AClosedOrClosingOtherEndIsNobodysConnection) {
  for (bool orphaned : {true, false}) {
    SCOPED_TRACE(orphaned ? "closed" : "shut for sending");
    Connection conn;
    ASSERT_TRUE(Connect("127.0.0.1", "127.0.0.1", &conn));
    if (orphaned) {
      close(conn.client);
      // Already closed, so the destructor must not close it again.
      conn.client = -1;
    } else {
      // Sends the end of the stream but keeps the descriptor open, so the socket still has an
      // owner while it is closing.
      shutdown(conn.client, SHUT_WR);
    }
    char c;
    ASSERT_EQ(read(conn.accepted, &c, 1), 0);  // the end came: the other side is past ESTABLISHED
    uid_t uid = 12345;
    std::string why;
    EXPECT_EQ(CheckPeer(conn.accepted, getuid(), &uid, &why), PeerVerdict::Unknown);
    // The words leave out the number: the state is FIN-WAIT-1 until the acknowledgement of the end
    // is handled, and FIN-WAIT-2 after it.
    EXPECT_NE(why.find("FIN-WAIT"), std::string::npos) << why;

    sockaddr_storage here{}, there{};
    socklen_t len = sizeof here;
    getsockname(conn.accepted, reinterpret_cast<sockaddr*>(&here), &len);
    len = sizeof there;
    getpeername(conn.accepted, reinterpret_cast<sockaddr*>(&there), &len);
    SocketRecord peer;
    // The addresses are swapped on purpose: the record wanted is the client's, whose own address
    // is the accepted end's peer and whose remote address is the accepted end itself.
    ASSERT_TRUE(LookUpSocket(there, here, &peer, &why)) << why;
    // Inode 0 is how the kernel lists a socket that no descriptor holds any longer.
    EXPECT_EQ(peer.inode == 0, orphaned);
  }
}

// State and inode count before the user. An orphan is listed with uid 0, and judged by the uid
// alone it would be allowed as root's.
TEST(PeerUser, OnlyAnOpenHeldSocketOfTheUserOrRootIsAllowed) {
  constexpr uid_t own = 1000, other = 1001;
  const struct {
    int state;
    unsigned long inode;
    uid_t uid;
    PeerVerdict verdict;
  } cases[] = {
      {TCP_ESTABLISHED, 77, own, PeerVerdict::Allowed},
      {TCP_ESTABLISHED, 77, 0, PeerVerdict::Allowed},
      {TCP_ESTABLISHED, 77, other, PeerVerdict::OtherUser},
      {TCP_ESTABLISHED, 0, 0, PeerVerdict::Unknown},  // an orphan: listed as root's
      {TCP_ESTABLISHED, 0, own, PeerVerdict::Unknown},
      {TCP_FIN_WAIT2, 0, 0, PeerVerdict::Unknown},
      {TCP_FIN_WAIT2, 77, own, PeerVerdict::Unknown},
      {TCP_FIN_WAIT1, 77, own, PeerVerdict::Unknown},
      {TCP_TIME_WAIT, 0, 0, PeerVerdict::Unknown},
      {TCP_CLOSE_WAIT, 77, own, PeerVerdict::Unknown},
      {TCP_LISTEN, 77, own, PeerVerdict::Unknown},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(TcpStateName(c.state) + " inode " + std::to_string(c.inode) + " uid " + std::to_string(c.uid));
    std::string why;
    // The record is filled in the order state, uid, inode, while the table's rows have the inode
    // before the uid.
    EXPECT_EQ(JudgeSocket({c.state, c.uid, c.inode}, own, &why), c.verdict);
    // A reason is given exactly when the verdict is not Allowed.
    EXPECT_EQ(why.empty(), c.verdict == PeerVerdict::Allowed) << why;
  }
}

TEST(PeerUser, ASocketThatIsNotThereIsNotListed) {
  sockaddr_storage a, b;
  socklen_t len;
  // Two loopback ports between which no connection is expected. The lookup must then say that the
  // socket is not listed, and not return an empty record as found.
  ASSERT_TRUE(SocketAddress("127.0.0.1", 1, &a, &len));
  ASSERT_TRUE(SocketAddress("127.0.0.1", 2, &b, &len));
  SocketRecord found;
  std::string why;
  EXPECT_FALSE(LookUpSocket(a, b, &found, &why));
  EXPECT_EQ(why, "its socket is not listed");
}

// ---- a refused connection ----------------------------------------------------------

std::string ReadUntilEnd(int fd, int* error) {
  // Text that arrived before a failure is still returned. error is 0 after an orderly end and
  // holds errno after a reset, so the caller can tell the two apart.
  std::string got;
  char buf[512];
  *error = 0;
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n > 0) {
      got.append(buf, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0) *error = errno;
    return got;
  }
}

// A refused client that has sent something first (as telnet clients negotiate at once) still
// gets the whole line and a clean end, not a reset; the socket is closed when the client
// closes, or when the time is up if it never does.
TEST(Refusals, TheLineArrivesAfterWhatTheClientSentAndTheSocketIsClosed) {
  // With a virtual clock the case of the client that stays can reach its time limit at once,
  // without real waiting.
  dosplat::VirtualClock clock;
  dosplat::InstallClock(&clock);
  const std::string line = "\r\nzdhproxy: not you.\r\n";
  for (bool clientCloses : {true, false}) {
    SCOPED_TRACE(clientCloses ? "the client closes" : "the client stays");
    Connection conn;
    ASSERT_TRUE(Connect("127.0.0.1", "127.0.0.1", &conn));
    // Three telnet commands of three bytes each: IAC, DO or WILL, and an option.
    const std::string negotiation = "\xff\xfd\x18\xff\xfd\x20\xff\xfb\x1f";
    ASSERT_EQ(write(conn.client, negotiation.data(), negotiation.size()), static_cast<ssize_t>(negotiation.size()));
    // The bytes must lie unread in the socket when Refuse is called: closing a TCP socket with
    // unread input sends a reset, which can cost the client the line it was just sent.
    pollfd p{conn.accepted, POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 10000), 1);  // it has arrived, unread
    Refusals refusals;
    refusals.Refuse(conn.accepted, line);
    conn.accepted = -1;  // the refusals' now
    int error = 0;
    // The client sees the end of the stream while the refusal is still pending: sending has ended,
    // but the socket stays open to read what the client still sends.
    EXPECT_EQ(ReadUntilEnd(conn.client, &error), line);
    EXPECT_EQ(error, 0) << std::strerror(error);
    ASSERT_EQ(refusals.Pending(), 1u);
    (void)!write(conn.client, "more", 4);  // what comes after the line is read too
    if (clientCloses) {
      close(conn.client);
      conn.client = -1;
    }
    // The limit of 100 rounds makes a refusal that never finishes a failed check and not an
    // endless loop.
    for (int round = 0; round < 100 && refusals.Pending() > 0; ++round) {
      std::vector<pollfd> fds;
      refusals.AddTo(fds);
      int timeout = refusals.TimeoutMs();
      EXPECT_GE(timeout, 0);
      // A client that closes wakes the poll by itself. For one that stays, poll only looks, and
      // the clock then moves on by exactly the wait that TimeoutMs asked for.
      poll(fds.data(), fds.size(), clientCloses ? 10000 : 0);
      if (!clientCloses) clock.Advance(static_cast<uint64_t>(timeout));
      refusals.Serve(fds);
    }
    EXPECT_EQ(refusals.Pending(), 0u);
    // With nothing pending the answer is -1, which poll takes as no time limit.
    EXPECT_EQ(refusals.TimeoutMs(), -1);
  }
  // The clock is a local of this test, so later tests must not find it installed.
  dosplat::InstallClock(nullptr);
}

// Another user's refusals on the player's console: the first at once in its own words, the rest
// counted and told at most once a second, the seconds since the first counted.
TEST(RefusalReport, TheFirstAtOnceTheRestCountedAtMostOnceASecond) {
  dosplat::VirtualClock clock;
  dosplat::InstallClock(&clock);
  clock.Advance(5000);
  RefusalReport report;
  EXPECT_EQ(report.TimeoutMs(), -1);
  // A flood of 830 a second for 10 s: the first alone, then a line a second.
  std::vector<std::string> lines;
  for (int second = 0; second < 10; ++second) {
    if (second > 0) clock.Advance(1000);
    if (const std::string due = report.Due(); !due.empty()) lines.push_back(due);
    for (int i = 0; i < 830; ++i)
      if (const std::string said = report.Refused("alone"); !said.empty()) lines.push_back(said);
  }
  ASSERT_GT(report.TimeoutMs(), 0);
  clock.Advance(static_cast<uint64_t>(report.TimeoutMs()));
  lines.push_back(report.Due());
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0], "alone");
  EXPECT_EQ(lines[1], "[zdhproxy] refused 829 connections of other users in the last 1 s");
  for (std::size_t i = 2; i < lines.size(); ++i)
    EXPECT_EQ(lines[i], "[zdhproxy] refused 830 connections of other users in the last 1 s") << i;
  EXPECT_EQ(report.TimeoutMs(), -1);
  // Counted while the poll slept past the second: the seconds since the first counted.
  clock.Advance(300);
  EXPECT_EQ(report.Refused("counted"), "");
  for (int i = 0; i < 8300; ++i) report.Refused("counted");
  clock.Advance(9500);
  EXPECT_EQ(report.Due(), "[zdhproxy] refused 8,301 connections of other users in the last 10 s");
  // A quiet second later one comes alone again; one counted is told in the singular.
  clock.Advance(1000);
  EXPECT_EQ(report.Refused("alone again"), "alone again");
  EXPECT_EQ(report.Refused("counted"), "");
  clock.Advance(400);
  EXPECT_EQ(report.Due(), "");
  clock.Advance(600);
  EXPECT_EQ(report.Due(), "[zdhproxy] refused 1 connection of other users in the last 1 s");
  dosplat::InstallClock(nullptr);
}

int ConnectUnix(const std::string& name) {
  // Drops the five characters of "unix:" in front of the path.
  std::string path = name.substr(5);
  sockaddr_un a{};
  a.sun_family = AF_UNIX;
  // The + 1 copies the closing zero as well; the path has to be shorter than sun_path.
  std::memcpy(a.sun_path, path.c_str(), path.size() + 1);
  int fd = socket(AF_UNIX, SOCK_STREAM, 0);
  if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

// Returns only when the other side closes or the read fails, so it is for a connection that is
// about to be ended.
std::string ReadAll(int fd) {
  std::string got;
  char buf[512];
  for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) got.append(buf, static_cast<size_t>(n));
  return got;
}

// Waits (briefly) for what the line receives from its driver, or for the driver to go.
std::string Drain(DriverLine& line, std::size_t want) {
  // Waits up to about 2 seconds, 200 turns of 10 ms. It stops early when want bytes have come or
  // the driver is gone; a want of SIZE_MAX waits for the departure alone.
  std::string got;
  for (int tries = 0; tries < 200 && line.Attached() && got.size() < want; ++tries) {
    line.Receive(&got);
    usleep(10000);
  }
  return got;
}

// The BBS's text held for a reader to come keeps its newest bytes; keys held while a driver
// types keep the first ones, a piece that does not fit left out whole.
TEST(HeldBytes, TextKeepsTheNewestKeysTheFirst) {
  HeldBytes text(5, HeldBytes::WhenFull::DropOldest);
  text.Add("abc");
  text.Add("defg");
  EXPECT_EQ(text.Bytes(), "cdefg");
  EXPECT_EQ(text.Take(), "cdefg");
  EXPECT_TRUE(text.Empty());

  HeldBytes keys(5, HeldBytes::WhenFull::DropNew);
  keys.Add("abc");
  keys.Add("def");  // would make 6: left out
  keys.Add("de");
  EXPECT_EQ(keys.Take(), "abcde");
  keys.Add("abcdef");
  EXPECT_TRUE(keys.Empty());
}

TEST(DriverLine, APrivateDirectoryOneDriverAtATimeRemovedAtTheEnd) {
  std::string dir, name;
  {
    // The line lives in this block, so that the checks after it see what its destructor leaves
    // behind.
    DriverLine line;
    std::string error;
    ASSERT_TRUE(line.Open(&error)) << error;
    dir = line.Directory();
    name = line.Name();
    struct stat st{};
    ASSERT_EQ(stat(dir.c_str(), &st), 0);
    // The mask drops the file type bits; what remains must give access to the owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // rfind with position 0 looks only at the start, so this checks that the name begins with the
    // directory.
    EXPECT_EQ(name.rfind("unix:" + dir + "/", 0), 0u);

    // The connection succeeds before Accept is called, because the kernel queues it at the
    // listening socket.
    int first = ConnectUnix(name);
    ASSERT_GE(first, 0);
    EXPECT_TRUE(line.Accept());
    int second = ConnectUnix(name);
    ASSERT_GE(second, 0);
    ASSERT_EQ(write(second, "\r", 1), 1);  // a driver speaks as soon as its port is open
    // False means turned away: the first driver keeps the line.
    EXPECT_FALSE(line.Accept());
    EXPECT_EQ(ReadAll(second), kLineInUse);  // told, then disconnected
    close(second);

    line.Send("MAIN COMMAND");  // waits: the driver is still opening its port
    ASSERT_EQ(write(first, "x\r", 2), 2);
    EXPECT_EQ(Drain(line, 2), "x\r");
    char buf[32] = {};
    // 12 is the length of "MAIN COMMAND". The buffer is larger, so extra bytes sent along with it
    // would show in the count.
    EXPECT_EQ(read(first, buf, sizeof buf), 12);  // it spoke: what waited follows
    EXPECT_EQ(std::string(buf, 12), "MAIN COMMAND");
    close(first);
    // The close is noticed by receiving, so Attached turns false only after the line has been read
    // to its end.
    Drain(line, SIZE_MAX);
    EXPECT_FALSE(line.Attached());
    int third = ConnectUnix(name);  // free again for the next one
    ASSERT_GE(third, 0);
    EXPECT_TRUE(line.Accept());
    close(third);
  }
  struct stat st{};
  // Directory and socket are both gone: the path no longer exists, and the old name takes no
  // connection.
  EXPECT_NE(stat(dir.c_str(), &st), 0);
  EXPECT_LT(ConnectUnix(name), 0);
}

}  // namespace
