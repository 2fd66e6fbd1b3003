#include "orderplan.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "fleettraveltime.h"
#include "gamelists.h"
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

// "a, b and c"
std::string Listed(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i)
    out += (i == 0 ? "" : i + 1 == items.size() ? " and " : ", ") + items[i];
  return out;
}

std::string Otherwise(const std::vector<std::string>& questions) {
  return questions.empty() ? "" : "if the game asks otherwise: " + Listed(questions);
}

Dialogue Typed(const Keys& keys) { return Dialogue().Send(keys); }

// Back at the fleet command prompt, which every fleet order ends at.
Dialogue& AtFleetPrompt(Dialogue& d) { return d.Reach("FLEET COMMAND"); }

class Walk {
 public:
  explicit Walk(const std::vector<OrderKind>& givenBefore) : givenBefore_(givenBefore) {}

  OrderPlan plan;

  void Opening() {
    Dialogue d;
    d.Send(ReturnKey)
        .Ask("a \"View\" question before \"Press Return\"",
             {When("Press Return", Typed(ReturnKey)), When("View")}, 1, {0})
        .Await("Introduction", Typed(ReturnKey))
        .Header("(Press Return)", Dialogue().Pause(OpeningPauseMs).Send(ReturnKey));
    // The reports and the messages are each deleted when the game holds some.
    const Dialogue deleteAll = Dialogue().Send(NoReportsKeys).Await("delete ALL", Typed(YesKeys));
    std::vector<int> usual;
    if (NumReptLines > 0) usual.push_back(0);
    usual.push_back(4);
    d.Ask("the notices waiting",
          {When("undeleted reports", deleteAll, true), When("undeleted messages", deleteAll, true),
           When("You have a world", Typed(ReturnKey), true),
           When("Press Return", Typed(ReturnKey), true), When("MAIN COMMAND")},
          0, usual, 0)
        .Send(ExpertModeKeys);
    if (EnterCmdsOn == 0) d.Await("MAIN COMMAND");
    Step& s = Add(OrderKind::Start, "",
                  "Past the game's opening screens to its main command prompt" +
                      std::string(NumReptLines > 0 ? ", the turn's reports deleted" : ""),
                  d, false);
    s.unforeseen = Otherwise({"its reports and messages, each deleted"});
    if (EnterCmdsOn != 0)
      Add(OrderKind::Commands, "", "Your own commands at the main command prompt, until you press ESC",
          Dialogue().Await("MAIN COMMAND", Dialogue().Commands("->")), false);
  }

  void Tax() {
    if (TaxRate == NewRate) return;
    const std::string words = TaxWords(NewRate, TaxRate);
    Step& s = Add(OrderKind::Tax, "Tax rate", words,
                  Dialogue().Send(TaxKeys(NewRate)).Reach("MAIN COMMAND"));
    s.noted = words;
    s.value = NewRate;
  }

  void Builds() {
    Add(OrderKind::Move, "", "To the planet commands",
        Dialogue().Send(ToPlanetsKeys).Reach("PLANET COMMAND"), false);
    const bool which = AsksWhichWorld();
    for (int i = 1; i <= NumPlanets && i <= MaxPlanets; ++i) {
      const PLANETS& p = Planets[i];
      if (p.Status != 1 || p.Available <= 1) continue;
      const std::string subject = PlanetSubject(p);
      // The build command asks which world only when it cannot tell.
      const Dialogue open = Dialogue().Send(BuildKeys).Ask(
          "which world", {When("coordinate", Typed(CoordinateKeys(p))), When("You have spent")}, 1,
          {which ? 0 : 1});
      Dialogue clear = open;
      clear.Send(AbortBuildsKeys)
          .Ask("\"wish to abort\"", {When("wish to abort", Typed(YesKeys), true), When("Press Return")},
               1, {0, 1}, 0)
          .Send(BuildsClearedKeys)
          .Reach("PLANET COMMAND");
      Step& s = Add(OrderKind::Clear, subject, subject + ": " + ClearBuildsWords(), clear);
      s.unforeseen = Otherwise({"\"wish to abort\" only when the world builds something"});
      // The receipt keeps the world's queue as one order, given with its clearing.
      s.noted = subject + ": " + (HasBuilds(p) ? BuildOrderWords(p) : ClearBuildsWords());
      s.record = i;
      if (HasBuilds(p)) {
        Dialogue build = open;
        build.Send(BuildQueueKeys(p)).Reach("PLANET COMMAND");
        Add(OrderKind::Build, subject, subject + ": " + BuildOrderWords(p), build).record = i;
      }
    }
  }

