#include "orderplan.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "keystrokes.h"
#include "orderkeys.h"
#include "orderwords.h"

namespace {

bool Mine(const PLANETS& p) {
  return MyOwnerId[0] && std::strncmp(p.Owner, MyOwnerId, sizeof MyOwnerId) == 0;
}

// The build command asks which world only when the player rules more than one.
bool AsksWhichWorld() {
  int mine = 0;
  for (int i = 1; i <= NumPlanets && i <= MaxPlanets; ++i)
    if (Mine(Planets[i])) ++mine;
  return mine > 1;
}

bool HasCombatShips(const FLEETS& f) {
  return f.Units[Destroyer] + f.Units[Cruiser] + f.Units[Battleship] > 0;
}

// Whether the game tells the fleet of its new mission that it arrives this year, instead of
// asking about the journey.
bool ArrivesThisYear(const FLEETS& f) {
  int x = f.XDest, y = f.YDest;
  switch (f.Mission) {
    case 2:
    case 13: return false;
    case 4:
      if (f.JoinTo < 1 || f.JoinTo > NumStarbases) return false;
      x = Starbases[f.JoinTo].XDest ? Starbases[f.JoinTo].XDest : Starbases[f.JoinTo].XCord;
      y = Starbases[f.JoinTo].YDest ? Starbases[f.JoinTo].YDest : Starbases[f.JoinTo].YCord;
      break;
    default: break;
  }
  return std::abs(f.XCord - x) + std::abs(f.YCord - y) <= std::max<int>(1, f.Speed);
}

class Walk {
 public:
  OrderPlan plan;

  void Add(const char* kind, const std::string& subject, const std::string& words,
           const std::string& keys, bool order = true, long pauseMs = 0) {
    plan.steps.push_back({kind, subject, words, keys, order, pauseMs});
  }

  void Opening() {
    std::string keys = std::string(ReturnKey) + ReturnKey + ReturnKey + ReturnKey;
    if (NumReptLines > 0) keys += std::string(NoReportsKeys) + YesKeys;
    keys += ExpertModeKeys;
    Add("start", "", "Past the game's opening screens to its main command prompt" +
                         std::string(NumReptLines > 0 ? ", the turn's reports deleted" : ""),
        keys, false, OpeningPauseMs);
    if (EnterCmdsOn != 0)
      Add("commands", "", "Your own commands at the main command prompt, until you press ESC",
          "", false);
  }

  void Tax() {
    if (TaxRate == NewRate) return;
    Add("tax", "Tax rate",
        "Tax rate: " + std::to_string(NewRate) + " (now " + std::to_string(TaxRate) + ")",
        TaxKeys(NewRate));
  }

  void Builds() {
    Add("move", "", "To the planet commands", ToPlanetsKeys, false);
    const bool which = AsksWhichWorld();
    for (int i = 1; i <= NumPlanets && i <= MaxPlanets; ++i) {
      const PLANETS& p = Planets[i];
      if (p.Status != 1 || p.Available <= 1) continue;
      const std::string open = BuildKeys + (which ? CoordinateKeys(p) : std::string());
      const std::string subject = PlanetSubject(p);
      Add("clear", subject, subject + ": clear the build queue",
          open + AbortBuildsKeys + YesKeys + BuildsClearedKeys);
      if (HasBuilds(p))
        Add("build", subject, subject + ": build " + BuildWords(p), open + BuildQueueKeys(p));
    }
  }

