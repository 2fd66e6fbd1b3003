// The orders of the output phase in the order it gives them, from the records in memory: for
// each its words and the keystrokes the phase types, with the game's questions answered as the
// game usually asks them. The records are left as they were.
#pragma once

#include <string>
#include <vector>

struct PlannedOrder {
  // "start", "commands", "move", "tax", "clear", "build", "load", "unload", "detach",
  // "mission", "roe", "speed", "starbase", "end"
  std::string kind;
  std::string subject;  // "Tax rate", "Praora IV at 10,12", "Fleet 7", "New fleet from 5", ...
  std::string words;    // "Fleet 7: bombard the world at 12,9"
  std::string keys;     // as the phase hands them to SendString
  bool order = true;    // false for the moves between the game's prompts
  long pauseMs = 0;     // what the phase waits besides the pacing of the keys
  // The keystrokes the step takes instead when the game asks its questions otherwise than
  // it usually does, and those questions in words ("" when the game's answers are certain).
  std::vector<std::string> variants;
  std::string unforeseen;
};

struct OrderPlan {
  std::vector<PlannedOrder> steps;
  int orders = 0;       // steps that are orders
  long keystrokes = 0;  // bytes the game receives, moves included
  long leastMs = 0;     // the pacing of every key and the phase's pauses
};

// The answers the phase gives on the game's usual dialogue:
// - the game's opening: its Return prompts, and the turn's reports deleted when the database
//   holds reports;
// - a build queue: coordinates when the player rules more than one world; one "wish to abort";
// - a detach: no further questions, the new fleet's ROE asked; the game numbers new fleets on
//   from the highest number it knows;
// - a mission: the summary shows the order; after a mission other than 0 the game asks about
//   the journey (ROE, or a merge for a join) unless the fleet arrives this year;
// - rules of engagement asked for a fleet with combat ships; a speed within the game's maximum;
// - a speed order after a fleet's mission, which the game does not ask for on the way.
// A step whose answers depend on what the records cannot tell (the notices waiting, a build
// queue the game holds, another fleet at a rendezvous, the game's own maximum speed) names
// those questions and lists the keystrokes of their other answers.
OrderPlan PlanOrders();
