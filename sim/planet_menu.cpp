// The planet database ("t") and the planet commands: tax rate, details, build queues.
#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "rules.h"
#include "session.h"

namespace zdsim {

namespace {
// The cast matters: tolower is undefined for negative char values, which bytes above 127 can be.
std::string Lower(std::string s) {
  for (auto& c : s) c = char(std::tolower((unsigned char)c));
  return s;
}
}  // namespace

// Collects pointers to the matching planets first, so that counting and listing share one filter.
// Nothing here alters the planet list, which keeps those pointers valid.
void Session::PlanetDatabase() {
  if (sw_.noPlanetData) {
    Line("The planet database is being rebuilt by the maintenance program.");
    PressReturn("(Press Return)");
    return;
  }
  std::string which = Lower(Ask("Which planets? A)ll, M)ine, O)thers, U)nowned [A]->"));
  std::string form = Lower(Ask("L)ist or C)ount? "));
  std::vector<const Planet*> rows;
  for (const auto& p : s_.planets) {
    // Return alone counts as A. A letter outside the four choices matches no planet and gives an
    // empty list.
    bool take = which.empty() || which[0] == 'a' || (which[0] == 'm' && p.owner == s_.player) ||
                (which[0] == 'o' && p.owner != s_.player && p.owner != OwnerNone) ||
                (which[0] == 'u' && p.owner == OwnerNone);
    if (take) rows.push_back(&p);
  }
  if (!form.empty() && form[0] == 'c') {
    Line(std::to_string(rows.size()) + " planets.");
    PressReturn("(Press Return)");
    return;
  }
  bool nonstop = Lower(Ask("Return to page, NS for non-stop: ")) == "ns";
  Lines_(PlanetListHead(s_));
  for (size_t i = 0; i < rows.size(); ++i) {
    Line(PlanetRow(*rows[i]));
    // Pauses after every 16th row unless it is the last: 32 rows bring one question, after row 16,
    // and none at the end.
    if (!nonstop && (i + 1) % 16 == 0 && i + 1 < rows.size()) {
      int more = AskMore();
      if (more == 1) nonstop = true;
      if (more == 2) break;
    }
  }
  PressReturn("(Press Return)");
}

// Stays in its loop until Q; the subcommands return here. A lost line leaves by exception instead,
// thrown while input is read or an order recorded.
void Session::PlanetMenu() {
  if (!expert_) {
    Line("");
    Line("Planet Menu:  T) Tax rate  D) Details  B) Build  A) Acknowledge reports\r\n             Q) Quit");
  }
  while (true) {
    std::string c = MenuPrompt("PLANET COMMAND");
    if (c == "q") return;
    if (c == "t") TaxRate();
    else if (c == "d") PlanetDetails();
    else if (c == "b") BuildMenu();
    else if (c == "a") {
      if (YesNo("Acknowledge all planetary status reports? Y/N: ", false))
        Line("All planetary status reports acknowledged.");
    } else if (c == "?") {
      Line("Planet Menu:  T) Tax rate  D) Details  B) Build  A) Acknowledge reports\r\n             Q) Quit");
    } else {
      Line("Unknown command '" + c + "'.");
    }
  }
}

void Session::TaxRate() {
  Line("The current tax rate is " + std::to_string(s_.taxrate) + "%.");
  std::string a = Ask("New tax rate (0-50, Return keeps it): ");
  if (a.empty()) return;
  int rate = std::atoi(a.c_str());
  // The digit test catches words, which atoi turns into a valid-looking 0: "abc" would otherwise
  // set the tax to 0%.
  if (rate < 0 || rate > 50 || !std::isdigit((unsigned char)a[0])) {
    Line("The tax rate must be 0 to 50.");
    return;
  }
  s_.taxrate = rate;
  Line("The tax rate is now " + std::to_string(rate) + "%.");
  // Comes after the new rate is stored, because Taken saves the state as it stands at the call.
  Taken("tax " + std::to_string(rate));
}

// Builds a list of worlds, one or many, and prints them through the same loop. A wrong coordinate
// leaves the list empty, so just the heading follows the notice.
void Session::PlanetDetails() {
  std::string a = Lower(Ask("Details of: L)ist all your worlds, or a world's X: "));
  std::vector<const Planet*> worlds;
  if (a.empty() || a[0] == 'l' || a[0] == 'a') {
    for (const auto& p : s_.planets)
      if (p.owner == s_.player) worlds.push_back(&p);
  } else {
    int x = std::atoi(a.c_str());
    int y = AskInt("And its Y: ", 0);
    if (const Planet* p = PlanetOfMineAt(x, y)) worlds.push_back(p);
    else Line("You do not rule a world at " + Coord(x, y) + ".");
  }
  Lines head = PlanetDetailsHead(s_);
  bool nonstop = false;
  if (sw_.paging == Paging::Nonstop) {
    nonstop = NonstopQuestion();  // stands in for the head's first, blank line
    // Needs a heading of at least one line; erasing from an empty one is undefined.
    head.erase(head.begin());
  }
  Lines_(head);
  for (size_t i = 0; i < worlds.size(); ++i) {
    Lines_(PlanetDetailsBlock(s_, *worlds[i]));
    // Three worlds make a page here, since a world takes a block of lines rather than a row. Other
    // paging modes never stop in this loop.
    if (sw_.paging == Paging::More && !nonstop && (i + 1) % 3 == 0 && i + 1 < worlds.size()) {
      int more = AskMore();
      if (more == 1) nonstop = true;
      if (more == 2) break;
    }
  }
}

// Works on a single world for the whole visit. The choice is skipped when the player rules just
// one, and past the checks below p is never null.
void Session::BuildMenu() {
  std::vector<Planet*> mine;
  for (auto& p : s_.planets)
    if (p.owner == s_.player) mine.push_back(&p);
  if (mine.empty()) {
    Line("You rule no world to build on.");
    PressReturn();
    return;
  }
  Planet* p = mine.front();
  if (mine.size() > 1) {
    int x = AskInt("Build on which world? Enter its X coordinate: ", 0);
    int y = AskInt("Enter its Y coordinate: ", 0);
    p = PlanetOfMineAt(x, y);
    if (!p) {
      Line("You do not rule a world at " + Coord(x, y) + ".");
      PressReturn();
      return;
    }
  }
  // Captures by reference and recomputes at each call, so it shows the queue as it is after new
  // orders.
  auto spentLine = [&] {
    int spent = SpentPoints(*p), limit = SpendLimit(s_, *p);
    Line("You have spent " + std::to_string(spent) + " of " + std::to_string(limit) + " points on " + p->name +
         " this year;");
    Line(std::to_string(std::max(0, limit - spent)) + " points available.");
  };
  auto menu = [&] {
    if (!expert_) Line("Build Menu:  S) Select builds  A) Abort all builds  L) List the queue  Q) Quit");
  };
  Line("");
  Line("World " + p->name + " at " + Coord(p->x, p->y));
  spentLine();
  menu();
  while (true) {
    std::string c = MenuPrompt("BUILD COMMAND");
    if (c == "q") return;
    if (c == "?") { menu(); continue; }
    if (c == "l") {
      bool any = false;
      for (int k = 0; k < NumBuildKinds; ++k)
        if (p->builds[k]) { Line("  " + std::to_string(p->builds[k]) + " " + BuildName(k)); any = true; }
      if (!any) Line("  Nothing is being built.");
      continue;
    }
    if (c == "a") {
      if (SpentPoints(*p) == 0) {
        Line("Nothing is being built on " + p->name + ".");
        PressReturn();
        continue;
      }
      bool sure = true;
      // Asks at least once, even with abortPrompts at 0, and the first No ends the questions. With
      // 2, the second wording follows a Yes to the first.
      for (int i = 0; i < std::max(1, sw_.abortPrompts) && sure; ++i)
        sure = YesNo(i == 0 ? "Do you wish to abort all builds on " + p->name + "? Y/N: "
                            : std::string("Are you sure you wish to abort them? Y/N: "),
                     false);
      if (!sure) {
        Line("The builds are kept.");
      } else {
        // The sum must be taken before the queue is cleared, or it would report 0. Nothing is
        // added to p->stored, because queued builds are not deducted from it until maintenance.
        int back = SpentPoints(*p);
        p->builds.fill(0);
        Line("All builds on " + p->name + " aborted; " + std::to_string(back) + " points returned.");
        Taken("abort builds " + Coord(p->x, p->y));
      }
      PressReturn();
      continue;
    }
    if (c == "s") {
      Line("  1) destroyers         5    5) troop transports   5    9) armies             2");
      Line("  2) cruisers          15    6) ETACs             20   10) ground batteries  20");
      Line("  3) battleships       45    7) starbases         50");
      Line("  4) scouts            15");
      while (true) {
        std::string a = Ask("Build number (0 ends): ");
        // Return alone repeats the question; it takes a 0, or text that atoi reads as 0, to leave
        // the loop.
        if (a.empty()) continue;
        int number = std::atoi(a.c_str());
        if (number == 0) break;
        // Menu numbers are not table indexes: number 1, destroyers, is kind 2.
        int kind = BuildKindOfMenuNumber(number);
        if (kind < 0) {
          Line("There is no build number " + a + ".");
          continue;
        }
        int count = AskInt(std::string("How many ") + BuildName(kind) + "? ", 0);
        // Zero, a negative count or plain Return drops this item and goes back to the build
        // number.
        if (count <= 0) continue;
        int cost = count * BuildCost(kind);
        // What is already queued counts against the limit. With a limit of 60 and two cruisers
        // queued (30 points), 30 are left: three more cruisers at 45 are refused, two are
        // accepted.
        int left = SpendLimit(s_, *p) - SpentPoints(*p);
        if (cost > left) {
          Line("Not enough points: " + std::to_string(cost) + " needed, " + std::to_string(std::max(0, left)) +
               " available.");
          continue;
        }
        // Adds to earlier orders of the same kind. Stored points stay untouched, so SpentPoints
        // must be subtracted wherever the remaining budget is shown or checked.
        p->builds[kind] += count;
        Line(std::to_string(count) + " " + BuildName(kind) + " queued for " + std::to_string(cost) + " points.");
        Taken("build " + Coord(p->x, p->y) + " " + std::to_string(count) + " " + BuildName(kind));
      }
      spentLine();
      continue;
    }
    Line("Unknown command '" + c + "'.");
  }
}

}  // namespace zdsim
