// A scripted player for the order editors: each dialog shown takes the next step of the
// script (what the player types, and the button pressed); everything shown is logged.
#pragma once

#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "buildorders.h"
#include "fleetorders.h"
#include "orderscreens.h"
#include "plannerstate.h"
#include "starbaseorders.h"
#include "tvcommands.h"

class ScriptedScreens : public TOrderScreens {
 public:
  // One step: gets the planet, fleet or record the dialog shows, types into the fields and
  // returns the command that ends the dialog.
  using Step = std::function<int(int)>;
  std::deque<Step> steps;
  // What was shown, in order: "build 3", "fleet 41", "message Fleet 5|Next ...", "map 2 5",
  // "start build", "start fleet", "starbase", "rate", "missions on", "missions off".
  std::vector<std::string> log;
  // What the map hands back for each map call, in order (none left: nothing chosen).
  struct MapChoice {
    int x = 0, y = 0, fleet = 0;
  };
  std::deque<MapChoice> mapChoices;
  // The records the start dialogs and the small dialogs show, as the player types them.
  std::function<void(BUILDORDERSDIALOGDATA&)> buildStart;
  std::function<void(FLEETORDERSDIALOGDATA&)> fleetStart;
  std::function<void(STARBASEDATA&)> starbase;
  std::function<void(char*, std::size_t)> rate;
  int startCommand = cmOK;   // how the start dialogs and the rate dialog end

  void Message(const char* Heading, const char* Text) override {
    log.push_back(std::string("message ") + Heading + "|" + Text);
  }
  void GalaxyMap(int View, int Asset) override {
    log.push_back("map " + std::to_string(View) + " " + std::to_string(Asset));
    MapChoice choice;
    if (!mapChoices.empty()) {
      choice = mapChoices.front();
      mapChoices.pop_front();
    }
    ReturnX = choice.x;
    ReturnY = choice.y;
    ReturnFleet = choice.fleet;
  }
  int BuildOrdersDialog(BUILDORDERSDIALOGDATA* data) override {
    log.push_back("start build");
    if (buildStart && startCommand != cmCancel) buildStart(*data);
    return startCommand;
  }
  int BuildOrdersScreen(int Planet) override { return Next("build", Planet); }
  int FleetOrdersDialog(FLEETORDERSDIALOGDATA* data) override {
    log.push_back("start fleet");
    if (fleetStart && startCommand != cmCancel) fleetStart(*data);
    return startCommand;
  }
  int FleetOrdersScreen(int Fleet) override { return Next("fleet", Fleet); }
  void MissionText() override { log.push_back("missions on"); }
  void CloseMissionText() override { log.push_back("missions off"); }
  int StarbaseOrdersScreen(STARBASEDATA* data) override {
    log.push_back("starbase");
    if (starbase) starbase(*data);
    return NextCommand(0);
  }
  int ChangeRateScreen(char* buffer, std::size_t size) override {
    log.push_back("rate");
    if (rate && startCommand != cmCancel) rate(buffer, size);
    return startCommand;
  }

  // The log lines that begin with `prefix`.
  std::vector<std::string> Shown(const std::string& prefix) const {
    std::vector<std::string> out;
    for (const auto& line : log)
      if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
    return out;
  }

 private:
  int Next(const char* what, int id) {
    log.push_back(std::string(what) + " " + std::to_string(id));
    return NextCommand(id);
  }
  int NextCommand(int id) {
    // A script that runs out is a test fault: the editor showed more dialogs than planned.
    if (steps.empty()) throw std::runtime_error("no step left for: " + log.back());
    Step step = std::move(steps.front());
    steps.pop_front();
    return step(id);
  }
};

// Types a text into a dialog field, as an input line holds it.
template <std::size_t N>
void Type(char (&field)[N], const char* text) {
  std::memset(field, 0, N);
  std::snprintf(field, N, "%s", text);
}
