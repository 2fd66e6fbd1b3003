#include "helpapp.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "altkeys.h"
#include "breakexit.h"
#include "commands.h"
#include "conio.h"
#include "ctrlbreak.h"
#include "galaxymap.h"
#include "historyrun.h"
#include "heapview.h"
#include "screen.h"
#include "sorttables.h"
#include "statusline.h"
#include "theme.h"
#include "taxrate.h"
#include "tvadapt.h"
#include "zdgraph.h"

THelpApp* THelpApp::instance_ = nullptr;

namespace {

// Menu entries remember their help context for F1 while a menu is open.
std::map<const finalcut::FWidget*, int> MenuHelp;

// A drop-down menu that answers F1 with the help of its selected entry.
class THelpMenu : public finalcut::FMenu {
 public:
  THelpMenu(const char* text, finalcut::FWidget* parent)
      : finalcut::FMenu(HotkeyText(text), parent) {}

 protected:
  void onKeyPress(finalcut::FKeyEvent* ev) override {
    // The menu has the keys while it is open, and after it closed until the focus moves.
    if (THelpApp* app = THelpApp::Instance(); app && app->OpenEightBitAltMenu(ev)) return;
    if (ev->key() == finalcut::FKey::F1) {
      ev->accept();
      int context = hcNocontext;
      if (const finalcut::FMenuItem* item = getSelectedItem()) {
        auto it = MenuHelp.find(item);
        if (it != MenuHelp.end()) context = it->second;
      }
      // The menu closes first, as Esc would close it; then the help shows.
      finalcut::FKeyEvent escape(finalcut::Event::KeyPress, finalcut::FKey::Escape);
      finalcut::FMenu::onKeyPress(&escape);
      if (auto* bar = getMenuBar()) {
        finalcut::FKeyEvent again(finalcut::Event::KeyPress, finalcut::FKey::Escape);
        bar->onKeyPress(&again);
      }
      if (THelpApp* app = THelpApp::Instance()) app->ShowHelp(context);
      return;
    }
    // Closed and still focused (its entry ran on the whole screen, as the map does): the key
    // is the desktop's, so that F10 and the accelerators work.
    if (!isShown()) {
      ev->ignore();
      return;
    }
    finalcut::FMenu::onKeyPress(ev);
  }
};

// The desktop fills the terminal, whatever its size.
class TDesktop : public finalcut::FWidget {
 public:
  explicit TDesktop(finalcut::FWidget* root) : finalcut::FWidget(root) { Fill(); }

 protected:
  void adjustSize() override {
    Fill();
    finalcut::FWidget::adjustSize();
  }

 private:
  void Fill() {
    auto* root = getParentWidget();
    setGeometry(finalcut::FPoint{1, 1},
                finalcut::FSize{root ? root->getWidth() : 80, root ? root->getHeight() : 25},
                false);
  }
};

struct Entry {
  const char* text;   // nullptr: a separator line
  int command;
  int helpCtx;
};

}  // namespace

TTurnFiles::TTurnFiles() {
  LoadCFGData();
  LoadBase();
  OrigNumFleets = NumFleets;
  if (!OpenReptFile()) ErrorExit("Unable to open REPORT.ZDH file for input.");
}

TTerminalCheck::TTerminalCheck() {
  if (dosplat::ConsoleIsTerminal()) return;
  CloseReptFile();
  std::fputs("zdhelp needs a terminal.\n", stderr);
  std::exit(NoTerminalStatus);
}

THelpApp::THelpApp(const int& argc, char* argv[])
    : TTurnFiles(), TTerminalCheck(), finalcut::FApplication(argc, argv) {
  instance_ = this;
  if (argc > 0 && argv[0]) programPath_ = argv[0];
  UsePlannerTheme();
  desktop_ = new TDesktop(this);
  finalcut::FWidget::setMainWidget(desktop_);
  SetDeskTop(desktop_);
  SetHelpHandler([](int context) {
    if (instance_) instance_->ShowHelp(context);
  });
  initStatusLine();
  initMenuBar();
  heap_ = new THeapView(menuBar_);
  FillSortTables();
  CatchBreak();
}

THelpApp::~THelpApp() {
  AltSendsEscape(false);
  CloseReptFile();
  // A run that ends other than by Quit saves here, and a failure is fatal as before.
  if (!endSettled_) SaveBase();
  // A drop-down menu's entry in the bar is part of the menu: the menus go before the bar.
  for (auto it = menus_.rbegin(); it != menus_.rend(); ++it) delete *it;
  menus_.clear();
  SetHelpHandler(nullptr);
  SetDeskTop(nullptr);
  instance_ = nullptr;
}

