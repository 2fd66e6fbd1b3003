// CONFIG.ZDH: one line of six numbers, "%d %d %u %d %d %d", no line end.
#include <cstdio>

#include "safefile.h"
#include "textline.h"
#include "zdcomm.h"

std::string CFGDataText() {
  TextLine line;
  line.Number(Version).Blank().Number(Port).Blank().Number(Baud).Blank().Number(Year).Blank();
  line.Number(Spare).Blank().Number(CurrYear);
  return std::string(line.data(), line.size());
}

void SaveCFGData() {
  SafeFile out("CONFIG.ZDH", "wt");
  if (!out.ok()) ErrorExit("Unable to open CONFIG.ZDH for output.");
  const std::string text = CFGDataText();
  std::fwrite(text.data(), 1, text.size(), out.get());
  if (!out.commit()) ErrorExit("Unable to write CONFIG.ZDH; the old file is kept.");
}

void LoadCFGData() {
  std::FILE* f = std::fopen("CONFIG.ZDH", "rt");
  if (!f) {
    Version = 1;
    Port = 2;
    Baud = 0;
    Spare = 0;
    Year = 3000;
    CurrYear = 3000;
    SaveCFGData();
    return;
  }
  // Numbers read up to the first mismatch are taken; the rest keep their values.
  int version = Version, port = Port, year = Year, spare = Spare, curr = CurrYear;
  unsigned baud = Baud;
  int n = std::fscanf(f, "%d %d %u %d %d %d", &version, &port, &baud, &year, &spare, &curr);
  std::fclose(f);
  if (n >= 1) Version = static_cast<int16_t>(version);
  if (n >= 2) Port = static_cast<int16_t>(port);
  if (n >= 3) Baud = static_cast<uint16_t>(baud);
  if (n >= 4) Year = static_cast<int16_t>(year);
  if (n >= 5) Spare = static_cast<int16_t>(spare);
  if (n >= 6) CurrYear = static_cast<int16_t>(curr);
}
