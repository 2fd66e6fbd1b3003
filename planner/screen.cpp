#include "screen.h"

#include <termios.h>

#include <cstdio>

#include <final/final.h>
#include <final/output/tty/ftermcap.h>
#include <final/output/tty/ftermios.h>

#include "breakexit.h"
#include "helpapp.h"

namespace {

bool Suspended = false;
termios Running{};   // the terminal's modes while the planner's screen runs
// The terminal's own modes, as the first hand-over found them: the library takes the modes of
// each new start of its screen for the terminal's, which after the first are its own.
termios Own{};
bool OwnKnown = false;

void Capability(finalcut::Termcap which) {
  const char* text = finalcut::FTermcap::strings[static_cast<std::size_t>(which)].string;
  if (text) finalcut::FTermcap::paddingPrint(text, 1);
}

}  // namespace

void THelpApp::ReleaseTerminal() {
  auto output = finalcut::FVTerm::getFOutput();
  if (output) {
    output->flush();
    output->finishTerminal();
  }
  // The library leaves its alternate screen only when it ends; the planner hands the
  // terminal's own screen back here.
  Capability(finalcut::Termcap::t_exit_ca_mode);
  Capability(finalcut::Termcap::t_cursor_normal);
  std::fflush(stdout);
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
  redraw();
  forceTerminalUpdate();
  CatchBreak();
}

void SuspendScreen() {
  if (Suspended || !THelpApp::Instance()) return;
  THelpApp::Instance()->ReleaseTerminal();
  Suspended = true;
}

void ResumeScreen() {
  if (!Suspended || !THelpApp::Instance()) return;
  THelpApp::Instance()->RetakeTerminal();
  Suspended = false;
}
