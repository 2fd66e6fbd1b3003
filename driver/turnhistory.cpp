// The driver's side of the kept turns: keeping the turn a build wrote, and the history command
// that hands the kept years to a spreadsheet or a picture.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "conio.h"
#include "dosfile.h"
#include "historychart.h"
#include "historycsv.h"
#include "keepturn.h"
#include "readhistory.h"
#include "turnfiles.h"
#include "turnhistory.h"
#include "usageerror.h"
#include "zdhinout.h"

void KeepBuiltTurn() {
  std::string problem = "cannot compress the turn's files";
  const PackedTurn& turn = TurnToKeep();
  if (turn.Whole && KeepTurn(CurrYear, turn.Files, &problem)) return;
  // The build itself is whole and stays: only the copy of it is missing.
  char line[400];
  std::snprintf(line, sizeof line, "\r\nWarning: the turn of %d was not kept in %s/: %s.\r\n",
                CurrYear, HistoryDir, problem.c_str());
  // In colour on the screen; plain where the output goes to a file or a pipe.
  const bool screen = isatty(fileno(stdout));
  if (screen) textcolor(LIGHTRED);
  cputs(line);
  if (screen) textcolor(LIGHTGRAY);
}

int HistoryCommand(int argc, char** argv) {
  const char* png = nullptr;
  for (int i = 2; i < argc; ++i) {
    if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc) {
      png = argv[++i];
    } else {
      const bool noFile = std::strcmp(argv[i], "--png") == 0;
      return UsageError("zdhinout history", noFile ? "--png needs a FILE" : "unknown argument",
                        noFile ? nullptr : argv[i], "zdhinout history [--png FILE]");
    }
  }
  GameIdentity game;
  const bool known = CurrentGame(game);
  const TurnHistory history = ReadHistory(known ? &game : nullptr);
  for (const std::string& problem : history.Problems)
    std::fprintf(stderr, "%s\n", problem.c_str());
  if (png) {
    std::string problem;
    if (!WriteHistoryChartPng(history, png, &problem)) {
      std::fprintf(stderr, "zdhinout history: %s\n", problem.c_str());
      return 3;
    }
    return 0;
  }
  WriteHistoryCsv(history, stdout);
  return 0;
}
