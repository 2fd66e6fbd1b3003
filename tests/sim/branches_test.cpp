// Each switch puts the dialogue on the branch the driver must handle, seen through the
// driver's own waits.
#include <gtest/gtest.h>

#include "galaxy.h"
#include "peer.h"
#include "rules.h"

using namespace zdsim;

namespace {

State Game() {
  NewGameOptions o;
  o.seed = 9;
  return NewGame(o);
}

// Both waits matter: the second takes the Peer past the prompt, so a later wait for "->" can't be
// met by this one.
void ToFleetCommand(Peer& p) {
  ToMainCommand(p);
  p.Send("f\r");
  p.WaitFor("FLEET COMMAND");
  p.WaitFor("->");
}

TEST(Branches, ViewComesBeforeAnyPressReturn) {
  State s = Game();
  Switches sw;
  sw.viewFirst = true;
  Peer p(s, sw);
  p.Send("\r");
  // LookFor tells which of two texts comes first, true for the first one. False here means that
  // "View" was met before a "Press Return".
  EXPECT_FALSE(p.LookFor("Press Return", "View"));
  EXPECT_TRUE(p.LookFor("Introduction", "Press Return"));
}

TEST(Branches, NoticesAndTheWorldQuestionInTheirOrder) {
  // The segments are the positions, counted from 1, of the texts LookForMany finds. With notices
  // "both" and no world to name, 1 is the reports, 2 the messages and 5 the main menu.
  struct Case { const char* notices; bool world; std::vector<int> segments; };
  const Case cases[] = {
      {"both", false, {1, 2, 5}},
      {"messages", true, {2, 3, 5}},
      {"none", false, {5}},
  };
  for (const auto& c : cases) {
    State s = Game();
    Switches sw;
    sw.notices = c.notices;
    sw.world = c.world;
    Peer p(s, sw);
    p.Send("\r");
    if (p.LookFor("Press Return", "View")) p.Send("\r");
    p.WaitFor("Introduction");
    p.Send("\r");
    p.WaitFor("(Press Return)");
    p.Send("\r");
    std::vector<int> got;
    while (true) {
      int seg = p.LookForMany({"undeleted reports", "undeleted messages", "You have a world", "Press Return",
                               "MAIN COMMAND"});
      got.push_back(seg);
      if (seg == 5) break;
      // Both kinds of notice take the same two refusals, one to reading them and one to deleting
      // them all.
      if (seg <= 2) { p.Send("n\r"); p.WaitFor("delete ALL"); p.Send("n\r"); }
      else if (seg == 3) { p.Send("New Hope\r"); p.WaitFor("MAIN MENU:"); }
      else p.Send("\r");
    }
    EXPECT_EQ(got, c.segments) << c.notices;
    p.Send("q;y\r");
    p.WaitFor("back to");
    p.Finish();
    // The session works on s itself, so the name typed at the question is looked for there once
    // Finish has returned.
    if (c.world) {
      bool named = false;
      for (const auto& pl : s.planets) named |= pl.name == "New Hope";
      EXPECT_TRUE(named);
    }
  }
}

TEST(Branches, PlanetDataUnavailable) {
  State s = Game();
  Switches sw;
  sw.noPlanetData = true;
  Peer p(s, sw);
  ToMainCommand(p);
  p.Send("t\r");
  EXPECT_FALSE(p.LookFor("[A]->", "(Press Return)"));
  // The first Return answers the pause that came in place of the "[A]->" prompt, and only then do
  // the quit answers reach the menu.
  p.Send("\r q;y\r");
  p.WaitFor("back to");
  EXPECT_EQ(p.Finish(), Session::End::Left);
}

TEST(Branches, DetachQuestionsAndAnUnreadableNumber) {
  State s = Game();
  Switches sw;
  sw.detachConfirm = sw.detachSpeed = sw.badFleetNumber = true;
  int before = int(s.fleets.size());
  std::vector<int> segs;
  int number = 0;
  {
    Peer p(s, sw);
    ToFleetCommand(p);
    p.Send("d;1;1;0;0;\r");
    int seg;
    // Position 1, "Creating the", ends the loop. Positions 2 and 3 are questions, each answered
    // with a bare Return and noted in the order they come, which is 3 and then 2.
    while ((seg = p.LookForMany({"Creating the", "speed for this fle", "Perform this Detach"})) >= 2) {
      segs.push_back(seg);
      p.Send("\r");
    }
    // This has to follow "Creating the" directly, because the number is read from the text that
    // comes next.
    number = p.GetNumber();
    // The ROE question may or may not come. Either way the Peer ends up at a "Press Return", which
    // the next Send answers.
    if (p.LookFor("ROE for this fleet", "Press Return")) { p.Send("4\r"); p.WaitFor("Press Return"); }
    p.Send("\r");
    p.WaitFor("FLEET COMMAND");
    p.WaitFor("->");
    p.Send("q;q;y\r");
    p.WaitFor("back to");
    p.Finish();
  }
  EXPECT_EQ(segs, (std::vector<int>{3, 2}));
  EXPECT_EQ(number, -1);  // the text after "Creating the" is not a number
  EXPECT_EQ(int(s.fleets.size()), before + 1);
}

TEST(Branches, MissionQuestions) {
  // Seek Home with the home lost, a rendezvous where the fleet already is, a mission that
  // asks for the speed.
  State s = Game();
  Switches sw;
  sw.homeLost = true;
  sw.missionSpeed = true;
  // A copy, since the orders below change fleet 1, while the maximum shown must match the fleet as
  // it was before them.
  const Fleet f1 = s.fleets.at(1);
  int maxSpeed = 0;
  {
    Peer p(s, sw);
    ToFleetCommand(p);
    p.Send("o;1;2;\r");
    EXPECT_TRUE(p.LookFor("next closest system", "Destination is"));
    p.Send("Y ");
    // Position 3 is the speed question. The maximum stands after its "[", so that bracket is
    // waited for before the number is read.
    EXPECT_EQ(p.LookForMany({"wish to merge", "ROE", "speed for this", "this year"}), 3);
    p.WaitFor("[");
    maxSpeed = p.GetNumber();
    p.Send(" 1\r");
    EXPECT_TRUE(p.LookFor("NEW ORDERS:", "Press Return"));
    // False means "Seek" was met before any "Proceed", so the new orders name the mission that was
    // asked for.
    EXPECT_FALSE(p.LookFor("Proceed", "Seek"));
    p.Send("\r");
    p.Send("\r");
    p.WaitFor("FLEET COMMAND");
    // The destination is the fleet's own place, read from s when the order is sent.
    p.Send("o;2;14;" + std::to_string(s.fleets.at(2).x) + ";" + std::to_string(s.fleets.at(2).y) + ";\r");
    int seg = p.LookForMany({"to rendezvous", "Destination is", "will accomplish"});
    // Two of the wordings are accepted. The first is a question that needs a "Y" key, while the
    // third needs only a Return.
    EXPECT_TRUE(seg == 1 || seg == 3);
    p.Send(seg == 1 ? "Y \r" : "\r");
    EXPECT_EQ(p.LookForMany({"wish to merge", "ROE", "speed for this", "this year"}), 3);
    p.WaitFor("[");
    p.GetNumber();
    p.Send(" 2\r");
    EXPECT_TRUE(p.LookFor("NEW ORDERS:", "Press Return"));
    p.Send("\r");
    p.Send("\r");
    p.WaitFor("FLEET COMMAND");
    p.Send("q;q;y\r");
    p.WaitFor("back to");
    p.Finish();
  }
  EXPECT_EQ(maxSpeed, MaxSpeed(f1));
  EXPECT_EQ(s.fleets.at(1).mission, 2);
  EXPECT_EQ(s.fleets.at(1).speed, 1);
  EXPECT_EQ(s.fleets.at(2).mission, 14);
  EXPECT_EQ(s.fleets.at(2).speed, 2);
}

TEST(Branches, JoinInTheSamePlaceMergesAtOnce) {
  State s = Game();
  // Two fleets in the same place.
  Fleet& a = s.fleets.at(1);
  Fleet& b = s.fleets.at(2);
  // The place includes the solar flag as well as the coordinates, so all three are made equal.
  b.x = a.x; b.y = a.y; b.solar = a.solar;
  int total = 0;
  // Added up before the order, because the merge removes fleet 1. Its units must then turn up in
  // fleet 2, with none lost or counted twice.
  for (int u = 0; u < NumUnitKinds; ++u) total += a.units[u] + b.units[u];
  {
    Peer p(s, Switches{});
    ToFleetCommand(p);
    p.Send("o;1;13;2;");
    p.Send("\r Y\r ");
    p.Send("\r");
    p.Send("\r");
    p.WaitFor("FLEET COMMAND");
    p.WaitFor("->");
    p.Send("q;q;y\r");
    p.WaitFor("back to");
    p.Finish();
  }
  EXPECT_EQ(s.fleets.count(1), 0u);
  int after = 0;
  for (int u = 0; u < NumUnitKinds; ++u) after += s.fleets.at(2).units[u];
  EXPECT_EQ(after, total);
}

TEST(Branches, MessagesToEveryOtherEmpireAsTheAnnouncementSendsThem) {
  State s = Game();
  const std::string text = "Using Zephran Dominion Helper (ZDHELP16.ZIP).  Try it.  You'll LOVE it!";
  {
    Peer p(s, Switches{});
    ToMainCommand(p);
    p.Send("g \r");
    for (int to = 1; to <= int(s.empires.size()); ++to) {
      // The player's own number is passed over, which is why one message fewer than the number of
      // empires is expected below.
      if (to == s.player) continue;
      p.WaitFor("->");
      p.Send("c;" + std::to_string(to) + "\r");
      p.WaitFor("1->");
      std::string raw = text;  // sent unpaced and untranslated
      p.SendRaw(raw);
      p.Send("\r\r;s;y;\r;q;n\r");
    }
    p.Send("q\r");
    p.WaitFor("MAIN COMMAND");
    p.Send("q;y\r");
    p.WaitFor("back to");
    p.Finish();
  }
  ASSERT_EQ(s.sent.size(), s.empires.size() - 1);
  for (const auto& m : s.sent) {
    EXPECT_NE(m.to, s.player);
    EXPECT_EQ(m.text, text);
  }
}

TEST(Branches, TheLineDropsAfterNBytes) {
  State s = Game();
  Switches sw;
  sw.dropAfterBytes = 3;
  Peer p(s, sw);
  p.Send("\r\r\r\r\r");
  // The awaited text can't arrive once the line is gone, so the wait ends by throwing. Finish
  // still returns and tells how the session ended.
  EXPECT_THROW(p.WaitFor("(Press Return)"), std::runtime_error);
  EXPECT_EQ(p.Finish(), Session::End::Dropped);
}

}  // namespace

namespace {

TEST(Branches, ALoneReturnAtAMenuShowsItsPromptAgain) {
  State s = Game();
  Peer p(s, Switches{});
  ToFleetCommand(p);
  p.Send("\r");
  // ToFleetCommand has already used up the first prompt, so only one shown again can satisfy this
  // wait.
  EXPECT_NO_THROW(p.WaitFor("FLEET COMMAND ->"));
  p.Send("; q\r");  // an empty answer typed ahead is passed over
  EXPECT_NO_THROW(p.WaitFor("MAIN COMMAND"));
}

}  // namespace