  void FleetOrders() {
    Add(OrderKind::Move, "", "To the fleet commands",
        Dialogue().Send(ToFleetsKeys).Reach("FLEET COMMAND"), false);
    int next = 1;
    for (int n = 1; n <= NumFleets && n < FleetSlots; ++n) next = std::max(next, Fleets[n].ZDFleet + 1);
    for (int n = 1; n <= NumFleets && n < FleetSlots; ++n) {
      FLEETS& f = Fleets[n];
      if (f.ZDFleet == 0) continue;  // a fleet the game does not know
      if (f.LoadTT != 0) {
        Dialogue d = Typed(LoadKeys(f));
        Step& s = FleetStep(OrderKind::Load, n, LoadWords(f.LoadTT), AtFleetPrompt(d));
        s.value = f.LoadTT;
        s.effect = Effect::Load;
        Given();
      }
      if (f.UnloadTT != 0) {
        Dialogue d = Typed(UnloadKeys(f));
        Step& s = FleetStep(OrderKind::Unload, n, UnloadWords(f.UnloadTT), AtFleetPrompt(d));
        s.value = f.UnloadTT;
        s.effect = Effect::Unload;
        Given();
      }
      Detaches(n, next);
      const bool mission = f.Status & RevisedMission;
      if (mission) Mission(n);
      if ((f.Status & RevisedROE) && f.Mission >= 0) Roe(n);
      if (GivesSpeedOrder(f, false)) Speed(n, mission && !(f.Status & RevisedSpeed));
    }
  }

  void StarbaseOrders() {
    Add(OrderKind::Move, "", "Back to the main command prompt",
        Dialogue().Send(ToMainKeys).Reach("MAIN COMMAND", false), false);
    for (int s = 1; s <= NumStarbases && s < StarbaseSlots; ++s) {
      const std::string keys = StarbaseKeys(s);
      if (keys.empty()) continue;
      const std::string subject = StarbaseSubject(s);
      const std::string words = subject + ": " + StarbaseWords(Starbases[s]);
      Step& step = Add(OrderKind::Starbase, subject, words, Dialogue().Send(keys).Reach("MAIN COMMAND"));
      step.noted = words;
      step.record = s;
    }
  }

  // The game's lists read back for the receipt, when an order of the year is one they show.
  void Receipt() {
    bool listed = false, tax = false;
    auto count = [&](OrderKind kind) {
      listed = listed || ListsShow(kind);
      tax = tax || kind == OrderKind::Tax;
    };
    for (const Step& s : plan.steps)
      if (s.order) count(s.kind);
    for (OrderKind kind : givenBefore_) count(kind);
    if (!listed) return;
    int fleets = 0;
    for (int n = 1; n <= NumFleets && n < FleetSlots; ++n)
      if (Fleets[n].ZDFleet != 0 && Fleets[n].Mission >= 0) ++fleets;
    Dialogue d;
    if (tax) d += StatusReportList();
    d += StarbaseList(NumStarbases);
    d += FleetList(fleets);
    Step& s = Add(OrderKind::Receipt, "",
                  std::string("The game's ") + (tax ? "status report, " : "") +
                      "starbase and fleet lists read back for the receipt",
                  d, false);
    s.value = tax ? 1 : 0;
    s.unforeseen =
        Otherwise({"the pages of its lists", NumStarbases > 0 ? "no starbases" : "starbases after all"});
  }

