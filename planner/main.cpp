// zdhelp: the offline planner. --help and --version are answered before the turn's files are
// read or the text screen is made, so they neither touch the terminal nor wait for a key.
#include <cstdio>
#include <cstring>
#include <string>

#include "gamedirectory.h"
#include "helpapp.h"
#include "startoptions.h"

namespace {

constexpr int UsageStatus = 2;

const char* const Usage = R"(Usage: zdhelp [OPTION]...
Plan a turn of Zephran Dominion offline, between the input and the output phase
of zdhinout: read the turn's reports, list your planets, fleets, starbases and
the other empires, enter orders and a new tax rate, and save them for the
output phase. Run it in the directory where the input phase left its files.

  -h, --help     display this help and exit
      --version  output version information and exit

Files, in the current directory: CONFIG.ZDH, DATABASE.ZDH (written on Save and
at the end of every run), REPORT.ZDH; LOCK.ZDH names the program that has them,
and zdhelp ends at once while zdhinout has them. The help file ZDHELP.HLP is
looked for in the current directory, beside the program, then in share/zdhelper
of the installation the program belongs to.

Environment:
  COMSPEC         the command interpreter that "Shell to DOS" starts
  SHELL           the interpreter when COMSPEC is not set (then /bin/sh)
  DISPLAY, WAYLAND_DISPLAY
                  the X11 or Wayland display the galaxy map's window opens
                  on; without one the map is drawn in the terminal where it
                  shows sixel pictures or answers kitty's graphics query,
                  else the map says it cannot start
  ZDH_GRAPHICS    the galaxy map's screen: herc for a 720x348 monochrome
                  adapter, headless to draw without a window, window, sixel
                  or kitty for only the window, only the terminal's sixel
                  pictures or only kitty's graphics protocol (default: a
                  640x480 colour window, at the largest whole multiple that
                  fits the display, where there is one, else sixel pictures
                  in the terminal, else kitty's protocol where the terminal
                  answers its query)
  ZDH_SCREENSHOT  PATH: the last frame of a map run is written there, as PNG
                  or PPM
  ZDH_SPEAKER     sdl, wav:PATH or off: where the map's click tones go
                  (default: the sound card, silent when there is none)

Exit status:
  0  normal end (the database is written)
  1  standard input or output is not a terminal: "zdhelp needs a terminal."
     (nothing is written)
  2  an unknown option or an argument (zdhelp takes none)
  3  a fatal error, after "Press any key to exit."; or a signal whose save
     of the database failed (no key wait)
  4  the terminal went away (closed, hung up: with or without the hang-up
     signal), or stopped by a termination or interrupt signal (SIGTERM,
     SIGINT: Ctrl-C while the map is open); the database is written with the
     orders confirmed so far

Ctrl-C in the text screen is a key: with no dialog open it asks whether to
quit (Yes is Control, Quit); in a dialog it does nothing.

Text screen options (FINAL CUT):
  --encoding=MODE             character encoding: utf8, vt100, pc or ascii
  --log-file=FILE             write the library's log to FILE
  --no-mouse                  no mouse in the terminal
  --no-optimized-cursor       no cursor movement optimisation
  --no-terminal-detection     no detection of the terminal type
  --no-terminal-data-request  do not ask the terminal for its font and title
  --no-color-change           do not redefine the colour palette
  --no-sgr-optimizer          do not optimise colour and attribute sequences
  --vgafont                   the standard VGA 8x16 font (Linux console)
  --newfont                   the graphical font (Linux console)
  --dark-theme                the library's dark theme
)";

// The text screen library's own options; one with a value takes it as --name=VALUE or as the
// next argument.
struct LibraryOption {
  const char* name;
  bool value;
};
const LibraryOption LibraryOptions[] = {
    {"--encoding", true},
    {"--log-file", true},
    {"--no-mouse", false},
    {"--no-optimized-cursor", false},
    {"--no-terminal-detection", false},
    {"--no-terminal-data-request", false},
    {"--no-color-change", false},
    {"--no-sgr-optimizer", false},
    {"--vgafont", false},
    {"--newfont", false},
    {"--dark-theme", false},
};

// What is wrong with the command line, in words; empty when zdhelp or the library knows every
// argument. zdhelp takes no operands.
std::string WrongArgument(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--help" || arg == "-h" || arg == "--version") continue;
    if (arg == "--") {
      if (i + 1 < argc) return "unexpected argument '" + std::string(argv[i + 1]) + "'";
      break;
    }
    if (arg.size() < 2 || arg[0] != '-') return "unexpected argument '" + arg + "'";
    const std::string name = arg.substr(0, arg.find('='));
    const LibraryOption* known = nullptr;
    for (const LibraryOption& option : LibraryOptions)
      if (name == option.name) known = &option;
    if (!known) return "unrecognized option '" + arg + "'";
    const bool joined = name.size() < arg.size();
    if (joined && !known->value) return "option '" + name + "' takes no value";
    if (known->value && !joined && ++i >= argc) return "option '" + name + "' needs a value";
  }
  return {};
}

enum class Answer { None, Help, Version };

// The first --help, -h or --version decides, wherever it stands, as the text-UI library
// reads its own options from every argument.
Answer InfoOption(int argc, char* argv[]) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--") == 0) break;
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0)
      return Answer::Help;
    if (std::strcmp(argv[i], "--version") == 0) return Answer::Version;
  }
  return Answer::None;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (const std::string wrong = WrongArgument(argc, argv); !wrong.empty()) {
    std::fprintf(stderr,
                 "zdhelp: %s\nUsage: zdhelp [OPTION]...\nTry 'zdhelp --help' for more "
                 "information.\n",
                 wrong.c_str());
    return UsageStatus;
  }
  switch (InfoOption(argc, argv)) {
    case Answer::Help:
      std::fputs(Usage, stdout);
      return 0;
    case Answer::Version:
      std::fputs("zdhelp (Zephran Dominion Helper) " ZDH_VERSION "\n", stdout);
      return 0;
    case Answer::None:
      break;
  }
  // Nothing is read or shown while another program works on the turn's files.
  char refused[160];
  if (!HoldGameDirectory("zdhelp", refused, sizeof refused)) ErrorExit(refused);
  // The fleet and starbase tables are the common store's, zero at start; the application
  // saves the database when it is destroyed, before they go.
  int result;
  UseQuickTerminalStart();
  {
    THelpApp app(argc, argv);
    app.Desktop()->show();
    result = app.exec();
  }
  return result;
}
