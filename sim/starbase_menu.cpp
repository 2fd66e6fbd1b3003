// The starbase commands: the starbase list, moving and halting a starbase.
#include <cctype>
#include <cstdlib>

#include "rules.h"
#include "session.h"

namespace zdsim {

namespace {
const char* const kMenu = "Starbase Menu:  S) Starbase status list   M) Move or halt a starbase   Q) Quit";
}

// In expert mode the menu is not shown on entry, but ? still prints it.
void Session::StarbaseMenu() {
  if (!expert_) {
    Line("");
    Line(kMenu);
  }
  while (true) {
    std::string c = MenuPrompt("STARBASE COMMAND");
    if (c == "q") return;
    if (c == "s") StarbaseList();
    else if (c == "m") StarbaseMove();
    else if (c == "?") Line(kMenu);
    else Line("Unknown command '" + c + "'.");
  }
}

void Session::StarbaseList() {
  // The switch makes the list look empty even when the state has starbases.
  if (sw_.noStarbases || s_.starbases.empty()) {
    // Two lines follow the notice before the prompt.
    Line("You have no starbases.");
    Line("");
    Line("");
    return;
  }
  Ask("List starbases: I)nformation or B)rief? ");
  bool nonstop = false;
  if (sw_.paging == Paging::Nonstop) nonstop = NonstopQuestion();
  Lines_(StarbaseListHead(s_));
  size_t i = 0, n = s_.starbases.size();
  for (const auto& [num, b] : s_.starbases) {
    Line(StarbaseRow(s_, b));
    ++i;
    // A page ends after 8 rows and also at the last row. With 10 starbases, Return paging pauses
    // after rows 8 and 10, while More paging asks after row 8 alone, as nothing would follow row
    // 10.
    bool pageEnd = i % 8 == 0 || i == n;
    if (!pageEnd || nonstop) continue;
    if (sw_.paging == Paging::Return) {
      PressReturn();
    } else if (sw_.paging == Paging::More && i < n) {
      int more = AskMore();
      if (more == 1) nonstop = true;
      if (more == 2) break;
    }
  }
}

// Checks and confirms everything before touching the starbase, so any early return leaves its
// orders as they were.
void Session::StarbaseMove() {
  int num = AskInt("Move which starbase? ", 0);
  auto it = s_.starbases.find(num);
  if (it == s_.starbases.end()) {
    Line("You have no starbase " + std::to_string(num) + ".");
    return;
  }
  Starbase& b = it->second;
  bool moving = b.dx != b.x || b.dy != b.y;
  Line("Starbase " + std::to_string(num) + " is at " + Coord(b.x, b.y) +
       (moving ? ", moving to " + Coord(b.dx, b.dy) : std::string()) + ".");
  std::string a = Ask("Destination X, or Y to halt it where it is: ");
  // A halt is stored as a destination equal to the present place, the same test that defines
  // moving above. It takes effect without a confirmation.
  if (!a.empty() && std::toupper((unsigned char)a[0]) == 'Y') {
    b.dx = b.x;
    b.dy = b.y;
    FollowTargets(s_);  // its guards go where it goes
    Line("Starbase " + std::to_string(num) + " halts at " + Coord(b.x, b.y) + ".");
    Taken("halt starbase " + std::to_string(num));
    return;
  }
  int x = std::atoi(a.c_str());
  int y = AskInt("Destination Y: ", 0);
  // Sectors count from 1, so an empty or non-numeric answer, read as 0, ends here too.
  if (x < 1 || y < 1 || x > s_.size || y > s_.size) {
    Line(Coord(x, y) + " is outside the galaxy.");
    return;
  }
  if (!YesNo("Move starbase " + std::to_string(num) + " to " + Coord(x, y) + "? Y/N: ", false)) {
    Line("Order cancelled.");
    return;
  }
  // Maintenance moves a starbase one step a year, so distance and years are equal: (2,3) to (5,1)
  // takes 3 + 2 = 5.
  int years = Distance(b.x, b.y, x, y);
  if (!YesNo("Starbases move one sector a year; this takes " + std::to_string(years) + (years == 1 ? " year" : " years") +
                 ". Confirm? Y/N: ",
             false)) {
    Line("Order cancelled.");
    return;
  }
  b.dx = x;
  b.dy = y;
  // Has to run between the new destination and Taken, so that the saved state already holds the
  // guards' new course.
  FollowTargets(s_);  // its guards go where it goes
  Line("Starbase " + std::to_string(num) + " will move to " + Coord(x, y) + ".");
  Taken("move starbase " + std::to_string(num) + " " + Coord(x, y));
}

}  // namespace zdsim
