#include "orderplan.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "fleettraveltime.h"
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

// Whether the game tells the fleet of its new mission that it arrives this year (a journey of
// at most one year at its speed), instead of asking about the journey.
bool ArrivesThisYear(const FLEETS& f) {
  FLEETS journey = f;
  journey.Speed = static_cast<int16_t>(std::max<int>(1, f.Speed));
  switch (f.Mission) {
    case 13: return false;
    case 4:
      if (f.JoinTo < 1 || f.JoinTo > NumStarbases) return false;
      journey.XDest = Starbases[f.JoinTo].XDest ? Starbases[f.JoinTo].XDest : Starbases[f.JoinTo].XCord;
      journey.YDest = Starbases[f.JoinTo].YDest ? Starbases[f.JoinTo].YDest : Starbases[f.JoinTo].YCord;
      break;
    default: break;
  }
  return TravelTime(journey) <= 1;
}

// A step's keystrokes piece by piece; a piece that answers a question of the game may hold the
// other answers the game's asking otherwise would take.
class KeyPieces {
 public:
  KeyPieces& Add(const std::string& keys) {
    pieces_.push_back({keys});
    return *this;
  }
  KeyPieces& Either(const std::string& usual, const std::vector<std::string>& others) {
    pieces_.push_back({usual});
    for (const std::string& o : others) pieces_.back().push_back(o);
    return *this;
  }
  std::string Usual() const {
    std::string keys;
    for (const auto& piece : pieces_) keys += piece[0];
    return keys;
  }
  // Every other whole string the pieces make, each once.
  std::vector<std::string> Variants() const {
    std::vector<std::string> all{""};
    for (const auto& piece : pieces_) {
      std::vector<std::string> next;
      for (const std::string& head : all)
        for (const std::string& option : piece) next.push_back(head + option);
      all.swap(next);
    }
    const std::string usual = Usual();
    std::vector<std::string> out;
    for (const std::string& v : all)
      if (v != usual && std::find(out.begin(), out.end(), v) == out.end()) out.push_back(v);
    return out;
  }

 private:
  std::vector<std::vector<std::string>> pieces_;
};

// "a, b and c"
std::string Listed(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i)
    out += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
  return out;
}

class Walk {
 public:
  OrderPlan plan;

  void Add(const char* kind, const std::string& subject, const std::string& words,
           const std::string& keys, bool order = true, long pauseMs = 0) {
    plan.steps.push_back({kind, subject, words, keys, order, pauseMs, {}, ""});
  }

  void Add(const char* kind, const std::string& subject, const std::string& words,
           const KeyPieces& keys, const std::vector<std::string>& questions, bool order = true,
           long pauseMs = 0) {
    plan.steps.push_back({kind, subject, words, keys.Usual(), order, pauseMs, keys.Variants(),
                          questions.empty() ? "" : "if the game asks otherwise: " + Listed(questions)});
  }

  void Opening() {
    const std::string deleteAll = std::string(NoReportsKeys) + YesKeys;
    KeyPieces keys;
    keys.Add(std::string(ReturnKey) + ReturnKey + ReturnKey + ReturnKey);
    // The reports and the messages are each deleted when the game holds some.
    if (NumReptLines > 0) keys.Either(deleteAll, {"", deleteAll + deleteAll});
    else keys.Either("", {deleteAll, deleteAll + deleteAll});
    keys.Add(ExpertModeKeys);
    Add("start", "", "Past the game's opening screens to its main command prompt" +
                         std::string(NumReptLines > 0 ? ", the turn's reports deleted" : ""),
        keys, {"its reports and messages, each deleted"}, false, OpeningPauseMs);
    if (EnterCmdsOn != 0)
      Add("commands", "", "Your own commands at the main command prompt, until you press ESC",
          "", false);
  }

  void Tax() {
    if (TaxRate == NewRate) return;
    Add("tax", "Tax rate", TaxWords(NewRate, TaxRate), TaxKeys(NewRate));
  }

