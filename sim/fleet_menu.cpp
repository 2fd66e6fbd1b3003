// The fleet commands: the fleet list, loading and unloading, detaching, missions, ROE, speed.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>
#include <vector>

#include "rules.h"
#include "session.h"

namespace zdsim {

namespace {
// The cast to unsigned char is needed because std::tolower is undefined for a negative value,
// which a plain char holding a byte above 0x7F can be.
std::string Lower(std::string s) {
  for (auto& c : s) c = char(std::tolower((unsigned char)c));
  return s;
}
const char* const kMenu =
    "Fleet Menu:  F) Fleet list  L) Load  U) Unload  D) Detach  O) Orders\r\n"
    "             C) Change ROE/speed  S) Starbase commands  Q) Quit";

// Names the kinds in the same order in which Detach asks for them and skips those with a count of
// zero. A fleet whose listed counts are all zero gives "no ships", so the result is never empty.
std::string Units(const Fleet& f) {
  std::string out;
  const int order[] = {Battleship, Cruiser, Destroyer, FullTT, EmptyTT, Etac, Scout};
  for (int u : order)
    if (f.units[u]) out += (out.empty() ? "" : ", ") + std::to_string(f.units[u]) + " " + UnitQuestionName(u);
  return out.empty() ? "no ships" : out;
}

// A text broken at blanks into lines of at most 79 columns, the later lines indented.
std::vector<std::string> Wrapped(const std::string& text) {
  // Starting with one empty line makes lines.back() valid on the first pass, and an empty text
  // gives one empty line.
  std::vector<std::string> lines(1);
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    std::string word = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? text.size() : end + 1;
    // The 1 stands for the blank before the word: a line of 70 characters still takes a word of 8,
    // which makes 79, but a word of 9 starts a new line. The indent already ends in a blank, so
    // the next test adds no second one.
    if (!lines.back().empty() && lines.back().size() + 1 + word.size() > 79) lines.push_back("   ");
    if (!lines.back().empty() && lines.back().back() != ' ') lines.back() += ' ';
    lines.back() += word;
  }
  return lines;
}
}  // namespace

// Runs one command after another until "q". Expert mode only leaves out the opening menu; "?"
// prints it in either mode.
void Session::FleetMenu() {
  if (!expert_) {
    Line("");
    Line(kMenu);
  }
  while (true) {
    std::string c = MenuPrompt("FLEET COMMAND");
    if (c == "q") return;
    if (c == "f") FleetList();
    else if (c == "l") LoadOrUnload(true);
    else if (c == "u") LoadOrUnload(false);
    else if (c == "d") Detach();
    else if (c == "o") FleetOrders();
    else if (c == "c") ChangeFleet();
    else if (c == "s") StarbaseMenu();
    else if (c == "?") Line(kMenu);
    else Line("Unknown command '" + c + "'.");
  }
}

void Session::FleetList() {
  Ask("Fleet list: I)nformation or S)hort? ");
  int from = AskInt("List fleets from number: ", 1);
  // asked records that the player has already answered a paging question, and the PressReturn at
  // the end is then left out.
  bool nonstop = false, asked = false;
  if (sw_.paging == Paging::Nonstop) {
    nonstop = NonstopQuestion();
    asked = true;
  }
  Lines_(FleetListHead(s_));
  std::vector<const Fleet*> list;
  for (const auto& [n, f] : s_.fleets)
    if (n >= from) list.push_back(&f);
  for (size_t i = 0; i < list.size(); ++i) {
    Lines_(FleetEntry(*list[i]));
    Line("");
    // A page is six fleets and ends only when more follow: 12 fleets give one page end, after the
    // 6th, and 6 fleets give none.
    bool pageEnd = (i + 1) % 6 == 0 && i + 1 < list.size();
    if (!pageEnd) continue;
    // This kind of paging stops only after the first page and leaves asked false, so the closing
    // PressReturn still comes.
    if (sw_.paging == Paging::Return && i + 1 == 6) {
      PressReturn();
    } else if (sw_.paging == Paging::More && !nonstop) {
      asked = true;
      // An answer of 1 shows the rest without further stops and 2 ends the list here; any other
      // value goes on to the next page.
      int more = AskMore();
      if (more == 1) nonstop = true;
      if (more == 2) break;
    }
  }
  if (!asked) PressReturn();
}

