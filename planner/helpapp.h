// THelpApp: the planner's application. Loads the turn's files before the first screen, keeps
// REPORT.ZDH open, runs the menus and list windows, and saves the database when it ends.
#pragma once

#include <string>
#include <vector>

#include <final/final.h>

#include "fleetlisting.h"
#include "plannerstate.h"
#include "planetlisting.h"
#include "textlistings.h"

class THeapView;

// Loaded before the text screen starts, so a fatal error at start is a plain message.
struct TTurnFiles {
  TTurnFiles();
};

struct TEvent {
  enum { evNothing = 0, evCommand = 0x100 };
  int what = evNothing;
  int command = 0;
};

class THelpApp : private TTurnFiles, public finalcut::FApplication {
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
  virtual void MissionText();
  virtual void GalaxyMap(int View, int Asset);
  virtual void Message(const char* Heading, const char* Text);
  virtual int ListPlanetsDialog(PLANETSDATA* data);
  virtual int EmpireLinesDialog(EMPIRELINESDATA* data);
  virtual int ListFleetsDialog(FLEETSDATA* data);

  // F1: the help window for a help context; a second request while it shows is ignored.
  void ShowHelp(int context);
  // The help context of what the player is working with.
  int getHelpCtx() const;

  // The terminal handed back for a shell or a fatal message, and taken again (screen.cpp).
  void ReleaseTerminal();
  void RetakeTerminal();

 protected:
  void processExternalUserEvent() override;

 private:
  void initMenuBar();
  void initStatusLine();
  void NotYet(const char* feature);

  static THelpApp* instance_;
  std::string programPath_;
  bool helpShowing_ = false;
  finalcut::FMenuBar* menuBar_ = nullptr;
  finalcut::FStatusBar* statusBar_ = nullptr;
  THeapView* heap_ = nullptr;
  std::vector<finalcut::FMenu*> menus_;
  finalcut::FWidget* desktop_ = nullptr;
};

