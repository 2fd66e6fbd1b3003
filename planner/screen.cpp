#include "screen.h"

#include <termios.h>

#include <cstdio>
#include <exception>

#include <final/final.h>
#include <final/output/tty/ftermcap.h>
#include <final/output/tty/ftermios.h>
#include <final/output/tty/ftermxterminal.h>

#include "breakexit.h"
#include "ctrlbreak.h"
#include "helpapp.h"
#include "terminalmodes.h"

namespace {

bool Suspended = false;
bool OnOwnScreen = false;  // suspended for the graphics: the planner's own screen still up
termios Running{};   // the terminal's modes while the planner's screen runs
// The terminal's own modes, as the library's first start found them. Each new start of its
// screen keeps the modes it finds for its end; the planner makes them these again.
termios Own{};
bool OwnKnown = false;

void Capability(finalcut::Termcap which) {
  const char* text = finalcut::FTermcap::strings[static_cast<std::size_t>(which)].string;
  if (text) finalcut::FTermcap::paddingPrint(text, 1);
}

}  // namespace

void THelpApp::ReleaseTerminal(bool leaveScreen) {
  auto output = finalcut::FVTerm::getFOutput();
  if (output) {
    output->flush();
    output->finishTerminal();
  }
  // The library turns its terminal modes off only when it ends; the planner hands the
  // terminal back here as the player had it: the mouse (the library's state too, so that its
  // next start turns it on again), the keypad, Alt as the player set it, the own screen.
  finalcut::FMouseControl::getInstance().disable();
  Capability(finalcut::Termcap::t_keypad_local);
  AltSendsEscape(false);
  Capability(leaveScreen ? finalcut::Termcap::t_exit_ca_mode : finalcut::Termcap::t_clear_screen);
  Capability(finalcut::Termcap::t_cursor_normal);
  std::fflush(stdout);
  dosplat::ResetTerminalModes();
  Running = finalcut::FTermios::getTTY();
  if (OwnKnown) {
    finalcut::FTermios::setTTY(Own);
  } else {
    finalcut::FTermios::restoreTTYsettings();
    Own = finalcut::FTermios::getTTY();
    OwnKnown = true;
  }
  CatchBreak();  // the library gave the signals back to the system
}

void THelpApp::RetakeTerminal() {
  auto output = finalcut::FVTerm::getFOutput();
  if (!output) return;
  finalcut::FTermios::setTTY(Running);
  Capability(finalcut::Termcap::t_enter_ca_mode);
  output->initTerminal(getVirtualTerminal());
  output->initScreenSettings();
  // The start just made kept the planner's raw modes as the terminal's: its end, and the
  // next hand-over, give back the player's own.
  const termios running = finalcut::FTermios::getTTY();
  finalcut::FTermios::setTTY(Own);
  finalcut::FTermios::storeTTYsettings();
  finalcut::FTermios::setTTY(running);
  AltSendsEscape(true);
  redraw();
  forceTerminalUpdate();
  CatchBreak();
}

void AltSendsEscape(bool on) {
  // The library's own switch: the terminal's setting is saved first and restored after, once.
  finalcut::FTermXTerminal::getInstance().metaSendsESC(on);
}

void SuspendScreen(bool graphics) {
  if (!THelpApp::Instance()) return;
  if (Suspended) {
    // The end while the graphics have the terminal: the player's own screen comes back.
    if (OnOwnScreen && !graphics) {
      Capability(finalcut::Termcap::t_exit_ca_mode);
      std::fflush(stdout);
      OnOwnScreen = false;
    }
    return;
  }
  Suspended = true;
  OnOwnScreen = graphics;
  try {
    THelpApp::Instance()->ReleaseTerminal(!graphics);
  } catch (const std::exception&) {
    // The library finds no terminal to give back: it went away meanwhile.
  }
}

void ResumeScreen() {
  if (!Suspended || !THelpApp::Instance()) return;
  // A terminal that went away while the graphics had it ends the planner as its hang-up does.
  if (dosplat::ConsoleEnded()) dosplat::CheckBreak();
  try {
    THelpApp::Instance()->RetakeTerminal();
  } catch (const std::exception&) {
    if (!dosplat::ConsoleEnded()) throw;
    dosplat::CheckBreak();
  }
  Suspended = false;
  OnOwnScreen = false;
}
