/*
 * Runs one player's visit, from the opening screen through notices and world naming to the main
 * menu. Output collects in out_ and is sent when the keyboard needs a byte, since GetByte flushes
 * before it reads. A closed line travels as a LineClosed exception up to Run, so the dialogues
 * need no checks for it. Orders change the shared state first and then call Taken, which logs and
 * saves them.
 */
#include "session.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "rules.h"

namespace zdsim {

namespace {
// ANSI bold white. It stays on while the player types, until Echo adds the reset at the line end.
const char* const kInput = "\x1b[1;37m";
const char* const kReset = "\x1b[0m";
const char* const kTitle = "\x1b[1;33m";
const char* const kCls = "\x1b[2J\x1b[H";

std::string Lower(std::string s) {
  for (auto& c : s) c = char(std::tolower((unsigned char)c));
  return s;
}
}  // namespace

// The state and the port are held by reference and must outlive the session. The keyboard's
// callbacks capture this, so the object has to stay where it was built.
Session::Session(State& state, std::string statePath, Switches sw, Port& port)
    : s_(state), path_(std::move(statePath)), sw_(sw), port_(port),
      kb_([this] { return GetByte(); }, [this](const std::string& t) { Echo(t); }),
      mismatchesLeft_(sw.summaryMismatch) {}

// ---- output -------------------------------------------------------------

void Session::Say(const std::string& t) {
  out_ += t;
  // Marks the text as the program's own answer, which Flush may delay. Echo leaves the flag alone,
  // so typed characters come back without that wait.
  answerPending_ = true;
}

void Session::Line(const std::string& t) { Say(t + "\r\n"); }

void Session::Lines_(const Lines& ls) {
  for (const auto& l : ls) Line(l);
}

void Session::Echo(const std::string& t) {
  // Typed text shows in bright white; the colour ends before the line end, so the next
  // line of the screen begins with its own text.
  if (colour_ && t.size() >= 2 && t.compare(t.size() - 2, 2, "\r\n") == 0)
    out_ += t.substr(0, t.size() - 2) + kReset + "\r\n";
  else
    out_ += t;
}

// Sends the buffer, whole or in pieces. The delay happens once per flush, before the first byte,
// and only if something was said since the last one.
void Session::Flush() {
  if (out_.empty()) return;
  if (answerPending_ && sw_.delayMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(sw_.delayMs));
  answerPending_ = false;
  if (sw_.chunk <= 0) {
    port_.Put(out_.data(), out_.size());
  } else {
    // The last piece may be shorter: 10 bytes in chunks of 4 go out as 4, 4 and 2.
    for (size_t i = 0; i < out_.size(); i += size_t(sw_.chunk)) {
      port_.Put(out_.data() + i, std::min(out_.size() - i, size_t(sw_.chunk)));
      if (sw_.gapMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(sw_.gapMs));
    }
  }
  out_.clear();
}

int Session::GetByte() {
  // A question must reach the player before the wait for an answer begins; without this flush both
  // sides would wait.
  Flush();
  int c = port_.Get();
  if (c < 0) throw LineClosed();
  ++received_;
  // The byte that reaches the limit is counted but not handed on. dropped_ tells Run that this end
  // was ordered by a switch and not caused by the line.
  if (sw_.dropAfterBytes > 0 && received_ >= sw_.dropAfterBytes) {
    dropped_ = true;
    throw LineClosed();
  }
  return c;
}

// ---- input --------------------------------------------------------------

std::string Session::Ask(const std::string& question) {
  Say(question);
  if (colour_) Say(kInput);
  return kb_.Answer();
}

std::string Session::MenuPrompt(const char* name) {
  auto prompt = [this, name] {
    Say("\r\n" + std::string(name) + " ->" + " ");
    if (colour_) Say(kInput);
  };
  prompt();
  return Lower(kb_.Command(prompt));
}

// The default applies to an empty answer alone. Anything that does not start with Y means No, even
// where the default is Yes.
bool Session::YesNo(const std::string& question, bool byDefault) {
  std::string a = Ask(question);
  if (a.empty()) return byDefault;
  return std::toupper((unsigned char)a[0]) == 'Y';
}

void Session::PressReturn(const char* text) { Ask(std::string(text) + " "); }

// Text that is not a number gives 0, not byDefault, so callers have to cope with 0 as well.
int Session::AskInt(const std::string& question, int byDefault) {
  std::string a = Ask(question);
  return a.empty() ? byDefault : std::atoi(a.c_str());
}

int Session::AskMore() {
  std::string a = Lower(Ask("More? Y)es, N)o, NS=non-stop: "));
  // Has to be tested before the first letter is, because "ns" also begins with n and would stop
  // the list.
  if (a == "ns") return 1;
  if (!a.empty() && a[0] == 'n') return 2;
  return 0;
}

bool Session::NonstopQuestion() {
  std::string a = Lower(Ask("Show the list non-stop? Y)es, N)o, NS=non-stop: "));
  return a == "ns" || a == "y" || a == "yes";
}

// Call this as the last step of an order: it saves the state as it is now, and it may throw, so
// code after it might not run.
void Session::Taken(const std::string& what) {
  ++s_.orders;
  ++sessionOrders_;
  s_.log.push_back(std::to_string(s_.year) + " " + what);
  if (!path_.empty()) SaveState(s_, path_);
  // The drop comes after the save, so the order survives it. Flushing first lets the player see
  // the confirmation.
  if (sw_.dropAfterOrder > 0 && sessionOrders_ == sw_.dropAfterOrder) {
    Flush();
    dropped_ = true;
    throw LineClosed();
  }
}

// Gives null both for an empty sector and for a planet someone else owns, so callers have one case
// to handle.
Planet* Session::PlanetOfMineAt(int x, int y) {
  Planet* p = s_.PlanetAt(x, y);
  return p && p->owner == s_.player ? p : nullptr;
}

// Reports an unknown number itself and waits for Return; the caller just has to leave on null.
// Return alone asks for fleet 0.
Fleet* Session::AskFleet(const std::string& question) {
  int n = AskInt(question, 0);
  Fleet* f = s_.FindFleet(n);
  if (!f) {
    Line("You have no fleet " + std::to_string(n) + ".");
    PressReturn();
  }
  return f;
}

// ---- the session --------------------------------------------------------

Session::End Session::Run() {
  try {
    Introduction();
    Notices();
    if (sw_.world) NameWorld();
    // The menu returns when the player confirms leaving; a closed line arrives in the catch below.
    if (MainMenu()) {
      Flush();
      return End::Left;
    }
  } catch (const LineClosed&) {
    // After an ordered drop the unsent text is discarded, as it would be on a line cut at that
    // moment.
    if (!dropped_) Flush();
    return dropped_ ? End::Dropped : End::LineClosed;
  }
  return End::LineClosed;
}

void Session::Introduction() {
  Say(kCls);
  Say(std::string(kTitle) + "Zephran Dominion" + kReset + " door, game of " + std::to_string(s_.empires.size()) +
      " empires.\r\n");
  Line("Hit ENTER to begin.");
  // Whatever is typed here is ignored; the call just waits for the line to end.
  kb_.Answer();
  if (!sw_.viewFirst) {
    Say(kCls);
    Line("");
    Line(std::string(kTitle) + "          Z E P H R A N   D O M I N I O N" + kReset);
    Line("");
    Line("          A game of galactic conquest for up to 30 empires");
    Line("          Turn-based, one game year each day");
    Line("");
    PressReturn("Press Return to continue:");
  }
  bool view = YesNo("Would you like to View the Introduction? Y/N: ", false);
  if (view) {
    Line("");
    Line("Introduction");
    Line("");
    Line("Each empire starts with a home world of 100 production, 35 stored points,");
    Line("10 armies and 4 ground batteries. Build fleets, explore, colonize, conquer.");
    Line("Orders are carried out at the maintenance run, once per game year.");
    Line("");
    PressReturn();
  }
  // The header screen: from here on the screens are what the player's record starts with.
  Lines_(HeaderScreen(s_));
  // Input colour stays off through the notices and the naming of a world, until MainMenu turns it
  // on again. Both Ask and Echo look at this flag, so start and reset codes vanish together.
  colour_ = false;
  PressReturn("(Press Return)");
}

void Session::Notices() {
  bool wantReports = sw_.notices == "both" || sw_.notices == "reports";
  bool wantMessages = sw_.notices == "both" || sw_.notices == "messages";
  for (int kind = 0; kind < 2; ++kind) {
    bool reports = kind == 0;
    size_t n = reports ? s_.reports.size() : s_.messages.size();
    // A kind with nothing in it, or not selected by the notices switch, is passed over without a
    // question.
    if (n == 0 || !(reports ? wantReports : wantMessages)) continue;
    const char* what = reports ? "reports" : "messages";
    Line("");
    Line("You have " + std::to_string(n) + " undeleted " + what + ".");
    std::string a = Lower(Ask("Read them? Y)es, N)o, NS=non-stop: "));
    if (a == "ns" || a == "y" || a == "yes") {
      // Plain Yes pauses between items but not after the last, while NS prints straight through.
      bool paged = a != "ns";
      Line("");
      for (size_t i = 0; i < n; ++i) {
        if (reports) {
          Line("Report " + std::to_string(i + 1) + ": " + s_.reports[i]);
        } else {
          const auto& m = s_.messages[i];
          const Empire* e = s_.EmpireById(m.from);
          Line("Message " + std::to_string(i + 1) + " from Empire #" + std::to_string(m.from) + " " +
               (e ? e->name : "") + ", year " + std::to_string(m.year) + ":");
          Line("   " + m.text);
        }
        if (paged && i + 1 < n) PressReturn();
      }
      Line("");
    }
    // Asked whether or not the items were read, so declining to read still allows deletion. Return
    // keeps them.
    if (YesNo(std::string("Do you want to delete ALL of these ") + what + "? Y/N: ", false)) {
      if (reports) s_.reports.clear(); else s_.messages.clear();
      Line(std::string("All ") + what + " deleted.");
      Taken(std::string("delete ") + what);
    } else {
      Line(std::string("The ") + what + " are kept.");
    }
  }
}

void Session::NameWorld() {
  // Prefers the first of the player's worlds that still has the placeholder name, then falls back
  // to the first one owned. A player without worlds is not asked.
  Planet* world = nullptr;
  for (auto& p : s_.planets)
    if (p.owner == s_.player && p.name == "Not Named Yet") { world = &p; break; }
  if (!world)
    for (auto& p : s_.planets)
      if (p.owner == s_.player) { world = &p; break; }
  if (!world) return;
  Line("");
  Line("You have a world at " + Coord(world->x, world->y) + " that needs a name.");
  Say("What will you call it (Return leaves it as it is)? ");
  std::string name = kb_.Text();
  // For a name of nothing but spaces the search returns npos, and the erase empties the string.
  // That counts as no name, so the old one stays and no order is recorded.
  name.erase(0, name.find_first_not_of(' '));
  while (!name.empty() && name.back() == ' ') name.pop_back();
  // Cuts at 20 bytes, before the name is stored, shown and logged, so the three agree.
  if (name.size() > 20) name.resize(20);
  if (!name.empty()) {
    world->name = name;
    Line("The world at " + Coord(world->x, world->y) + " is now called " + name + ".");
    Taken("name " + Coord(world->x, world->y) + " " + name);
  }
}

void Session::ShowMainMenu() {
  Line("");
  Line("MAIN MENU:");
  Line("  T) Planet database        P) Planet commands     G) General commands");
  Line("  F) Fleet commands         X) Expert mode on/off  Q) Quit the game");
}

// Loops until the player quits and confirms it; a No at that question falls through to the next
// prompt. Expert mode switched here also silences the menu text on entering the planet and
// starbase menus.
bool Session::MainMenu() {
  ShowMainMenu();
  colour_ = true;
  while (true) {
    std::string c = MenuPrompt("MAIN COMMAND");
    if (c == "x") {
      expert_ = !expert_;
      Line(std::string("Expert mode is now ") + (expert_ ? "on." : "off."));
    } else if (c == "t") {
      PlanetDatabase();
    } else if (c == "p") {
      PlanetMenu();
    } else if (c == "g") {
      GeneralMenu();
    } else if (c == "f") {
      FleetMenu();
    } else if (c == "q") {
      if (YesNo("Do you really want to leave the game? Y/N: ", false)) {
        const Empire* me = s_.EmpireById(s_.player);
        Line("Returning you back to the BBS. Farewell, " + std::string(me ? me->ruler : "ruler") + ".");
        return true;
      }
    } else if (c == "?" || c == "m") {
      ShowMainMenu();
    } else {
      Line("Unknown command '" + c + "'. Type ? for the menu.");
    }
  }
}

}  // namespace zdsim