  void End() {
    Add(OrderKind::End, "", "Leave the game", Dialogue().Send(LeaveGameKeys).Reach("back to", false),
        false);
  }

 private:
  const std::vector<OrderKind>& givenBefore_;
  std::map<int, int> from_;  // a record detached in this walk: the number of its source fleet

  Step& Add(OrderKind kind, const std::string& subject, const std::string& words,
            const Dialogue& dialogue, bool order = true) {
    Step s;
    s.kind = kind;
    s.subject = subject;
    s.words = words;
    s.order = order;
    s.dialogue = dialogue.Exchanges();
    plan.steps.push_back(std::move(s));
    return plan.steps.back();
  }

  // An order of fleet record n, kept by the receipt in `what`'s words after the fleet's number.
  Step& FleetStep(OrderKind kind, int n, const std::string& what, const Dialogue& dialogue) {
    const std::string subject = Subject(n);
    Step& s = Add(kind, subject, subject + ": " + what, dialogue);
    s.fleet = s.record = n;
    s.noted = what;
    return s;
  }

  // The walk's copy of the records as the game's taking the last step leaves them.
  void Given() { ApplyEffect(plan.steps.back()); }

  std::string Subject(int n) const {
    auto it = from_.find(n);
    if (it != from_.end()) return "New fleet from " + std::to_string(it->second);
    return FleetSubject(Fleets[n]);
  }

  void Speed(int n, bool afterMission) {
    FLEETS& f = Fleets[n];
    const int speed = SpeedSent(f, false, 0);
    Dialogue d;
    d.Send(SpeedKeys(f)).Speed(n, speed).Await("Press Return", Typed(ReturnKey));
    Step& s = FleetStep(OrderKind::Speed, n, SpeedWords(speed), AtFleetPrompt(d));
    s.noted.clear();  // noted with the speed sent, once the game has said its maximum
    s.slotNotes = true;
    s.unforeseen = Otherwise({"the game's maximum speed for the fleet"});
    // A game that asked for the speed during the mission has it already.
    if (afterMission) s.unforeseen += ", or the speed asked during the mission";
    s.unlessSpeedAsked = afterMission;
  }

  void Roe(int n) {
    FLEETS& f = Fleets[n];
    // A fleet that "lacks the firepower" is not asked for a value.
    const bool asked = HasCombatShips(f);
    Dialogue d;
    d.Send(RoeKeys(f))
        .Ask("the ROE", {When("indicates the ROE", Typed(ValueKeys(f.ROE))), When("lacks the firepower")},
             1, {asked ? 0 : 1})
        .Await("Press Return", Typed(ReturnKey));
    Step& s = FleetStep(OrderKind::Roe, n, RoeWords(f, asked), AtFleetPrompt(d));
    s.noted = RoeWords(f, true);
    s.value = f.ROE;
  }

  void Detaches(int n, int& next) {
    FLEETS& f = Fleets[n];
    for (int m; (m = FirstDetached(n)) != 0;) {
      FLEETS& made = Fleets[m];
      if (made.ZDFleet == 0) {
        Dialogue d;
        d.Send(DetachKeys(n, m))
            .Send(ReturnKey)
            // Further questions ("speed for this fle", "Perform this Detach") take the default.
            .Ask("the detach's own questions",
                 {When("Creating the"), When("speed for this fle", Typed(ReturnKey), true),
                  When("Perform this Detach", Typed(ReturnKey), true)},
                 -1, {0}, 0)
            .NewNumber(m)
            .Ask("the new fleet's ROE",
                 {When("ROE for this fleet", Dialogue().Send(ValueKeys(made.ROE)).Await("Press Return")),
                  When("Press Return")},
                 1, {0})
            .Send(ReturnKey);
        Step& s = FleetStep(OrderKind::Detach, n,
                            DetachWords(made) + " (the game numbers it, " + std::to_string(next) +
                                " expected)",
                            AtFleetPrompt(d));
        s.noted = DetachWords(made);
        s.record = m;
        s.unforeseen = Otherwise({"its speed or a confirmation", "no question of the ROE"});
        made.ZDFleet = static_cast<int16_t>(next++);  // the number the game is expected to give
        from_[m] = f.ZDFleet;
      } else {
        Dialogue d = Typed(ReturnKey);
        Step& s = FleetStep(OrderKind::Move, n,
                            "detach of fleet " + std::to_string(made.ZDFleet) +
                                " made in an earlier run, only back to the fleet prompt",
                            AtFleetPrompt(d));
        s.order = false;
        s.noted.clear();
        s.record = m;
      }
      Step& s = plan.steps.back();
      s.effect = Effect::Detach;
      s.made = m;
      Given();
    }
  }

