// One session of the game over a byte stream: the menus and dialogues a player walks.
#pragma once
#include <functional>
#include <string>

#include "keyboard.h"
#include "listings.h"
#include "state.h"
#include "switches.h"

namespace zdsim {

// The byte stream to the player.
class Port {
 public:
  virtual ~Port() = default;
  virtual int Get() = 0;                              // next byte, -1 when the line has closed
  virtual void Put(const char* data, size_t n) = 0;   // write everything (or drop it when closed)
};

class Session {
 public:
  // statePath empty: the state is kept in memory only.
  Session(State& state, std::string statePath, Switches sw, Port& port);
  enum class End { Left, LineClosed, Dropped };
  End Run();

 private:
  // Output.
  void Say(const std::string& t);
  void Line(const std::string& t = "");
  void Lines_(const Lines& ls);
  void Flush();
  void Echo(const std::string& t);
  int GetByte();
  // Input.
  std::string Ask(const std::string& question);
  std::string MenuPrompt(const char* name);
  bool YesNo(const std::string& question, bool byDefault);
  void PressReturn(const char* text = "Press Return");
  int AskInt(const std::string& question, int byDefault);
  // "More?" answer: returns 0 go on, 1 go on without stopping, 2 stop.
  int AskMore();
  bool NonstopQuestion();
  void Taken(const std::string& what);

  // Screens, in the order a turn walks them.
  void Introduction();
  void Notices();
  void NameWorld();
  bool MainMenu();  // true when the player leaves
  void ShowMainMenu();
  void PlanetDatabase();
  void PlanetMenu();
  void TaxRate();
  void PlanetDetails();
  void BuildMenu();
  void GeneralMenu();
  void StatusScreen();
  void EmpireScreen();
  void MessageEditor();
  void FleetMenu();
  void FleetList();
  void LoadOrUnload(bool load);
  void Detach();
  void FleetOrders();
  void ChangeFleet();
  void StarbaseMenu();
  void StarbaseList();
  void StarbaseMove();
  Fleet* AskFleet(const std::string& question);
  Planet* PlanetOfMineAt(int x, int y);

  State& s_;
  std::string path_;
  Switches sw_;
  Port& port_;
  Keyboard kb_;
  std::string out_;
  bool answerPending_ = false;
  bool colour_ = true;
  bool expert_ = false;
  long received_ = 0;
  int sessionOrders_ = 0;
  int mismatchesLeft_ = 0;
  bool dropped_ = false;
};

}  // namespace zdsim