// Moves one army per transport, so the planet's armies and the fleet's full transports keep the
// same sum, as do the fleet's empty and full transports together.
void Session::LoadOrUnload(bool load) {
  Fleet* f = AskFleet(load ? "Load transports of which fleet? " : "Unload transports of which fleet? ");
  if (!f) return;
  Planet* p = PlanetOfMineAt(f->x, f->y);
  int have = load ? f->units[EmptyTT] : f->units[FullTT];
  if (!p) {
    Line("Fleet " + std::to_string(f->num) + " is not at one of your worlds.");
  } else if (have == 0) {
    Line("Fleet " + std::to_string(f->num) + " has no " + (load ? "empty" : "full") + " transports.");
  } else {
    // Loading is limited by the transports and by the armies on the planet: 5 empty transports and
    // 3 armies give a limit of 3, and an answer of 9 is then cut to 3. Reading p is allowed here
    // because the first branch has dealt with a null planet.
    int most = load ? std::min(have, p->armies) : have;
    int n = AskInt(std::string(load ? "Load" : "Unload") + " how many transports (0-" + std::to_string(most) + ")? ", 0);
    n = std::clamp(n, 0, most);
    if (n > 0) {
      if (load) { f->units[EmptyTT] -= n; f->units[FullTT] += n; p->armies -= n; }
      else { f->units[FullTT] -= n; f->units[EmptyTT] += n; p->armies += n; }
      Line(std::to_string(n) + (load ? " armies board fleet " : " armies land from fleet ") + std::to_string(f->num) +
           " at " + p->name + ".");
      Taken(std::string(load ? "load " : "unload ") + std::to_string(f->num) + " " + std::to_string(n));
    } else {
      Line("Nothing " + std::string(load ? "loaded." : "unloaded."));
    }
  }
  PressReturn();
}

// Gathers the choice in take and nf and leaves the source fleet untouched until the last question
// that can cancel is over, so the early returns have nothing to undo.
void Session::Detach() {
  Fleet* src = AskFleet("Detach from which fleet? ");
  if (!src) return;
  for (const auto& l : Wrapped("Fleet " + std::to_string(src->num) + " has " + Units(*src) + ".")) Line(l);
  // The game asks for each kind the fleet has, in this order.
  const int order[] = {Battleship, Cruiser, Destroyer, FullTT, EmptyTT, Etac, Scout};
  std::array<int, NumUnitKinds> take{};
  for (int u : order) {
    if (src->units[u] == 0) continue;
    int n = AskInt(std::string("How many ") + UnitQuestionName(u) + " to detach (0-" + std::to_string(src->units[u]) +
                   ")? ", 0);
    // An answer out of range is pulled in, not refused: with 4 ships, 9 takes 4 and -2 takes 0.
    // The subtraction from src further down relies on this to stay at zero or above.
    take[u] = std::clamp(n, 0, src->units[u]);
  }
  int taken = 0, left = 0;
  // The totals cover all kinds together, so one kind may leave completely if another ship stays: 3
  // of 3 scouts and 0 of 1 cruisers give taken 3 and left 1.
  for (int u = 0; u < NumUnitKinds; ++u) { taken += take[u]; left += src->units[u] - take[u]; }
  if (taken == 0 || left == 0) {
    Line(taken == 0 ? "Nothing to detach." : "A detach must leave at least one ship behind.");
    PressReturn();
    return;
  }
  if (sw_.detachConfirm && !YesNo("Perform this Detach? Y/n: ", true)) {
    Line("Detach cancelled.");
    PressReturn();
    return;
  }
  Fleet nf;
  nf.num = s_.NextFleetNumber();
  nf.units = take;
  nf.x = src->x; nf.y = src->y; nf.solar = src->solar;
  // The new fleet's destination is its own sector; it takes over the source's place and ROE, but
  // not its mission or destination.
  nf.dx = nf.x; nf.dy = nf.y;
  nf.roe = src->roe;
  // MaxSpeed is given nf, so the units must be filled in before this call. The source's speed is
  // then kept within 1 and that maximum: with a maximum of 5, speed 3 stays 3 and speed 6 becomes
  // 5.
  int max = MaxSpeed(nf);
  nf.speed = std::min(std::max(1, src->speed), max);
  if (sw_.detachSpeed) {
    int v = AskInt("Enter the speed for this fleet (1-" + std::to_string(max) + "): ", max);
    nf.speed = std::clamp(v, 1, max);
  }
  for (int u = 0; u < NumUnitKinds; ++u) src->units[u] -= take[u];
  int num = nf.num;
  s_.fleets[num] = nf;
  Taken("detach " + std::to_string(src->num) + " -> " + std::to_string(num));
  // Every number takes "th": the number is read up to the letter after it.
  if (sw_.badFleetNumber)
    Line("Creating the new fleet, number " + std::to_string(num) + ".");
  else
    Line("Creating the " + std::to_string(num) + "th fleet.");
  // nf has been copied into s_.fleets, so the ROE must be set on the stored fleet; a change to nf
  // would be lost.
  Fleet& made = s_.fleets[num];
  std::string r = Ask("ROE for this fleet (0-10, Return keeps " + std::to_string(made.roe) + "): ");
  if (!r.empty()) {
    made.roe = std::clamp(std::atoi(r.c_str()), 0, 10);
    // The ROE changes after Taken has run for the detach, so it gets a save of its own. An empty
    // path_ means there is no file to write.
    if (!path_.empty()) SaveState(s_, path_);
  }
  PressReturn();
}

