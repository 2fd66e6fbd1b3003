// The turn a build makes: REPORT.ZDH, CONFIG.ZDH and DATABASE.ZDH written together, so that
// the three always belong to one turn, and the turn's copies to keep (the capture as it was
// read, the report and the database), compressed from the bytes in memory.
#pragma once

#include <cstdint>
#include <string>

struct PackedTurn {
  bool Whole = false;   // all three compressed
  std::string Files[3]; // gzip of INPUT.ZDH, REPORT.ZDH and DATABASE.ZDH, in that order
};

// Compresses the capture's bytes, once they are read and before the report is made.
void PackCapture();
// Writes the three files of the turn of `year`, which becomes CurrYear: all three are on the
// disk under new names before the first replaces its file. When any of them fails, none is
// replaced and the build ends (ErrorExit) saying so.
void SaveTurnFiles(int16_t year);
// What PackCapture and SaveTurnFiles compressed.
const PackedTurn& TurnToKeep();
