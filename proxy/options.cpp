#include "options.h"

#include <cctype>
#include <cstdlib>

#include "phasestatus.h"

namespace zdproxy {

#define ZDH_USAGE_LINES                                                                            \
  "Usage: zdhproxy [--listen PORT [--bind ADDRESS]] [--command-key ^X]\n"                        \
  "                [--known-hosts FILE] [--password-command CMD]\n"                               \
  "                [--record SCRIPT] BBS\n"                                                        \
  "  or:  zdhproxy --call SCRIPT [--log FILE] [--redial N[,SECONDS]]\n"                           \
  "                [--known-hosts FILE] [--password-command CMD] BBS\n"                           \
  "  or:  zdhproxy --help | --version\n"

const char* const kUsageLines = ZDH_USAGE_LINES;

const char* const kUsage =
    ZDH_USAGE_LINES
    "Call a BBS and hand its line to the helper: this terminal shows the BBS, and the\n"
    "command key (Ctrl-] unless changed) opens the helper's menu: i input phase,\n"
    "o output phase, p planner, q hang up and quit.\n"
    "\n"
    "BBS is one of:\n"
    "  HOST[:PORT], telnet://HOST[:PORT]   by telnet (port 23 unless given)\n"
    "  ssh://USER@HOST[:PORT]              by SSH (port 22 unless given)\n"
    "\n"
    "  --listen PORT       relay mode: your own BBS client connects to 127.0.0.1:PORT\n"
    "                      (0 picks a free port); zdhin and zdhout attach from another\n"
    "                      terminal with the ZDH_COM2 value the gateway prints\n"
    "  --bind ADDRESS      listen on ADDRESS instead of 127.0.0.1 (anyone who reaches\n"
    "                      it can use your BBS connection)\n"
    "  --command-key ^X    the command key: ^ and a letter, or one of @[\\]^_\n"
    "  --call SCRIPT       call, run the call script and hang up at its end: its\n"
    "                      lines timeout SECONDS, expect \"TEXT\" [or \"TEXT\"...]\n"
    "                      [else LABEL], send \"TEXT\", password, phase input|output,\n"
    "                      label NAME, goto NAME, abort \"TEXT\", abort clear, sleep\n"
    "                      SECONDS, log \"TEXT\" (# a comment; ^M Return, ^[ ESC, ^^ a\n"
    "                      caret, ${NAME} the environment's NAME, $$ a dollar);\n"
    "                      without a terminal nobody is needed\n"
    "  --log FILE          call mode: what the BBS and the phases show, as plain\n"
    "                      text, appended to FILE instead of standard output\n"
    "  --redial N[,SECONDS]\n"
    "                      call mode: when the BBS cannot be reached, or hangs up\n"
    "                      or sends an abort text before the first phase, call\n"
    "                      again up to N more times, SECONDS apart (default 60)\n"
    "  --record SCRIPT     terminal mode: write the call script of this call as you\n"
    "                      go (a new file, mode 0600; your password never in it)\n"
    "  --known-hosts FILE  SSH: the host keys checked and added to (default\n"
    "                      $HOME/.ssh/known_hosts)\n"
    "  --password-command CMD\n"
    "                      the call's password is the first line CMD prints (run by\n"
    "                      /bin/sh); without it the password is asked at the terminal\n"
    "  --help              display this help and exit\n"
    "  --version           output version information and exit\n"
    "\n"
    "SSH: an unknown host key is shown by its SHA256 fingerprint and added when you\n"
    "answer yes (with no terminal the call is refused); a changed key is always\n"
    "refused. The login tries your SSH agent and keys, then the password. The\n"
    "password is never taken from the command line and never written anywhere.\n"
    "\n"
    "The helper's programs (zdhinout, zdhelp) are found beside zdhproxy or on PATH and\n"
    "get ZDH_COM1 to ZDH_COM4 set to the gateway's line.\n"
    "\n"
    "Exit status:\n"
    "  0  you hung up\n"
    "  1  the BBS could not be reached\n"
    "  2  a wrong command line\n"
    "  3  the helper's line or the listening port could not be made\n"
    "  4  the BBS hung up\n"
    "  5  stopped by a signal\n"
    "  6  SSH: the BBS's host key is unknown and was not accepted, or has changed\n"
    "  7  SSH: the login was refused, or no password could be had\n"
    "  8  a call script's expect timed out\n"
    "  9  a call script's abort text came from the BBS\n"
    "  11 a call script jumped more than 100 times (a loop)\n"
    "  a phase's own status in call mode: 2 when the script ran to its end but an\n"
    "     output phase's order was not taken (zdhinout receipt names it); when a\n"
    "     phase failed, its status (10: the orders are for another year, run the\n"
    "     input phase first)\n";

// The numbers the help gives a phase's statuses.
static_assert(NotTakenStatus == 2 && OtherYearStatus == 10);

#undef ZDH_USAGE_LINES

namespace {

// Takes one to five digits and nothing else, so signs and spaces are refused and strtol cannot
// overflow: the largest text, 99999, is still caught by the upper bound. The caller picks the
// lower bound, 0 for listening and 1 for calling.
bool ParsePort(const std::string& text, long low, long& value) {
  if (text.empty() || text.size() > 5) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  value = std::strtol(text.c_str(), nullptr, 10);
  return value >= low && value <= 65535;
}

// Reads "^X", "ctrl-X" or "Ctrl-X" into the control byte a terminal sends for that key. The key
// may be overwritten even when the result is false.
bool ParseKey(const std::string& text, unsigned char& key) {
  std::string k = text;
  if (k.size() == 2 && k[0] == '^') {
    k = k.substr(1);
  } else if (k.size() == 6 && (k.compare(0, 5, "ctrl-") == 0 || k.compare(0, 5, "Ctrl-") == 0)) {
    k = k.substr(5);
  } else {
    return false;
  }
  // Upper case first, so that ^a and ^A give the same key and letters fall inside the range tested
  // next.
  unsigned char c = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(k[0])));
  if (c < '@' || c > '_') return false;
  // Keeps the low five bits, as the Ctrl key does: ] is 0x5D and becomes 0x1D, A is 0x41 and
  // becomes 0x01.
  key = static_cast<unsigned char>(c & 0x1F);
  return key != 0x1B && key != 0x0D && key != 0;  // ESC, Return and NUL are needed as themselves
}

