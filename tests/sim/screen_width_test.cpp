// A whole session that opens every screen and gives every order, read as an 80-column
// terminal shows it: no line may be wider than the screen.
#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "galaxy.h"
#include "peer.h"
#include "rules.h"

using namespace zdsim;

namespace {

// The widest column each screen line reaches; escape sequences take no room.
struct Widest {
  size_t width = 0;
  std::string line;
};
// Follows the cursor in col and the furthest column of the current line in reach. line gathers
// every printed character, overwritten ones too, so it serves to identify a line in a failure
// message and can be longer than the width.
Widest WidestLine(const std::string& shown) {
  Widest w;
  std::string line;
  size_t col = 0, reach = 0;
  for (char c : shown) {
    if (c == '\x1b') continue;  // the recording keeps ESC alone for a sequence
    if (c == '\n') {
      // The strict comparison keeps the first of several equally wide lines.
      if (reach > w.width) w = {reach, line};
      line.clear();
      col = reach = 0;
    } else if (c == '\r') {
      // Only the cursor goes back; reach stays. "abcdef\rxy" therefore still counts 6 columns,
      // though only two are written again.
      col = 0;
    } else if (c == '\b') {
      // The cursor stops at column 0. In "abc\b\bxyz" it goes from 3 back to 1 and then on to 4,
      // so the width is 4 and not 6.
      if (col) --col;
    } else {
      ++col;
      reach = std::max(reach, col);
      line += c;
    }
  }
  // The last line may have no line feed after it and would otherwise go unmeasured.
  if (reach > w.width) w = {reach, line};
  return w;
}

TEST(ScreenMeasure, CountsColumnsNotBytes) {
  struct Case { const char* shown; size_t width; };
  const Case cases[] = {
      {"abc\r\nde\r\n", 3},
      {"\x1b" "abc\x1b\r\n", 3},
      {"abcdef\rxy\r\n", 6},
      {"abc\b\bxyz\r\n", 4},
      {"", 0},
      {"one\r\ntwo lines, the second wider", 27},
  };
  for (const auto& c : cases) EXPECT_EQ(WidestLine(c.shown).width, c.width) << c.shown;
}

// A question and the answers to it, one each time it is asked, then `otherwise`.
struct Answer {
  std::string question;
  // Used up from the front, one per asking, so the order must be the order in which the session
  // reaches the question.
  std::deque<std::string> given;
  std::string otherwise = "\r";
};

// Plays a session by reacting to what the game asks instead of following a fixed script, so one
// table serves sessions in which different questions appear. A question that never comes is no
// error; one that is missing from the table leaves Run waiting until the peer gives up and throws.
class Walk {
 public:
  Walk(Peer& p, std::vector<Answer> answers, std::deque<std::string> commands)
      : p_(p), answers_(std::move(answers)), commands_(std::move(commands)) {}

  // Answers every question; gives the next command at every menu prompt until none is left.
  void Run() {
    // The questions keep the order of answers_ and the menu prompt comes last. LookForMany counts
    // from 1, so a result equal to the size means a menu and any other k belongs to answers_[k -
    // 1].
    std::vector<std::string> texts;
    for (const auto& a : answers_) texts.push_back(a.question);
    texts.push_back(" COMMAND -> ");
    while (true) {
      size_t k = size_t(p_.LookForMany(texts));
      if (k == texts.size()) {
        // A fatal assertion returns from Run only; the calling test carries on after it.
        ASSERT_FALSE(commands_.empty()) << "a menu prompt after the last command";
        std::string c = commands_.front();
        commands_.pop_front();
        p_.Send(c + "\r");
        // Leaving the game brings no further prompt, so Run must stop here, and "q;y" has to be
        // the last command in the list.
        if (c == "q;y") return;
        continue;
      }
      // A reference, so that the answer taken out below stays used up the next time the question
      // comes.
      Answer& a = answers_[k - 1];
      std::string reply = a.otherwise;
      if (!a.given.empty()) {
        reply = a.given.front();
        a.given.pop_front();
      }
      p_.Send(reply);
    }
  }

