// Switches of "zdsim serve": the branches of the game's dialogue a session takes.
#pragma once
#include <string>

namespace zdsim {

enum class Paging { Return, Nonstop, More };

struct Switches {
  bool viewFirst = false;          // the "View" question before any "Press Return"
  std::string notices = "both";    // which undeleted notices show: none, reports, messages, both
  bool world = false;              // "You have a world" asks for a name
  bool noPlanetData = false;       // the planet database answers "(Press Return)"
  bool noStarbases = false;        // the starbase list says the player has none
  Paging paging = Paging::Return;
  int abortPrompts = 1;            // "wish to abort" questions before a queue is cleared
  bool missionSpeed = false;       // a mission asks "speed for this fleet [n]"
  int summaryMismatch = 0;         // this many order summaries show the old orders
  bool badFleetNumber = false;     // "Creating the" is not followed by the number
  bool detachConfirm = false;      // a detach asks "Perform this Detach"
  bool detachSpeed = false;        // a detach asks "speed for this fleet"
  bool homeLost = false;           // Seek Home asks about the "next closest system"
  long dropAfterBytes = 0;         // the line drops after this many received bytes
  int dropAfterOrder = 0;          // the line drops after the k-th order of the session
  int delayMs = 0;                 // pause before every answer
  int chunk = 0;                   // send answers in pieces of this many bytes ...
  int gapMs = 2;                   // ... this far apart
};

}  // namespace zdsim
