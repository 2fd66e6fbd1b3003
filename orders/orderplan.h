// The turn's steps, built once from the records in memory, in the order the output phase gives
// them: each order in words and as a dialogue with the game (dialogue.h). The output phase
// carries the steps out, the preview prints them, the receipt judges them as carried out. The
// records are left as they were.
#pragma once

#include <vector>

#include "dialogue.h"

struct OrderPlan {
  std::vector<Step> steps;
  int orders = 0;       // steps that are orders
  long keystrokes = 0;  // bytes the game receives, moves included
  long leastMs = 0;     // the pacing of every key and the phase's pauses

  // The step of this kind (the receipt's, the end's), or nullptr.
  const Step* Find(OrderKind kind) const;
};

// The steps, with the game's usual dialogue as the records tell it:
// - the game's opening: its Return prompts, and the turn's reports deleted when the database
//   holds reports;
// - a build queue: coordinates when the player rules more than one world; one "wish to abort";
// - a detach: no further questions, the new fleet's ROE asked; the game numbers new fleets on
//   from the highest number it knows;
// - a mission: the summary shows the order; after a mission other than 0 the game asks about
//   the journey (ROE, or a merge for a join) unless the fleet arrives this year;
// - rules of engagement asked for a fleet with combat ships; a speed within the game's maximum;
// - a speed order after a fleet's mission, which the game does not ask for on the way;
// - the game's lists read back for the receipt when an order of this year (`givenBefore`: the
//   kinds an earlier run of the year gave) is one they show.
// A step whose answers depend on what the records cannot tell (the notices waiting, a build
// queue the game holds, another fleet at a rendezvous, the game's own maximum speed) names
// those questions; its dialogue holds every answer.
OrderPlan PlanOrders(const std::vector<OrderKind>& givenBefore = {});