  void FleetOrders() {
    Add("move", "", "To the fleet commands", ToFleetsKeys, false);
    int next = 1;
    for (int n = 1; n <= NumFleets && n < FleetSlots; ++n) next = std::max(next, Fleets[n].ZDFleet + 1);
    for (int n = 1; n <= NumFleets && n < FleetSlots; ++n) {
      FLEETS& f = Fleets[n];
      if (f.ZDFleet == 0) continue;
      const std::string subject = Subject(n);
      if (f.LoadTT != 0) {
        Add("load", subject, subject + ": load " + Count(f.LoadTT, "troop transport", "troop transports"),
            LoadKeys(f));
        ApplyLoad(f);
      }
      if (f.UnloadTT != 0) {
        Add("unload", subject,
            subject + ": unload " + Count(f.UnloadTT, "troop transport", "troop transports"),
            UnloadKeys(f));
        ApplyUnload(f);
      }
      Detaches(n, next);
      if (f.Status & RevisedMission) Mission(n, subject);
      if ((f.Status & RevisedROE) && f.Mission >= 0) {
        const bool asked = HasCombatShips(f);
        Add("roe", subject,
            subject + (asked ? ": rules of engagement " + std::to_string(f.ROE)
                             : ": rules of engagement (it lacks the firepower: no value is sent)"),
            RoeKeys(f) + (asked ? ValueKeys(f.ROE) : std::string()) + ReturnKey);
      }
      if ((f.Status & RevisedSpeed) && f.Mission >= 0) {
        const int speed = SpeedSent(f, false, 0);
        Add("speed", subject,
            subject + ": speed " + std::to_string(speed) + " (at most the game's maximum for it)",
            SpeedKeys(f) + SpeedAnswerKeys(speed) + ReturnKey);
      }
    }
  }

  void StarbaseOrders() {
    Add("move", "", "Back to the main command prompt", ToMainKeys, false);
    for (int s = 1; s <= NumStarbases && s < StarbaseSlots; ++s) {
      std::string keys = StarbaseKeys(s);
      if (keys.empty()) continue;
      const std::string subject = "Starbase " + std::to_string(s);
      Add("starbase", subject, subject + ": " + StarbaseWords(Starbases[s]), keys);
    }
  }

  void End() { Add("end", "", "Leave the game", LeaveGameKeys, false); }

 private:
  std::map<int, int> from_;  // a record detached in this walk: the number of its source fleet

  std::string Subject(int n) const {
    auto it = from_.find(n);
    if (it != from_.end()) return "New fleet from " + std::to_string(it->second);
    return "Fleet " + std::to_string(Fleets[n].ZDFleet);
  }

  void Detaches(int n, int& next) {
    FLEETS& f = Fleets[n];
    const std::string subject = Subject(n);
    for (int m; (m = FirstDetached(n)) != 0;) {
      FLEETS& made = Fleets[m];
      if (made.ZDFleet == 0) {
        Add("detach", subject,
            subject + ": detach " + UnitWords(made.Units) + ", ROE " + std::to_string(made.ROE) +
                ", as a new fleet (the game numbers it, " + std::to_string(next) + " expected)",
            DetachKeys(n, m) + ReturnKey + ValueKeys(made.ROE) + ReturnKey);
        made.ZDFleet = static_cast<int16_t>(next++);
        from_[m] = f.ZDFleet;
      } else {
        Add("move", subject,
            subject + ": detach of fleet " + std::to_string(made.ZDFleet) +
                " made in an earlier run, only back to the fleet prompt",
            ReturnKey, false);
      }
      UnlinkDetached(n, m);
    }
  }

  void Mission(int n, const std::string& subject) {
    FLEETS& f = Fleets[n];
    const MissionOrder order = MissionKeys(n);
    std::string keys = order.keys;
    const std::string words = subject + ": " + MissionWords(f, order.merged);
    if (order.merged) f.Mission = -1;
    if (f.Mission > 0 && (f.Mission == 13 || !ArrivesThisYear(f))) keys += ReturnKey;
    if (f.Mission >= 0) keys += ReturnKey;  // the game's summary of the new orders
    keys += ReturnKey;
    Add("mission", subject, words, keys);
  }
};

}  // namespace

OrderPlan PlanOrders() {
  // The walk gives the orders to a copy of the fleets, as the game's taking them would.
  std::vector<FLEETS> kept(Fleets, Fleets + FleetSlots);
  Walk walk;
  walk.Opening();
  walk.Tax();
  walk.Builds();
  walk.FleetOrders();
  walk.StarbaseOrders();
  walk.End();
  std::copy(kept.begin(), kept.end(), Fleets);

  OrderPlan plan = std::move(walk.plan);
  for (const PlannedOrder& s : plan.steps) {
    if (s.order) ++plan.orders;
    plan.keystrokes += KeystrokeCount(s.keys);
    plan.leastMs += PacingMs(s.keys) + s.pauseMs;
  }
  return plan;
}
