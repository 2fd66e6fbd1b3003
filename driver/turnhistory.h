// The kept turns.
#pragma once

// After a successful build: history/<CurrYear>/, or a warning line.
void KeepBuiltTurn();
// zdhinout history [--png FILE]; the exit status.
int HistoryCommand(int argc, char** argv);