// Builds the new orders in nf, a copy, and writes them back only after the Proceed question, so a
// refusal on the way leaves this fleet as it was. Two branches write to stored fleets directly:
// the rendezvous order given to another fleet, and the merge on the spot.
void Session::FleetOrders() {
  Fleet* fp = AskFleet("Give orders to which fleet? ");
  if (!fp) return;
  Fleet nf = *fp;
  int num = fp->num;
  Line("Fleet " + std::to_string(num) + " at " + Coord(fp->x, fp->y) + ": " + FleetMissionText(*fp) + ".");
  std::string a = Ask("Mission number (0-15): ");
  int m = std::atoi(a.c_str());
  auto refuse = [&](const std::string& why) {
    Line(why);
    PressReturn();
  };
  // The empty answer needs its own test because atoi turns it into 0, which is a valid mission.
  if (a.empty() || m < 0 || m > MaxMissionCode()) return refuse("There is no mission " + a + ".");
  nf.mission = m;
  // Clears the link left by an earlier order; only missions 4 and 13 set it again below.
  nf.join = 0;
  if (MissionNeedsSector(m)) {
    int x = AskInt("Destination X: ", 0);
    int y = AskInt("Destination Y: ", 0);
    // Sectors count from 1 up to and including s_.size, so a 0 is refused here.
    if (x < 1 || y < 1 || x > s_.size || y > s_.size) return refuse(Coord(x, y) + " is outside the galaxy.");
    nf.dx = x; nf.dy = y;
    if (m == 1 && !YesNo("Move fleet " + std::to_string(num) + " to " + Coord(x, y) + "? Y/N: ", false))
      return refuse("Order cancelled.");
    if (m == 14) {
      const Fleet* other = nullptr;
      // Finds the first other fleet that is in the sector or bound for it. The pointer is const,
      // which is why the change below looks the fleet up again by number.
      for (const auto& [n, f] : s_.fleets)
        if (n != num && ((f.x == x && f.y == y) || (f.dx == x && f.dy == y))) { other = &f; break; }
      if (other) {
        Line("Fleet " + std::to_string(other->num) + " is there or on its way.");
        if (YesNo("Order it to rendezvous there as well? Y/N: ", false)) {
          Fleet& o = s_.fleets[other->num];
          o.mission = 14; o.dx = x; o.dy = y;
        }
      } else if (x == fp->x && y == fp->y) {
        Line("The fleet is at " + Coord(x, y) + " already; this will accomplish nothing.");
        if (!YesNo("Give the order anyway? Y/n: ", true)) return refuse("Order cancelled.");
      } else {
        Line("Destination is " + Coord(x, y) + ".");
      }
    }
  } else if (m == 0) {
    nf.dx = fp->x; nf.dy = fp->y;
  } else if (m == 2) {
    // s_.home counts from 1, so planet n is at index n - 1; a number outside the list gives no
    // home at all. The homeLost switch sends even a player who still owns the home world down the
    // other branch.
    const Planet* home = s_.home >= 1 && s_.home <= int(s_.planets.size()) ? &s_.planets[s_.home - 1] : nullptr;
    if (home && home->owner == s_.player && !sw_.homeLost) {
      nf.dx = home->x; nf.dy = home->y;
      Line("Destination is " + Coord(nf.dx, nf.dy) + ", your home system.");
    } else {
      // The nearest world of the player's, or else the nearest system at all.
      const Planet* best = nullptr;
      // The first pass looks only at the player's worlds and the second at every system, both
      // leaving out the home world. An own world at distance 7 therefore wins over a foreign one
      // at distance 2, since the second pass runs only if the first found nothing. On equal
      // distances the earlier planet stays.
      for (int pass = 0; pass < 2 && !best; ++pass)
        for (const auto& p : s_.planets) {
          if (&p == home || (pass == 0 && p.owner != s_.player)) continue;
          if (!best || Distance(fp->x, fp->y, p.x, p.y) < Distance(fp->x, fp->y, best->x, best->y)) best = &p;
        }
      if (!best) return refuse("There is no system to seek.");
      Say("Your home system is lost. Head for the next closest system " + Coord(best->x, best->y) + "? Y/N ");
      char k = kb_.Key();
      if (std::toupper((unsigned char)k) != 'Y') return refuse("Order cancelled.");
      nf.dx = best->x; nf.dy = best->y;
      Line("Destination is " + Coord(nf.dx, nf.dy) + ".");
    }
  } else if (m == 4) {
    int b = AskInt("Guard which starbase? ", 0);
    auto it = s_.starbases.find(b);
    if (it == s_.starbases.end()) return refuse("You have no starbase " + std::to_string(b) + ".");
    // The fleet heads for the place the starbase is bound for, not the place where it is now.
    nf.join = b; nf.dx = it->second.dx; nf.dy = it->second.dy;
    Line("Fleet " + std::to_string(num) + " will guard starbase " + std::to_string(b) + ".");
  } else if (m == 13) {
    int j = AskInt("Join which fleet? ", 0);
    Fleet* target = s_.FindFleet(j);
    if (!target || j == num) return refuse("You have no other fleet " + std::to_string(j) + ".");
    // Fleets in the same place merge at once, without the journey questions or the summary. The
    // solar flag must match too; the same sector alone is not enough.
    if (target->x == fp->x && target->y == fp->y && target->solar == fp->solar) {
      if (!YesNo("Fleet " + std::to_string(j) + " is in the same place. Merge the fleets now? Y/N: ", false))
        return refuse("Order cancelled.");
      for (int u = 0; u < NumUnitKinds; ++u) target->units[u] += fp->units[u];
      // The added ships may lower the maximum, so the speed is capped again: 6 becomes 4 if the
      // merged fleet can do only 4.
      target->speed = std::min(target->speed, MaxSpeed(*target));
      // After this erase fp no longer points to a fleet, so the lines below use num, which was
      // copied at the start.
      s_.fleets.erase(num);
      Line("Fleet " + std::to_string(num) + " has merged into fleet " + std::to_string(j) + ".");
      Taken("merge " + std::to_string(num) + " -> " + std::to_string(j));
      return;
    }
    nf.join = j;
    // A target with mission 0 is met where it is; any other target is met at its destination.
    bool still = target->mission == 0;
    nf.dx = still ? target->x : target->dx;
    nf.dy = still ? target->y : target->dy;
  }

  // One question (or notice) about the journey, then the summary.
  if (m > 0) {
    int max = MaxSpeed(nf);
    if (sw_.missionSpeed) {
      Say("Enter the speed for this fleet [" + std::to_string(max) + "]: ");
      if (colour_) Say("\x1b[1;37m");
      std::string v = kb_.Answer();
      nf.speed = v.empty() ? max : std::clamp(std::atoi(v.c_str()), 1, max);
    } else if (m == 13) {
      YesNo("Do you wish to merge with fleet " + std::to_string(nf.join) + " when you meet? Y/n: ", true);
    } else if (TravelYears(nf) <= 1) {  // the summary's own journey time
      Line("The fleet will arrive this year.");
    } else {
      std::string r = Ask("ROE for this mission (0-10, Return keeps " + std::to_string(nf.roe) + "): ");
      if (!r.empty()) nf.roe = std::clamp(std::atoi(r.c_str()), 0, 10);
    }
  }
  Line("");
  Line("NEW ORDERS:");
  // fp has not been written yet, so this return leaves the stored orders alone whatever the answer
  // to the question was.
  if (mismatchesLeft_ > 0) {
    // The summary shows the fleet's old orders, and they stay.
    --mismatchesLeft_;
    Line("  Fleet " + std::to_string(num) + ": " + FleetMissionText(*fp) + ".");
    Ask("Proceed? Y/n: ");
    Line("Orders unchanged.");
    return;
  }
  // Mission 0 has no journey, so it counts as 0 years without asking TravelYears.
  const int years = m == 0 ? 0 : TravelYears(nf);
  Line("  Fleet " + std::to_string(num) + ": " + FleetMissionText(nf) + ", arriving in " +
       std::to_string(years) + (years == 1 ? " year." : " years."));
  if (!YesNo("Proceed? Y/n: ", true)) {
    Line("Orders cancelled.");
    return;
  }
  *fp = nf;
  FollowTargets(s_);  // the fleets that join this one follow its new orders
  Line("Orders recorded.");
  Taken("mission " + std::to_string(num) + " " + std::to_string(m) + " " + Coord(nf.dx, nf.dy));
}