void THelpApp::initMenuBar() {
  menuBar_ = new finalcut::FMenuBar(desktop_);
  struct Submenu {
    const char* title;
    int helpCtx;
    std::initializer_list<Entry> entries;
  };
  const Submenu menus[] = {
      {"~C~ontrol ", hcControl,
       {{"~A~bout", AboutCmd, hcAbout}, {nullptr, 0, 0},
        {"~C~OM Port", ChangeCFGCmd, hcConfiguration}, {nullptr, 0, 0},
        {"S~h~ell to DOS", ShellCmd, hcShell}, {nullptr, 0, 0},
        {"~P~review Orders", PreviewOrdersCmd, hcPreviewOrders}, {nullptr, 0, 0},
        {"~S~ave", SaveCmd, hcSave}, {nullptr, 0, 0},
        {"~Q~uit", cmQuit, hcQuit}}},
      {"~G~eneral ", hcGeneral,
       {{"~R~eports", ListReptLinesCmd, hcReports}, {nullptr, 0, 0},
        {"~E~mpire Status", ListStatusLinesCmd, hcStatus}, {nullptr, 0, 0},
        {"~O~ther Empires", ListEmpireLinesCmd, hcEmpires}, {nullptr, 0, 0},
        {"~H~istory", ListHistoryCmd, hcHistory}, {nullptr, 0, 0},
        {"~L~ast Receipt", LastReceiptCmd, hcLastReceipt}}},
      {"~P~lanet ", hcPlanet,
       {{"~L~ist Planets", ListPlanetsCmd, hcListPlanets}, {nullptr, 0, 0},
        {"~B~uild Orders", BuildOrdersCmd, hcBuildOrders}, {nullptr, 0, 0},
        {"~C~hange Tax Rate", ChangeRateCmd, hcChangeRate}}},
      {"~F~leet ", hcFleet,
       {{"~L~ist Fleets", ListFleetsCmd, hcListFleets}, {nullptr, 0, 0},
        {"~F~leet Orders", FleetOrdersCmd, hcFleetOrders}}},
      {"~S~tarbase ", hcStarbase,
       {{"~L~ist Starbases", ListStarbasesCmd, hcListStarbases}, {nullptr, 0, 0},
        {"~M~ove/Halt Starbase", StarbaseOrdersCmd, hcMoveStarbase}}},
      {"~V~iew Map", hcViewMap,
       {{"~V~GA Mode", VGAModeCmd, hcVGAMode}, {nullptr, 0, 0},
        {"~E~GA Mode", EGAModeCmd, hcEGAMode}, {nullptr, 0, 0},
        {"~H~istory Chart", HistoryChartCmd, hcHistoryChart}}},
  };
  for (const Submenu& m : menus) {
    auto* menu = new THelpMenu(m.title, menuBar_);
    menus_.push_back(menu);
    MenuHelp[menu->getItem()] = m.helpCtx;
    for (const Entry& e : m.entries) {
      auto* item = new finalcut::FMenuItem(menu);
      if (!e.text) {
        item->setSeparator();
        continue;
      }
      item->setText(HotkeyText(e.text));
      MenuHelp[item] = e.helpCtx;
      const int command = e.command;
      item->addCallback("clicked", [this, command] {
        TEvent event;
        event.what = TEvent::evCommand;
        event.command = command;
        handleEvent(event);
      });
    }
  }
}

void THelpApp::initStatusLine() {
  statusBar_ = new TStatusLine(desktop_);
  auto* help = new finalcut::FStatusKey(finalcut::FKey::F1, "Help", statusBar_);
  auto* menu = new finalcut::FStatusKey(finalcut::FKey::F10, "Menu", statusBar_);
  auto* close = new finalcut::FStatusKey(finalcut::FKey::Escape, "Close", statusBar_);
  help->addCallback("activate", [this] {
    TEvent event{TEvent::evCommand, cmHelp};
    getEvent(event);
  });
  menu->addCallback("activate", [this] {
    TEvent event{TEvent::evCommand, cmMenu};
    handleEvent(event);
  });
  close->addCallback("activate", [this] {
    TEvent event{TEvent::evCommand, cmClose};
    handleEvent(event);
  });
}

void THelpApp::handleEvent(TEvent& event) {
  if (event.what == TEvent::evCommand) {
    switch (event.command) {
      case AboutCmd: AboutBox(); break;
      case ChangeCFGCmd: ChangeCFG(); break;
      case ListPlanetsCmd: ListPlanets(); break;
      case ListFleetsCmd: ListFleets(); break;
      case ListStarbasesCmd: ListStarbases(); break;
      case ListStatusLinesCmd: ListStatusLines(); break;
      case ListEmpireLinesCmd: ListEmpireLines(); break;
      case ListReptLinesCmd: ListReptLines(); break;
      case ListHistoryCmd: ListHistory(); break;
      case HistoryChartCmd: HistoryChart(); break;
      case BuildOrdersCmd: BuildOrders(); break;
      case FleetOrdersCmd: FleetOrders(); break;
      case StarbaseOrdersCmd: StarbaseOrders(); break;
      case SaveCmd: Save(); break;
      case PreviewOrdersCmd: PreviewOrders(); break;
      case LastReceiptCmd: LastReceipt(); break;
      case ShellCmd: Shell(); break;
      case ChangeRateCmd: ChangeRate(); break;
      case VGAModeCmd:
        EGAModeOn = 0;
        GalaxyMap(1, 0);
        break;
      case EGAModeCmd:
        EGAModeOn = 1;
        GalaxyMap(1, 0);
        break;
      // The library's own commands.
      case cmQuit:
        if (SaveAtQuit()) quit();
        break;
      case cmClose: CloseActiveWindow(); break;
      case cmMenu:
        if (menuBar_) {
          finalcut::FAccelEvent accel(finalcut::Event::Accelerator, getFocusWidget());
          menuBar_->onAccel(&accel);
        }
        break;
      default: break;
    }
  }
  event.what = TEvent::evNothing;
}

