#include "screen.h"

#include <termios.h>

#include <cstdio>

#include <final/final.h>
#include <final/output/tty/ftermcap.h>
#include <final/output/tty/ftermios.h>

#include "helpapp.h"

namespace {
bool Suspended = false;
termios Running{};   // the terminal's modes while the planner's screen runs
}

// Reaches the terminal through the application, which owns FINAL CUT's virtual terminal.
class TScreenAccess : public finalcut::FWidget {
 public:
  static void Capability(finalcut::Termcap which) {
    const char* text = finalcut::FTermcap::strings[static_cast<std::size_t>(which)].string;
    if (text) finalcut::FTermcap::paddingPrint(text, 1);
  }
  static void Off() {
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
    finalcut::FTermios::restoreTTYsettings();
  }
  static void On(THelpApp* app) {
    auto output = finalcut::FVTerm::getFOutput();
    if (!output) return;
    finalcut::FTermios::setTTY(Running);
    Capability(finalcut::Termcap::t_enter_ca_mode);
    output->initTerminal(static_cast<TScreenAccess*>(static_cast<finalcut::FWidget*>(app))
                             ->getVirtualTerminal());
    output->initScreenSettings();
    app->redraw();
    static_cast<TScreenAccess*>(static_cast<finalcut::FWidget*>(app))->forceTerminalUpdate();
  }
};

void SuspendScreen() {
  if (Suspended || !THelpApp::Instance()) return;
  TScreenAccess::Off();
  Suspended = true;
}

void ResumeScreen() {
  if (!Suspended || !THelpApp::Instance()) return;
  TScreenAccess::On(THelpApp::Instance());
  Suspended = false;
}
