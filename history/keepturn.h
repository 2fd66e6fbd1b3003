// The turn's files kept after a build: history/<year>/ holds INPUT.ZDH, REPORT.ZDH and
// DATABASE.ZDH as the build read and wrote them, each compressed (name.gz). A second build in
// the same year replaces the year's entry whole: the new entry is written and flushed beside
// the old one and takes its place in one step.
#pragma once

#include <string>

extern const char* const HistoryDir;           // "history"
extern const char* const KeptFiles[3];         // "INPUT.ZDH", "REPORT.ZDH", "DATABASE.ZDH"

// The path of a kept file of one year: history/3005/DATABASE.ZDH.gz.
std::string KeptPath(int year, const char* file);

// Keeps the turn of `year`: `packed` holds the gzip bytes of each of KeptFiles, in that
// order. What an earlier keep left when it was cut off is mended first: a year's missing
// entry is put back whole, the rest removed. False, with the reason, when the turn could not
// be kept: nothing of a new entry is left behind then, and an older entry of the year stays
// as it was.
bool KeepTurn(int year, const std::string (&packed)[3], std::string* problem);