  void Builds() {
    Add("move", "", "To the planet commands", ToPlanetsKeys, false);
    const bool which = AsksWhichWorld();
    for (int i = 1; i <= NumPlanets && i <= MaxPlanets; ++i) {
      const PLANETS& p = Planets[i];
      if (p.Status != 1 || p.Available <= 1) continue;
      const std::string open = BuildKeys + (which ? CoordinateKeys(p) : std::string());
      const std::string subject = PlanetSubject(p);
      KeyPieces clear;
      clear.Add(open + AbortBuildsKeys).Either(YesKeys, {"", std::string(YesKeys) + YesKeys}).Add(BuildsClearedKeys);
      Add("clear", subject, subject + ": " + ClearBuildsWords(), clear,
          {"\"wish to abort\" only when the world builds something"});
      if (HasBuilds(p))
        Add("build", subject, subject + ": " + BuildOrderWords(p), open + BuildQueueKeys(p));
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
        Add("load", subject, subject + ": " + LoadWords(f.LoadTT), LoadKeys(f));
        ApplyLoad(f);
      }
      if (f.UnloadTT != 0) {
        Add("unload", subject, subject + ": " + UnloadWords(f.UnloadTT), UnloadKeys(f));
        ApplyUnload(f);
      }
      Detaches(n, next);
      const bool mission = f.Status & RevisedMission;
      if (mission) Mission(n, subject);
      if ((f.Status & RevisedROE) && f.Mission >= 0) {
        const bool asked = HasCombatShips(f);
        Add("roe", subject, subject + ": " + RoeWords(f, asked),
            RoeKeys(f) + (asked ? ValueKeys(f.ROE) : std::string()) + ReturnKey);
      }
      if (GivesSpeedOrder(f, false)) Speed(f, subject, mission && !(f.Status & RevisedSpeed));
    }
  }

  void StarbaseOrders() {
    Add("move", "", "Back to the main command prompt", ToMainKeys, false);
    for (int s = 1; s <= NumStarbases && s < StarbaseSlots; ++s) {
      std::string keys = StarbaseKeys(s);
      if (keys.empty()) continue;
      const std::string subject = StarbaseSubject(s);
      Add("starbase", subject, subject + ": " + StarbaseWords(Starbases[s]), keys);
    }
  }

  // The game's lists read back for the receipt, when an order they can show was given.
  void Receipt() {
    bool listed = false, tax = false;
    for (const PlannedOrder& s : plan.steps) {
      if (!s.order || s.kind == "clear" || s.kind == "build") continue;
      listed = true;
      tax = tax || s.kind == "tax";
    }
    if (!listed) return;
    // The starbase list stops at the end of every page of eight the game shows; one Return
    // each, and one for a list the game does not know to be short.
    std::vector<std::string> pages{StarbasesDoneKeys, StarbasesNonstopKeys};
    std::string returns, usual;
    const int shown = std::max(1, (NumStarbases + 7) / 8);
    for (int page = 1; page <= MaxStarbases / 8 + 1; ++page) {
      returns += ReturnKey;
      if (page == shown) usual = returns + StarbasesDoneKeys;
      else pages.push_back(returns + StarbasesDoneKeys);
    }
    KeyPieces keys;
    keys.Add(std::string(tax ? StatusReportKeys : "") + StarbaseMenuKeys + StarbaseListKeys)
        .Either(StarbaseInfoKeys, {""})  // none asked when there are no starbases
        .Either(usual, pages)
        .Add(std::string(FleetMenuKeys) + FleetListKeys)
        .Either(ReturnKey, {NonstopKeys});
    // The fleet list stops after its first page of six and at its end, or once for one page.
    int fleets = 0;
    for (int n = 1; n <= NumFleets && n < FleetSlots; ++n)
      if (Fleets[n].ZDFleet != 0 && Fleets[n].Mission >= 0) ++fleets;
    if (fleets > 6) keys.Either(FleetListDoneKeys, {FleetMenuDoneKeys});
    else keys.Either(FleetMenuDoneKeys, {FleetListDoneKeys});
    Add("receipt", "",
        std::string("The game's ") + (tax ? "status report, " : "") +
            "starbase and fleet lists read back for the receipt",
        keys, {"the pages of its lists", "no starbases"}, false);
  }

  void End() { Add("end", "", "Leave the game", LeaveGameKeys, false); }

 private:
  std::map<int, int> from_;  // a record detached in this walk: the number of its source fleet

  std::string Subject(int n) const {
    auto it = from_.find(n);
    if (it != from_.end()) return "New fleet from " + std::to_string(it->second);
    return FleetSubject(Fleets[n]);
  }

  // The speeds below `speed` the game's own maximum may make of it.
  static std::vector<std::string> LowerSpeeds(int speed) {
    std::vector<std::string> lower;
    for (int v = 1; v < speed; ++v) lower.push_back(SpeedAnswerKeys(v));
    return lower;
  }

  void Speed(FLEETS& f, const std::string& subject, bool afterMission) {
    const int speed = SpeedSent(f, false, 0);
    KeyPieces keys;
    keys.Add(SpeedKeys(f)).Either(SpeedAnswerKeys(speed), LowerSpeeds(speed)).Add(ReturnKey);
    std::vector<std::string> questions{"the game's maximum speed for the fleet"};
    Add("speed", subject, subject + ": " + SpeedWords(speed), keys, questions);
    if (afterMission) {
      // A game that asked for the speed during the mission has it already.
      plan.steps.back().variants.push_back("");
      plan.steps.back().unforeseen += ", or the speed asked during the mission";
    }
  }

  void Detaches(int n, int& next) {
    FLEETS& f = Fleets[n];
    const std::string subject = Subject(n);
    for (int m; (m = FirstDetached(n)) != 0;) {
      FLEETS& made = Fleets[m];
      if (made.ZDFleet == 0) {
        KeyPieces keys;
        keys.Add(DetachKeys(n, m) + ReturnKey)
            .Either("", {ReturnKey, std::string(ReturnKey) + ReturnKey})
            .Either(ValueKeys(made.ROE), {""})
            .Add(ReturnKey);
        Add("detach", subject,
            subject + ": " + DetachWords(made) + " (the game numbers it, " + std::to_string(next) +
                " expected)",
            keys, {"its speed or a confirmation", "no question of the ROE"});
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
    const std::string words = subject + ": " + MissionWords(f, order.merged);
    if (order.merged) f.Mission = -1;
    KeyPieces keys;
    std::vector<std::string> questions;
    keys.Add(order.keys);
    if (f.Mission == 2) {
      keys.Either("", {NextClosestKeys});
      questions.push_back("\"next closest system\" when the home system is lost");
    }
    if (f.Mission == 14) {
      keys.Either("", {RendezvousKeys, ReturnKey});
      questions.push_back("\"to rendezvous\" or \"will accomplish\"");
    }
    if (f.Mission > 0) {
      // The journey: ROE or a merge asked, or the fleet arrives this year; or the speed asked.
      const bool asked = f.Mission == 13 || !ArrivesThisYear(f);
      std::vector<std::string> others{asked ? "" : ReturnKey};
      const int speed = f.Speed == 0 ? 1 : f.Speed;
      others.push_back(SpeedAnswerKeys(speed));
      for (const std::string& lower : LowerSpeeds(speed)) others.push_back(lower);
      keys.Either(asked ? ReturnKey : "", others);
      questions.push_back("the journey at the fleet's speed in the game, or the speed");
    }
    if (f.Mission >= 0) keys.Add(ReturnKey);  // the game's summary of the new orders
    keys.Add(ReturnKey);
    Add("mission", subject, words, keys, questions);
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
  walk.Receipt();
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
