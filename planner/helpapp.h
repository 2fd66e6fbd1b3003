// THelpApp: the planner's application. Loads the turn's files before the first screen, keeps
// REPORT.ZDH open, runs the menus and list windows, and saves the database when it ends
// (at Quit, where a failed save asks whether to end without it).
#pragma once

#include <string>
#include <vector>

#include <final/final.h>

#include "buildorders.h"
#include "fleetlisting.h"
#include "fleetorders.h"
#include "historylisting.h"
#include "orderscreens.h"
#include "plannerstate.h"
#include "planetlisting.h"
#include "starbaseorders.h"
#include "textlistings.h"

class THeapView;

// Loaded before the text screen starts, so a fatal error at start is a plain message.
struct TTurnFiles {
  TTurnFiles();
};

// Without a terminal the planner says so and ends with NoTerminalStatus, the files untouched.
constexpr int NoTerminalStatus = 1;
struct TTerminalCheck {
  TTerminalCheck();
};

struct TEvent {
  enum { evNothing = 0, evCommand = 0x100 };
  int what = evNothing;
  int command = 0;
};

class THelpApp : private TTurnFiles,
                 private TTerminalCheck,
                 public finalcut::FApplication,
                 public TOrderScreens {
 public:
  THelpApp(const int& argc, char* argv[]);
  ~THelpApp() override;

  static THelpApp* Instance() { return instance_; }
  // The desktop: the main widget, parent of the menu bar, status line and every window.
  finalcut::FWidget* Desktop() const { return desktop_; }

  void handleEvent(TEvent& event);
  void getEvent(TEvent& event);
  void idle();

  virtual void AboutBox();
  virtual void ChangeCFG();
  virtual void Shell();
  virtual void Save();
  virtual void ListPlanets();
  virtual void BuildOrders();
  virtual void ChangeRate();
  virtual void FleetOrders();
  virtual void ListFleets();
  virtual void StarbaseOrders();
  virtual void ListStarbases();
  virtual void ListStatusLines();
  virtual void ListEmpireLines();
  virtual void ListReptLines();
  virtual void ListHistory();
  virtual void HistoryChart();
  virtual void PreviewOrders();
  virtual void LastReceipt();
  void MissionText() override;
  void GalaxyMap(int View, int Asset) override;
  void Message(const char* Heading, const char* Text) override;
  // A box of two lines with an OK button.
  void Notice(const char* Heading, const char* Line1, const char* Line2);
  // A box of two lines that asks: true for Yes; No is the default, Esc answers No.
  bool AskYesNo(const char* Heading, const char* Line1, const char* Line2);
  // The save at Quit: true when the run may end (saved, or the player ends without saving
  // after a failed save); false sends the player back to planning.
  bool SaveAtQuit();
  virtual int ListPlanetsDialog(PLANETSDATA* data);
  int BuildOrdersDialog(BUILDORDERSDIALOGDATA* data) override;
  virtual int EmpireLinesDialog(EMPIRELINESDATA* data);
  virtual int HistoryDialog(HISTORYDATA* data);
  virtual int ListFleetsDialog(FLEETSDATA* data);
  int FleetOrdersDialog(FLEETORDERSDIALOGDATA* data) override;
  virtual int BuildOrdersBody(int Planet);
  virtual int FleetOrdersBody(int Fleet, int& Index);

  // The editors' screens (TOrderScreens).
  int BuildOrdersScreen(int Planet) override;
  int FleetOrdersScreen(int Fleet) override;
  void CloseMissionText() override;
  int StarbaseOrdersScreen(STARBASEDATA* data) override;
  int ChangeRateScreen(char* buffer, std::size_t size) override;

  // Alt and a menu's letter with the eighth bit set (see altkeys.h): opens that menu and takes
  // the key; false for any other key.
  bool OpenEightBitAltMenu(finalcut::FKeyEvent* ev);

  // F1: the help window for a help context; a second request while it shows is ignored.
  void ShowHelp(int context);
  // The help context of what the player is working with.
  int getHelpCtx() const;

  // The terminal handed back for a shell or a fatal message, and taken again (screen.cpp).
  // With `leaveScreen` false the planner's own screen stays up, cleared, for what the graphics
  // write to the terminal; the player's own screen is left as zdhelp found it.
  void ReleaseTerminal(bool leaveScreen = true);
  void RetakeTerminal();

 protected:
  void processExternalUserEvent() override;
  // The text screen's start, after which the planner takes the signals back at once.
  void initTerminal() override;
  // Ctrl-C, a key in the text screen, with no dialog open: asks whether to Quit.
  void onKeyPress(finalcut::FKeyEvent* ev) override;

 private:
  void initMenuBar();
  void initStatusLine();

  static THelpApp* instance_;
  std::string programPath_;
  bool helpShowing_ = false;
  bool endSettled_ = false;   // the save at Quit is done, or the player gave it up
  finalcut::FMenuBar* menuBar_ = nullptr;
  finalcut::FStatusBar* statusBar_ = nullptr;
  THeapView* heap_ = nullptr;
  std::vector<finalcut::FMenu*> menus_;
  finalcut::FWidget* desktop_ = nullptr;
};

