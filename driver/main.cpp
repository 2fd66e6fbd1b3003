// zdhinout's entry: --help and --version are answered here, before the configuration is read
// or the terminal touched; every other argument goes to the driver.
#include <cstdio>
#include <cstring>

#include "entry.h"
#include "phasestatus.h"
#include "usageerror.h"
#include "zdhinout.h"

namespace {

// A raw string: line breaks and quotes stand as they are printed, but a closing parenthesis
// directly followed by a double quote would end the text early. It goes out through fputs, not as
// a format, so a percent sign would need no doubling. The exit statuses are plain words here. The
// static_assert below ties only 2 and 10 to their constants; 0, 1, 3 and 4 have to be kept in step
// by hand when the code that returns them changes.
const char* const Usage = R"(Usage: zdhinout [input | build | output]
  or:  zdhinout history [--png FILE]
  or:  zdhinout preview [--json]
  or:  zdhinout receipt
  or:  zdhinout --help | --version
Play one phase of a Zephran Dominion turn over the line to the BBS. Start it
from a shell of your terminal program while the game is open; zdhin starts the
input phase, zdhout the output phase.

  input      walk the game's menus, record the screens into INPUT.ZDH, build
             DATABASE.ZDH and REPORT.ZDH from them, and leave the game
  build      build DATABASE.ZDH and REPORT.ZDH again from INPUT.ZDH, without
             the line
  output     type the orders planned in DATABASE.ZDH into the game, then read
             the game's fleet and starbase lists (and, after a tax order, its
             status report) back into RECEIPT.ZDH and say every order of the
             game year not taken ("Not taken: ...", with the game's words);
             GIVEN.ZDH keeps the year's orders across reruns; ESC skips the
             reading
             (without an argument: a menu of the phases and the baud rate)
  history    the kept turns, one row per year and owner, as CSV on standard
             output; with --png FILE, their chart as a PNG picture
  preview    show the orders the output phase would type, in its order, each in
             words and as the keystrokes the game receives, then their count and
             the least time the typing takes; opens no line and writes no file
             (zdhout --preview is the same); --json prints one JSON document
  receipt    print the last output phase's receipt from RECEIPT.ZDH; exit
             status 2 when it names an order not taken, 0 when none, 3 when
             there is no receipt
  --help     display this help and exit
  --version  output version information and exit
The phase may be written in capitals; arguments after a phase are ignored. The
phases run without a terminal too: keys are then read from standard input, and
its end answers every question as ESC would.

Files, in the current directory: CONFIG.ZDH (COM port, baud rate, game years),
INPUT.ZDH, DATABASE.ZDH, REPORT.ZDH, RECEIPT.ZDH, GIVEN.ZDH; history/YEAR/, the turn of
every game year, compressed, kept by each successful build (with the output
phase's receipt). LOCK.ZDH names the program that has them, and a second
program started meanwhile ends without touching them.

Environment:
  ZDH_COM1, ZDH_COM2, ZDH_COM3, ZDH_COM4
               what COM1 to COM4 are: a serial device, USB adapter or pty path,
               tcp:HOST:PORT or unix:PATH (default /dev/ttyS0 to /dev/ttyS3)
  ZDH_UART     the UART found on the port: 8250, 16450, 16550 or 16550a
               (default 16550a)
  ZDH_SPEAKER  where the bugle call goes: sdl (the sound card, silent without
               one; the default), wav:PATH (a WAV file) or off; where nothing
               can be heard (off, no sound card) the call is not waited for
  ZDH_ANNOUNCEMENT
               off: the input phase does not send, in your name, its message
               about the Helper to every other empire in the game years that
               end in 5 (unset or on, the default: it is sent)
  ZDH_UNATTENDED
               set by zdhproxy's call script: nobody is at the keyboard, and a
               wait that does not see its text within that many seconds (also
               while the game sends other text), or a line whose carrier drops,
               ends the phase (status 1); no player's own commands, no bugle

Exit status:
  0  the phase ended normally (a turn that could not be kept is a warning)
  1  the serial port could not be opened, the input phase was left with ESC,
     an unattended wait did not see its text within its timeout or lost the
     carrier, or a phase was stopped
     by a hang-up, termination or interrupt signal (the capture or the
     database closed whole, as after ESC)
  2  the output phase ended normally, and the game's lists read back do not
     show an order it gave (the receipt names each one)
  3  a fatal error, after "Press any key to exit." (a preview whose standard
     input is not a terminal does not wait for the key)
  4  an unknown option, or an unknown argument after history, preview or
     receipt
  10 the orders are for another year: run the input phase first (the output
     phase found the game in another year than DATABASE.ZDH was planned for,
     and was told No, or nobody was there to answer; nothing was typed)
)";

// The numbers the help gives the phase's statuses.
static_assert(NotTakenStatus == 2 && OtherYearStatus == 10);

}  // namespace

// Only argv[1] decides what happens here, so "zdhinout preview --help" is a preview call and goes
// to the driver whole. Each test checks argc first, because without an argument argv[1] is a null
// pointer that strcmp must not be given; such a call falls through all three tests to DriverMain.
int main(int argc, char** argv) {
  // The whole word must match, case included: "--HELP" or "-h" fails here and at the version test,
  // and then ends as an unrecognized option.
  if (argc >= 2 && std::strcmp(argv[1], "--help") == 0) {
    std::fputs(Usage, stdout);
    return 0;
  }
  // Like the help test, this has to stand before the general test for a leading dash, which would
  // otherwise refuse "--version" as unknown.
  if (argc >= 2 && std::strcmp(argv[1], "--version") == 0) {
    // ZDH_VERSION must be defined as a quoted string literal: the compiler joins it with its two
    // neighbours into one text, and a bare number would not compile.
    std::fputs("zdhinout (Zephran Dominion Helper) " ZDH_VERSION "\n", stdout);
    return 0;
  }
  // An option the driver does not know; a word that is no phase is the driver's own fault.
  if (argc >= 2 && argv[1][0] == '-' && argv[1][1] != '\0')
    return UsageError("zdhinout", "unrecognized option", argv[1],
                      "zdhinout [input | build | output | history | preview | receipt]");
  // A lone "-" also gets this far, since its second character is the terminating zero, while "-x"
  // was turned away above. The driver receives argc and argv unchanged, so it finds the phase in
  // argv[1] and anything belonging to it, such as "--json", from argv[2] on.
  int status = DriverMain(argc, argv);
  // Reached only when DriverMain returns. A fatal error does not come back here: ErrorExit flushes
  // stdout itself and leaves through std::exit with status 3.
  std::fflush(stdout);
  return status;
}