  void Mission(int n) {
    FLEETS& f = Fleets[n];
    const MissionOrder order = MissionKeys(n);
    const std::string what = MissionWords(f, order.merged);
    if (order.merged) f.Mission = -1;  // gone into the fleet it joined: no questions follow
    Dialogue d;
    std::vector<std::string> questions;
    d.Send(order.keys);
    if (f.Mission == 2) {
      d.Ask("\"next closest system\"",
            {When("next closest system", Typed(NextClosestKeys)), When("Destination is")}, 1, {1});
      questions.push_back("\"next closest system\" when the home system is lost");
    }
    if (f.Mission == 14) {
      d.Ask("a rendezvous",
            {When("to rendezvous", Typed(RendezvousKeys)), When("Destination is"),
             When("will accomplish", Typed(ReturnKey))},
            -1, {1});
      questions.push_back("\"to rendezvous\" or \"will accomplish\"");
    }
    if (f.Mission > 0) {
      // The journey: ROE or a merge asked, or the fleet arrives this year; or the speed asked.
      const bool asked = f.Mission == 13 || !ArrivesThisYear(f);
      d.Ask("the journey",
            {When("wish to merge", Typed(ReturnKey)), When("ROE", Typed(ReturnKey)),
             When("speed for this", Dialogue().Speed(n, f.Speed == 0 ? 1 : f.Speed)),
             When("this year")},
            1, {asked ? (f.Mission == 13 ? 0 : 1) : 3});
      questions.push_back("the journey at the fleet's speed in the game, or the speed");
    }
    // The game's summary shows the order meant before its "Proceed", or the game did not take it.
    if (f.Mission >= 0)
      d.Ask("the summary of the new orders",
            {When("NEW ORDERS:", Dialogue().Reissue(order.text).Send(ReturnKey)), When("Press Return")},
            1, {0});
    d.Send(ReturnKey);
    Step& s = FleetStep(OrderKind::Mission, n, what, AtFleetPrompt(d));
    s.unforeseen = Otherwise(questions);
    s.asksSpeed = f.Mission > 0;
    if (order.merged) s.effect = Effect::Merge;
  }
};

}  // namespace

const Step* OrderPlan::Find(OrderKind kind) const {
  for (const Step& s : steps)
    if (s.kind == kind) return &s;
  return nullptr;
}

OrderPlan PlanOrders(const std::vector<OrderKind>& givenBefore) {
  // The walk gives the orders to a copy of the fleets, as the game's taking them would.
  std::vector<FLEETS> kept(Fleets, Fleets + FleetSlots);
  Walk walk(givenBefore);
  walk.Opening();
  walk.Tax();
  walk.Builds();
  walk.FleetOrders();
  walk.StarbaseOrders();
  walk.Receipt();
  walk.End();
  std::copy(kept.begin(), kept.end(), Fleets);

  OrderPlan plan = std::move(walk.plan);
  for (Step& s : plan.steps) {
    s.keys = UsualKeys(s.dialogue);
    s.pauseMs = UsualPauseMs(s.dialogue);
    if (s.order) ++plan.orders;
    plan.keystrokes += KeystrokeCount(s.keys);
    plan.leastMs += PacingMs(s.keys) + s.pauseMs;
  }
  return plan;
}
