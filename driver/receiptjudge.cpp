#include "receiptjudge.h"

#include <map>
#include <set>

#include "gameanswer.h"
#include "orderwords.h"

const char NotTakenText[] = "Not taken: ";

namespace {

std::string At(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

class Judge {
 public:
  // Keeps references and a pointer, not copies, so the arguments must outlive the object;
  // JudgeOrders builds and runs it in one expression.
  Judge(const std::vector<GivenOrder>& given, const std::vector<FLEETS>& start,
        const FLEETS* now, const ListedGame& game)
      : given_(given), start_(start), now_(now), game_(game), reason_(given.size()),
        judged_(given.size(), true) {}

  Judgement Run() {
    for (std::size_t i = 0; i < given_.size(); ++i) JudgeOne(i);
    JudgeTransports();
    Judgement out;
    int unchecked = 0;
    for (std::size_t i = 0; i < given_.size(); ++i) {
      if (!judged_[i]) {
        ++unchecked;
        continue;
      }
      ++out.judged;
      if (reason_[i].empty())
        ++out.taken;
      else
        out.lines.push_back(NotTakenLine(given_[i], reason_[i]));
    }
    out.lines.insert(out.lines.end(), notes_.begin(), notes_.end());
    if (unchecked > 0)
      out.lines.push_back("Build orders of " + Count(unchecked, "world", "worlds") +
                          " not checked: the game's lists read back do not show build queues.");
    out.lines.push_back(TotalsLine(out.taken, out.judged));
    return out;
  }

 private:
  const std::vector<GivenOrder>& given_;
  const std::vector<FLEETS>& start_;
  const FLEETS* now_;
  const ListedGame& game_;
  std::vector<std::string> reason_;  // empty: taken
  std::vector<bool> judged_;
  std::map<int, int> mergedInto_;    // a record that merged into another fleet: that record
  std::string shows_;                // what the lists show of the order being judged
  std::set<int> claimed_;            // fleets of the list found to be detaches' new fleets
  std::vector<std::string> notes_;   // said after the orders not taken

  int Number(int record) const {
    return record >= 1 && record < FleetSlots ? now_[record].ZDFleet : 0;
  }
  const FLEETS* Listed(int number) const {
    if (number < 1 || number >= static_cast<int>(game_.fleets.size())) return nullptr;
    const FLEETS& f = game_.fleets[number];
    return f.ZDFleet == number ? &f : nullptr;
  }
  static std::string NoFleet(int number) {
    return "the game's list shows no fleet " + std::to_string(number);
  }
  static std::string Transports(const FLEETS& f) {
    return "the game's list shows " + std::to_string(f.Units[FullTT]) + " full, " +
           std::to_string(f.Units[EmptyTT]) + " empty";
  }
  static bool SameUnits(const int16_t a[MaxUnits], const int16_t b[MaxUnits]) {
    for (int u = 0; u < MaxUnits; ++u)
      if (a[u] != b[u]) return false;
    return true;
  }
  static bool SameMission(const FLEETS& ordered, const FLEETS& shown) {
    if (shown.Mission != ordered.Mission) return false;
    switch (ordered.Mission) {
      case 0:
      case 2: return true;  // the game picks the place
      case 4:
      case 13: return shown.JoinTo == ordered.JoinTo;
      default: return shown.XDest == ordered.XDest && shown.YDest == ordered.YDest;
    }
  }
  // A fleet of the game's list with these units whose number no record holds, not yet claimed
  // by another detach; 0 when there is none.
  int UnknownFleetWith(const int16_t units[MaxUnits]) const {
    for (int n = 1; n < static_cast<int>(game_.fleets.size()); ++n) {
      const FLEETS* f = Listed(n);
      if (f && !RecordOfNumber(n) && !claimed_.count(n) && SameUnits(f->Units, units)) return n;
    }
    return 0;
  }
  int RecordOfNumber(int number) const {
    for (int r = 1; r < FleetSlots; ++r)
      if (now_[r].ZDFleet == number) return r;
    return 0;
  }

  // "Not taken: " and the order, the game's words when it said any, and what its lists show.
  static std::string NotTakenLine(const GivenOrder& o, const std::string& reason) {
    std::string line = NotTakenText + o.words + "; ";
    if (o.answer.empty()) return line + reason;
    line += "the game said \"" + o.answer + "\"; ";
    const std::string game = "the game's ";
    return line + (reason.compare(0, game.size(), game) == 0 ? "its " + reason.substr(game.size())
                                                             : reason);
  }

  // The game said no where its list shows what the order meant: the list cannot tell the
  // order from the state before it, so the game's words decide. What the list shows is said.
  static bool Refused(const GivenOrder& o) { return !o.answer.empty() && SaysRefused(o.answer); }

  void JudgeOne(std::size_t i) {
    const GivenOrder& o = given_[i];
    std::string& why = reason_[i];
    ListedAs(i);
    if (why.empty() && Refused(o) && !shows_.empty()) why = shows_;
  }

  // What the game's lists show of order i: sets reason_[i] when they do not show it taken,
  // and shows_ to what they show either way (empty when they show nothing of it).
  void ListedAs(std::size_t i) {
    const GivenOrder& o = given_[i];
    std::string& why = reason_[i];
    shows_.clear();
    if (!ListsShow(o.kind)) {  // a world's build queue
      judged_[i] = false;
      return;
    }
    switch (o.kind) {
      case OrderKind::Tax:
        if (game_.taxRate < 0) why = "the game's status report shows no tax rate";
        else shows_ = "the game's status report shows tax rate " + std::to_string(game_.taxRate);
        if (game_.taxRate >= 0 && game_.taxRate != o.value) why = shows_;
        break;
      case OrderKind::Starbase: {
        const bool there = o.record >= 1 && o.record < static_cast<int>(game_.starbases.size()) &&
                           game_.starbases[o.record].XCord != 0;
        if (!there) {
          why = "the game's list shows no starbase " + std::to_string(o.record);
          break;
        }
        const STARBASES& b = game_.starbases[o.record];
        const bool done = o.base.Mission == 2
                              ? b.XDest == b.XCord && b.YDest == b.YCord
                              : b.XDest == o.base.XDest && b.YDest == o.base.YDest;
        shows_ = "the game's list shows it at " + At(b.XCord, b.YCord) +
                 (b.XDest == b.XCord && b.YDest == b.YCord ? ", halted"
                                                          : ", bound for " + At(b.XDest, b.YDest));
        if (!done) why = shows_;
        break;
      }
      case OrderKind::Mission: {
        const int number = Number(o.record);
        const FLEETS* shown = Listed(number);
        if (o.merged) {
          if (shown)
            why = "the game's list still shows fleet " + std::to_string(number) + ": " +
                  MissionWords(*shown, false);
          else if (int into = RecordOfNumber(o.fleet.JoinTo))
            mergedInto_[o.record] = into;
        } else if (!shown) {
          why = NoFleet(number);
        } else {
          shows_ = "the game's list shows " + MissionWords(*shown, false);
          if (!SameMission(o.fleet, *shown)) why = shows_;
        }
        break;
      }
      case OrderKind::Roe:
      case OrderKind::Speed: {
        const int number = Number(o.record);
        const FLEETS* shown = Listed(number);
        const bool roe = o.kind == OrderKind::Roe;
        if (!shown) {
          why = NoFleet(number);
          break;
        }
        shows_ = std::string("the game's list shows ") + (roe ? "ROE " : "speed ") +
                 std::to_string(roe ? shown->ROE : shown->Speed);
        if ((roe ? shown->ROE : shown->Speed) != o.value) why = shows_;
        break;
      }
      case OrderKind::Detach: {
        const int number = Number(o.record);
        const FLEETS* shown = Listed(number);
        if (number == 0) {
          // The game's list may show the new fleet under a number no record knows.
          if (const int made = UnknownFleetWith(o.fleet.Units)) {
            claimed_.insert(made);
            notes_.push_back(o.words + ": the game made it fleet " + std::to_string(made) +
                             ", a number the phase could not read; the next input phase brings "
                             "it into the database.");
          } else {
            why = "the game's number for the new fleet could not be read";
          }
        } else if (!shown) why = NoFleet(number);
        else shows_ = "the game's list shows fleet " + std::to_string(number) + " with " +
                      UnitWords(shown->Units);
        if (shown && !SameUnits(shown->Units, o.fleet.Units)) why = shows_;
        break;
      }
      case OrderKind::Load:
      case OrderKind::Unload: break;  // by fleet, once every fleet's other orders are judged
      default: break;
    }
  }

  // The full and empty transports a record brings to the game's list before its loads and
  // unloads: as it was, and what its detaches left behind that the game did not take.
  void Base(int record, long& full, long& empty) const {
    full += start_[record].Units[FullTT];
    empty += start_[record].Units[EmptyTT];
    for (const GivenOrder& o : given_) {
      if (o.kind != OrderKind::Detach || o.source != record) continue;
      const FLEETS* made = Listed(Number(o.record));
      full += o.fleet.Units[FullTT] - (made ? made->Units[FullTT] : 0);
      empty += o.fleet.Units[EmptyTT] - (made ? made->Units[EmptyTT] : 0);
    }
  }

  // Loads and unloads, by the fleet the game lists them in (a fleet that merged, in the one it
  // joined): the most of them that explain the transports it shows were taken.
  void JudgeTransports() {
    std::map<int, std::vector<std::size_t>> byFleet;
    for (std::size_t i = 0; i < given_.size(); ++i) {
      const GivenOrder& o = given_[i];
      if (o.kind != OrderKind::Load && o.kind != OrderKind::Unload) continue;
      auto into = mergedInto_.find(o.record);
      byFleet[into == mergedInto_.end() ? o.record : into->second].push_back(i);
    }
    for (const auto& [record, orders] : byFleet) {
      const FLEETS* shown = Listed(Number(record));
      if (!shown) {
        for (std::size_t i : orders) reason_[i] = NoFleet(Number(record));
        continue;
      }
      long full = 0, empty = 0;
      Base(record, full, empty);
      for (const auto& [from, into] : mergedInto_)
        if (into == record) Base(from, full, empty);
      const std::size_t k = orders.size() > 12 ? 12 : orders.size();
      // An order the game said no to is not among those that explain the list: the game's
      // state before it is not known, so a list that shows what it meant cannot tell it apart.
      unsigned refused = 0;
      for (std::size_t b = 0; b < k; ++b)
        if (Refused(given_[orders[b]])) refused |= 1u << b;
      long best = -1;
      unsigned bestSet = 0;
      for (unsigned set = 0; set < (1u << k); ++set) {
        if (set & refused) continue;
        long f = full, e = empty, count = 0;
        for (std::size_t b = 0; b < k; ++b) {
          if (!(set & (1u << b))) continue;
          const GivenOrder& o = given_[orders[b]];
          const long moved = o.kind == OrderKind::Load ? o.value : -o.value;
          f += moved;
          e -= moved;
          ++count;
        }
        if (f == shown->Units[FullTT] && e == shown->Units[EmptyTT] && count > best) {
          best = count;
          bestSet = set;
        }
      }
      for (std::size_t b = 0; b < orders.size(); ++b)
        if (best < 0 || b >= k || !(bestSet & (1u << b))) reason_[orders[b]] = Transports(*shown);
    }
  }
};

}  // namespace

// The noun follows the number judged, not the number taken: 0 of 1 gives "0 of 1 order taken." and
// 2 of 3 gives "2 of 3 orders taken."
std::string TotalsLine(int taken, int judged) {
  const char* orders = judged == 1 ? " order taken." : " orders taken.";
  if (taken == judged) return "All " + std::to_string(judged) + orders;
  return std::to_string(taken) + " of " + std::to_string(judged) + orders;
}

// Both start and now must hold FleetSlots records: now is scanned to its end, and start is indexed
// by record without a check. An empty ListedGame is enough when the orders are all builds, as
// TakeReceipt passes it.
Judgement JudgeOrders(const std::vector<GivenOrder>& given, const std::vector<FLEETS>& start,
                      const FLEETS* now, const ListedGame& game) {
  return Judge(given, start, now, game).Run();
}