 private:
  Peer& p_;
  std::vector<Answer> answers_;
  std::deque<std::string> commands_;
};

// A number as it is typed at a prompt, with Return after it.
std::string N(int v) { return std::to_string(v) + "\r"; }

// A game made to fill the columns: many planets, fleets and starbases for multi-digit numbers, and
// the player's worlds with long names and large stocks.
State WideGame() {
  NewGameOptions o;
  o.seed = 77;
  o.size = 45;
  o.planets = 125;
  o.fleets = 40;
  o.starbases = 12;
  o.empires = 30;
  o.year = 3999;
  State s = NewGame(o);
  // The longest names the game keeps, large numbers everywhere a listing shows one.
  for (auto& p : s.planets)
    if (p.owner == s.player) { p.name = "Abcdefghijklmnopqrst"; p.stored = 9999; p.armies = 999; p.prod = p.maxprod; }
  return s;
}

// The parameter picks a set of switches: 0 leaves the defaults, 1 turns on the optional questions
// with "More" paging, 2 pages without stopping.
class ScreenWidth : public ::testing::TestWithParam<int> {};

TEST_P(ScreenWidth, NoLineOfAWholeSessionIsWiderThan80Columns) {
  State s = WideGame();
  Switches sw;
  if (GetParam() == 1) {
    sw.viewFirst = sw.world = sw.missionSpeed = sw.detachConfirm = sw.detachSpeed = sw.homeLost = true;
    sw.paging = Paging::More;
    sw.abortPrompts = 2;
  }
  if (GetParam() == 2) sw.paging = Paging::Nonstop;

  // The fleets the orders go to: one at the player's first world with ships of every kind.
  Planet* home = nullptr;
  for (auto& p : s.planets)
    if (p.owner == s.player) { home = &p; break; }
  ASSERT_TRUE(home);
  std::vector<Fleet*> fleets;
  for (auto& [n, f] : s.fleets) fleets.push_back(&f);
  // One fleet for f1 and three for the orders below.
  ASSERT_GE(fleets.size(), 4u);
  Fleet& f1 = *fleets[0];
  f1.x = home->x; f1.y = home->y; f1.solar = true;
  // Three-digit counts of every kind, so that loading, unloading and detaching all have ships to
  // work on and the listings are wide.
  for (int u = 0; u < NumUnitKinds; ++u) f1.units[u] = 100 + u;
  for (int i = 1; i < 4; ++i) {
    Fleet& f = *fleets[i];
    // Puts the three fleets at (2,2), (3,3) and (4,4), each in a sector of its own and, with its
    // destination there too, standing still.
    f.x = f.y = 1 + i; f.solar = false; f.mission = 0; f.dx = f.x; f.dy = f.y;
    f.units = {}; f.units[Battleship] = 10 * i; f.units[Scout] = 1;
  }
  // The numbers are copied out before the session starts, since its orders can change the fleets.
  const int a = fleets[1]->num, b = fleets[2]->num, c = fleets[3]->num;
  auto base1 = s.starbases.begin(), base2 = std::next(base1);
  const Starbase& near = base1->second;
  // One sector to the side of the first starbase, or to the other side at the edge of the map: at
  // x = 45 it gives 44. Its y is kept, which makes the one-year move looked for among the
  // landmarks.
  const int nearX = near.x < s.size ? near.x + 1 : near.x - 1;
  // Any empire but the player's own, to send the message to.
  const int other = s.player == 1 ? 2 : 1;

  // Each list is matched to the commands below by order alone. The eight "o" commands take fleets
  // a, a, b, b, c, c, c and 999 with seven missions, as the last number is refused before a
  // mission is asked. "Destination Y" serves fleets and starbases alike: its first three answers
  // go with the three fleet X values, the last two with the starbase moves to (nearX, near.y) and
  // (1,1). An empty list gives the fallback every time.
  std::vector<Answer> answers = {
      {"Hit ENTER to begin.", {}},
      {"Press Return", {}},
      {"View the Introduction? Y/N: ", {"y\r"}},
      {"Read them? Y)es, N)o, NS=non-stop: ", {"y\r"}},
      {"delete ALL of these", {"n\r"}},
      {"What will you call it", {"Qwertyuiopasdfghjklzxcvbnm\r"}},
      {"Which planets?", {"a\r", "a\r"}},
      {"L)ist or C)ount? ", {"l\r", "c\r"}},
      {"Return to page, NS for non-stop: ", {}},
      {"More? Y)es, N)o, NS=non-stop: ", {}},
      {"non-stop? Y)es", {"n\r"}},
      {"New tax rate (0-50, Return keeps it): ", {"20\r", "99\r"}},
      {"Details of: L)ist", {"l\r", N(home->x)}},
      {"And its Y: ", {N(home->y)}},
      {"Build on which world? Enter its X coordinate: ", {N(home->x)}},
      {"Enter its Y coordinate: ", {N(home->y)}},
      {"Build number (0 ends): ", {"10\r", "1\r", "12\r", "0\r"}},
      {"How many ", {}, "1\r"},
      {"abort all builds on", {"y\r"}},
      {"Are you sure you wish to abort them?", {"y\r"}},
      {"Acknowledge all planetary", {"y\r"}},
      {"Report on: I)ntelligence", {"i\r"}},
      {"Send a message to which empire? ", {N(other)}},
      {"1->", {"A short note to a neighbour.\r"}},
      {"2->", {"\r"}},
      {"Send it to Empire #", {"y\r"}},
      {"Write another message? Y/N: ", {"n\r"}},
      {"Fleet list: I)nformation or S)hort? ", {"i\r"}},
      {"List fleets from number: ", {"1\r"}},
      {"Load transports of which fleet? ", {N(f1.num)}},
      {"Unload transports of which fleet? ", {N(f1.num)}},
      {"how many transports", {}, "1\r"},
      {"Detach from which fleet? ", {N(f1.num)}},
      {"Perform this Detach", {"y\r"}},
      {"Enter the speed for this fleet", {}},
      {"ROE for this fleet (0-10", {"5\r"}},
      {"Give orders to which fleet? ", {N(a), N(a), N(b), N(b), N(c), N(c), N(c), N(999)}},
      {"Mission number (0-15): ", {"1\r", "2\r", "4\r", "13\r", "14\r", "6\r", "0\r"}},
      {"Destination X: ", {"1\r", N(f1.x), N(s.size)}},
      {"Destination Y: ", {N(s.size), N(f1.y), "1\r", N(near.y), "1\r"}},
      {"Move fleet ", {"y\r"}},
      {"Order it to rendezvous there as well?", {"y\r"}},
      {"Give the order anyway? Y/n: ", {"y\r"}},
      {"Head for the next closest system", {"y"}},
      {"Guard which starbase? ", {N(base1->first)}},
      {"Join which fleet? ", {N(a)}},
      {"merge with fleet", {"y\r"}},
      {"ROE for this mission", {}},
      {"Proceed? Y/n: ", {"y\r"}},
      {"Change R)OE or S)peed? ", {"r\r", "s\r"}},
      {"Change the ROE of which fleet? ", {N(f1.num)}},
      {"New ROE (0-10): ", {"7\r"}},
      {"Change the speed of which fleet? ", {N(f1.num)}},
      {"New speed [", {"1\r"}},
      {"List starbases: I)nformation or B)rief? ", {"i\r"}},
      {"Move which starbase? ", {N(base1->first), N(base2->first)}},
      {"Destination X, or Y to halt it where it is: ", {N(nearX), "1\r"}},
      {"Move starbase ", {"y\r"}},
      {"Confirm? Y/N: ", {"y\r"}},
  };
  // One entry goes to each menu prompt, whichever menu shows it, so every command relies on the
  // ones before it having led to the right menu. Adding or removing one shifts all that follow,
  // and may call for a change in the answers too.
  std::deque<std::string> commands = {
      "?", "zz", "x", "x", "t", "t", "p",                      // main menu
      "?", "zz", "t", "t", "d", "d", "b",                      // planets
      "?", "l", "s", "l", "a", "q",                            // builds
      "a", "q", "g",                                           // planets, main
      "?", "zz", "p", "o", "c",                                // general
      "l", "s", "q",                                           // the message editor
      "q", "f",                                                // general, main
      "?", "zz", "f", "l", "u", "d", "o", "o", "o", "o", "o", "o", "o", "o", "c", "c", "s",  // fleets
      "?", "zz", "s", "m", "m", "q",                           // starbases
      "q", "q;y"};                                             // fleets, main

  // Declared after s, so it is destroyed first and its thread has ended before the state it plays
  // on goes away.
  Peer p(s, sw);
  // Bytes are recorded as they are read, so this has to be set before the walk reads its first
  // one.
  p.recording = true;
  Walk(p, answers, commands).Run();
  p.WaitFor("back to");
  // Finish also reads what is left on the line, so the capture is complete before it is searched
  // and measured.
  EXPECT_EQ(p.Finish(), Session::End::Left);

  // The walk saw the screens it was meant to.
  for (const char* landmark : {"Introduction", "MAIN MENU:", "Database List", "PLANETARY DETAIL REPORT",
                               "10) ground batteries", "EMPIRE STATUS REPORT", "INTELLIGENCE REPORT",
                               "Message sent.", "Listing fleets", "th fleet.", "NEW ORDERS:",
                               "ROE set to 7.", "Speed set to 1.", "Listing starbases", "this takes 1 year.",
                               "You have no fleet 999."})
    EXPECT_NE(p.capture.find(landmark), std::string::npos) << landmark;
  Widest w = WidestLine(p.capture);
  EXPECT_LE(w.width, 79u) << w.line;  // the 80th column wraps on some terminals
}

// The function turns 0, 1 and 2 into readable test names; they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Switches, ScreenWidth, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& i) {
                           return std::string(i.param == 0 ? "Plain" : i.param == 1 ? "EveryQuestion" : "Nonstop");
                         });

}  // namespace