// N[,SECONDS]
bool ParseRedial(const std::string& text, Options& o) {
  std::size_t comma = text.find(',');
  auto number = [](const std::string& t, long low, long high, int& out) {
    if (t.empty() || t.size() > 4) return false;
    for (char c : t)
      if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    long v = std::strtol(t.c_str(), nullptr, 10);
    if (v < low || v > high) return false;
    out = static_cast<int>(v);
    return true;
  };
  if (!number(text.substr(0, comma), 1, 99, o.redialTries)) return false;
  return comma == std::string::npos || number(text.substr(comma + 1), 0, 3600, o.redialSeconds);
}

// Splits HOST, HOST:PORT or [ADDRESS]:PORT and stores the parts in the options. The port is stored
// only if one was given, so a default set earlier survives.
bool SplitHost(const std::string& target, Options& o, std::string* error) {
  std::string host = target, port;
  if (!host.empty() && host[0] == '[') {  // [v6 address]:port
    std::size_t close = host.find(']');
    if (close == std::string::npos) {
      *error = "unclosed [ in " + target;
      return false;
    }
    // Nothing after the bracket is fine and leaves the port empty; otherwise a colon has to follow
    // directly.
    if (close + 1 < host.size()) {
      if (host[close + 1] != ':') {
        *error = "expected :PORT after ] in " + target;
        return false;
      }
      port = host.substr(close + 2);
    }
    // Drops the brackets, so o.host holds the bare address; CallName puts them back for display.
    host = host.substr(1, close - 1);
  } else if (std::size_t colon = host.find(':');
             colon != std::string::npos && host.find(':', colon + 1) == std::string::npos) {
    // Exactly one colon separates a port. With two or more, the text is taken as an IPv6 address
    // without a port, so ::1 stays whole as the host.
    port = host.substr(colon + 1);
    host = host.substr(0, colon);
  }
  if (host.empty()) {
    *error = "no host in " + target;
    return false;
  }
  long value = 0;
  // The second test catches "host:", where the port is empty but a colon promised one; ParsePort
  // then refuses the empty text. The host is not empty here, so target has a last character to
  // look at.
  if (!port.empty() || target.back() == ':') {
    if (!ParsePort(port, 1, value)) {
      *error = "not a port: " + port;
      return false;
    }
    o.port = port;
  }
  o.host = host;
  return true;
}

// telnet://HOST[:PORT], ssh://[USER@]HOST[:PORT] or HOST[:PORT] (telnet).
bool SplitTarget(const std::string& target, Options& o, std::string* error) {
  // Takes the scheme and user off the front, so that SplitHost is left with the host and port
  // alone.
  std::string rest = target;
  std::size_t scheme = rest.find("://");
  if (scheme != std::string::npos) {
    std::string way = rest.substr(0, scheme);
    rest = rest.substr(scheme + 3);
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    if (way == "ssh") {
      o.way = Options::Way::Ssh;
      // Set before SplitHost runs, which replaces it if the address names a port.
      o.port = "22";
      // The last @ ends the user name, so a name may itself hold one: a@b@host gives user a@b and
      // host host. Without any @ the user stays empty.
      if (std::size_t at = rest.rfind('@'); at != std::string::npos) {
        o.user = rest.substr(0, at);
        rest = rest.substr(at + 1);
        if (o.user.empty()) {
          *error = "no user before @ in " + target;
          return false;
        }
      }
    } else if (way != "telnet") {
      *error = "the gateway calls by telnet:// or ssh://, not " + way + "://";
      return false;
    }
  }
  // An @ left at this point belongs to a telnet address, where no user name is taken.
  if (rest.find('/') != std::string::npos || rest.find('@') != std::string::npos) {
    *error = "not a BBS address: " + target;
    return false;
  }
  return SplitHost(rest, o, error);
}

}  // namespace

