// The kinds of the output phase's steps: one vocabulary for the walk that types them, the
// preview that prints them and the receipt that judges them.
#pragma once

enum class OrderKind {
  Start,     // past the game's opening screens to its main command prompt
  Commands,  // the player's own commands
  Move,      // between the game's command prompts
  Tax,
  Clear,     // a world's build queue aborted: the world's build order as the receipt keeps it
  Build,     // the world's new queue entered after the clear
  Load,
  Unload,
  Detach,
  Mission,
  Roe,
  Speed,
  Starbase,
  Receipt,   // the game's lists read back
  End,       // leave the game
};

// "start", "commands", "move", "tax", "clear", "build", "load", "unload", "detach",
// "mission", "roe", "speed", "starbase", "receipt", "end"
const char* KindName(OrderKind kind);
// Whether the game's lists read back after the orders show what an order of this kind did:
// every order but a world's build queue, which no list shows.
bool ListsShow(OrderKind kind);
// Loads, unloads and detaches are given once in a game year, whatever reruns follow; every
// other order is given again by a rerun.
bool GivenOnce(OrderKind kind);
// The kind's number in the file of the year's orders given (GIVEN.ZDH); -1 for a step that is
// no order the receipt keeps. KindOfCode: the kind of a number, false for none.
int KindCode(OrderKind kind);
bool KindOfCode(int code, OrderKind& kind);