void THelpApp::getEvent(TEvent& event) {
  if (event.what == TEvent::evCommand && event.command == cmHelp && !helpShowing_) {
    ShowHelp(getHelpCtx());
    event.what = TEvent::evNothing;
  }
}

int THelpApp::getHelpCtx() const {
  if (auto* window = dynamic_cast<THelpCtx*>(finalcut::FWidget::getActiveWindow()))
    return window->helpCtx;
  return hcNocontext;
}

void THelpApp::idle() {
  if (heap_) heap_->update();
}

// The text screen library takes the signals when its terminal starts; a signal from then on
// would end the planner without its save.
void THelpApp::initTerminal() {
  finalcut::FApplication::initTerminal();
  CatchBreak();
  AltSendsEscape(true);
}

bool THelpApp::OpenEightBitAltMenu(finalcut::FKeyEvent* ev) {
  const char letter = EightBitAltLetter(static_cast<std::uint32_t>(ev->key()));
  if (!letter) return false;
  for (finalcut::FMenu* menu : menus_) {
    finalcut::FMenuItem* title = menu->getItem();
    if (!title || std::tolower(static_cast<int>(title->getHotkey())) != letter) continue;
    ev->accept();
    finalcut::FAccelEvent accel(finalcut::Event::Accelerator, getFocusWidget());
    title->onAccel(&accel);
    return true;
  }
  return false;
}

void THelpApp::onKeyPress(finalcut::FKeyEvent* ev) {
  // Alt and a menu's letter from a terminal that sets the eighth bit: the menu opens as for
  // the ESC-prefixed form (a focused text field has taken the character before).
  if (OpenEightBitAltMenu(ev)) return;
  if (ev->key() != finalcut::FKey::Ctrl_c) {
    finalcut::FApplication::onKeyPress(ev);
    return;
  }
  ev->accept();
  // A dialog's fields are not orders until its OK: it is left first, with Esc.
  auto* window = dynamic_cast<finalcut::FDialog*>(finalcut::FWidget::getActiveWindow());
  if (window && window->isModal()) return;
  if (AskYesNo("Quit", "Quit the planner?", "The orders are saved as Quit saves them.")) {
    TEvent quit{TEvent::evCommand, cmQuit};
    handleEvent(quit);
  }
}

// Every turn of the event loops, the desktop's and each dialog's, looks for Ctrl-Break.
void THelpApp::processExternalUserEvent() {
  static bool caught = false;
  if (!caught) CatchBreak();
  caught = true;
  dosplat::CheckBreak();
  idle();
}

// The menu entries of the editors run the editors' logic on this application's screens.
void THelpApp::BuildOrders() { ::BuildOrders(*this); }
void THelpApp::ChangeRate() { ::ChangeRate(*this); }
void THelpApp::FleetOrders() { ::FleetOrders(*this); }
void THelpApp::StarbaseOrders() { ::StarbaseOrders(*this); }
int THelpApp::BuildOrdersBody(int Planet) { return ::BuildOrdersBody(*this, Planet); }
int THelpApp::FleetOrdersBody(int Fleet, int& Index) {
  return ::FleetOrdersBody(*this, Fleet, Index);
}

// The map takes the whole screen while it runs; the text screen comes back redrawn. When the
// map cannot be shown, the player is told and goes on planning with nothing picked.
namespace {

// The graphics take the whole screen and give it back redrawn; the terminal's keys work them
// as the window's do.
template <typename Run>
void OnTheGraphicsScreen(Run run) {
  SuspendScreen(true);
  dosplat::TakeConsole();
  run();
  dosplat::RestoreConsole();
  ResumeScreen();
}

}  // namespace

void THelpApp::GalaxyMap(int View, int Asset) {
  GalaxyMapHandOff(*this, View, Asset, [this](int view, int asset) {
    OnTheGraphicsScreen([&] { ZDGraph(view, asset); });
    if (MapProblem) Message("View Map", MapProblem);
  });
}

void THelpApp::HistoryChart() {
  GameIdentity game{MyOwnerId, MaxXCord};
  const TurnHistory history = ReadHistory(&game);
  const char* problem = nullptr;
  OnTheGraphicsScreen([&] { problem = HistoryChartRun(history); });
  if (problem) Message("History Chart", problem);
}