std::string CallName(const Options& o) {
  std::string host = o.host.find(':') != std::string::npos ? "[" + o.host + "]" : o.host;
  if (o.way == Options::Way::Telnet) return host + ":" + o.port;
  return "ssh://" + (o.user.empty() ? "" : o.user + "@") + host + (o.port == "22" ? "" : ":" + o.port);
}

bool ParseOptions(const std::vector<std::string>& args, Options& o, std::string* error) {
  std::string target;
  bool bindGiven = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        *error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--listen") {
      long port = 0;
      if (!value(v)) return false;
      if (!ParsePort(v, 0, port)) {
        *error = "--listen takes a port 0 to 65535, not " + v;
        return false;
      }
      o.listenPort = static_cast<int>(port);
    } else if (a == "--bind") {
      if (!value(v)) return false;
      if (v.empty()) {
        *error = "--bind needs an address";
        return false;
      }
      o.bindAddress = v;
      bindGiven = true;
    } else if (a == "--command-key") {
      if (!value(v)) return false;
      if (!ParseKey(v, o.commandKey)) {
        *error = "--command-key takes ^ and a letter (or one of @[\\]^_), not " + v;
        return false;
      }
    } else if (a == "--call") {
      if (!value(o.callScript)) return false;
      if (o.callScript.empty()) {
        *error = "--call needs a script";
        return false;
      }
    } else if (a == "--redial") {
      if (!value(v)) return false;
      if (!ParseRedial(v, o)) {
        *error = "--redial takes N[,SECONDS]: 1 to 99 more calls, 0 to 3600 seconds apart, not " + v;
        return false;
      }
    } else if (a == "--record") {
      if (!value(o.recordPath)) return false;
      if (o.recordPath.empty()) {
        *error = "--record needs a file";
        return false;
      }
    } else if (a == "--log") {
      if (!value(o.logPath)) return false;
      if (o.logPath.empty()) {
        *error = "--log needs a file";
        return false;
      }
    } else if (a == "--known-hosts") {
      if (!value(v)) return false;
      if (v.empty()) {
        *error = "--known-hosts needs a file";
        return false;
      }
      o.knownHosts = v;
    } else if (a == "--password-command") {
      if (!value(v)) return false;
      if (v.empty()) {
        *error = "--password-command needs a command";
        return false;
      }
      o.passwordCommand = v;
    } else if (a == "--password") {
      *error = "no password on the command line (others can read it there): use --password-command CMD, or "
               "be asked at the terminal";
      return false;
    } else if (!a.empty() && a[0] == '-') {
      *error = "unknown option " + a;
      return false;
    } else if (!target.empty()) {
      *error = "one BBS at a time: " + target + " and " + a;
      return false;
    } else {
      target = a;
    }
  }
  if (o.help || o.version) return true;
  if (!o.callScript.empty() && o.listenPort >= 0) {
    *error = "--call and --listen: the script or your own client, not both";
    return false;
  }
  if (o.redialTries > 0 && o.callScript.empty()) {
    *error = "--redial goes with --call";
    return false;
  }
  if (!o.recordPath.empty() && (!o.callScript.empty() || o.listenPort >= 0)) {
    *error = "--record goes with a call from this terminal, not with --call or --listen";
    return false;
  }
  if (!o.logPath.empty() && o.callScript.empty()) {
    *error = "--log goes with --call";
    return false;
  }
  if (bindGiven && o.listenPort < 0) {
    *error = "--bind goes with --listen";
    return false;
  }
  if (target.empty()) {
    *error = "which BBS? give HOST[:PORT] or ssh://USER@HOST[:PORT]";
    return false;
  }
  if (!SplitTarget(target, o, error)) return false;
  if (!o.knownHosts.empty() && o.way != Options::Way::Ssh) {
    *error = "--known-hosts goes with an ssh:// call";
    return false;
  }
  return true;
}

// Undoes ParseKey for display: 0x1D with bit 0x40 set is 0x5D, so the name is Ctrl-]. Other bytes
// are shown as themselves.
std::string KeyName(unsigned char key) {
  if (key < 0x20) return std::string("Ctrl-") + static_cast<char>(key | 0x40);
  return std::string(1, static_cast<char>(key));
}

// Compares the text alone and looks nothing up. The last prefix covers 127.x addresses written in
// their IPv4-mapped IPv6 form; a loopback address spelled another way counts as not loopback.
bool IsLoopback(const std::string& address) {
  return address == "localhost" || address == "::1" || address.rfind("127.", 0) == 0 ||
         address.rfind("::ffff:127.", 0) == 0;
}

}  // namespace zdproxy