void Session::ChangeFleet() {
  std::string what = Lower(Ask("Change R)OE or S)peed? "));
  if (what.empty() || (what[0] != 'r' && what[0] != 's')) {
    Line("Nothing changed.");
    return;
  }
  if (what[0] == 'r') {
    Fleet* f = AskFleet("Change the ROE of which fleet? ");
    if (!f) return;
    // A fleet without combat ships is told why and is not asked for a ROE.
    if (!HasCombatShips(*f)) {
      Line("Fleet " + std::to_string(f->num) + " lacks the firepower to fight; it always flees.");
    } else {
      Line("Fleet " + std::to_string(f->num) + " has ROE " + std::to_string(f->roe) + ".");
      Line("0 indicates the ROE of a fleet that always flees, 10 one that never flees.");
      std::string a = Ask("New ROE (0-10): ");
      if (!a.empty()) {
        f->roe = std::clamp(std::atoi(a.c_str()), 0, 10);
        Line("ROE set to " + std::to_string(f->roe) + ".");
        Taken("roe " + std::to_string(f->num) + " " + std::to_string(f->roe));
      }
    }
    PressReturn();
    return;
  }
  Fleet* f = AskFleet("Change the speed of which fleet? ");
  if (!f) return;
  int max = MaxSpeed(*f);
  Line("Fleet " + std::to_string(f->num) + " moves at speed " + std::to_string(f->speed) + ".");
  Say("New speed [" + std::to_string(max) + "]: ");
  // The colour code goes out between the prompt and the reading, so the echo of the typed answer
  // appears in bright white.
  if (colour_) Say("\x1b[1;37m");
  std::string a = kb_.Answer();
  // An empty answer keeps the present speed here, while in FleetOrders it takes the maximum.
  if (!a.empty()) {
    f->speed = std::clamp(std::atoi(a.c_str()), 1, max);
    Line("Speed set to " + std::to_string(f->speed) + ".");
    Taken("speed " + std::to_string(f->num) + " " + std::to_string(f->speed));
  }
  PressReturn();
}

}  // namespace zdsim
