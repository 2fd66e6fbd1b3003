/*
 * Writes each kept year as one row for the player and one for each other owner, whose values must
 * follow the header's column order. Field quotes the owner ids that would break a row.
 */
#include "historycsv.h"

const char* const HistoryCsvHeader =
    "year,owner,own,planets,current_production,maximum_production,stored_points,armies,"
    "ground_batteries,fleets,FTT,ETT,DD,CA,BB,SC,ET,troop_transports,starbases,tax_rate,"
    "last_seen";

namespace {

// Owner ids are '#' and digits, or whatever the game showed: quoted when a spreadsheet would
// take them apart.
void Field(std::FILE* out, const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) {
    std::fputs(text.c_str(), out);
    return;
  }
  std::fputc('"', out);
  for (char c : text) {
    // A quote inside a quoted field is doubled: a"b becomes "a""b".
    if (c == '"') std::fputc('"', out);
    std::fputc(c, out);
  }
  std::fputc('"', out);
}

}  // namespace

void WriteHistoryCsv(const TurnHistory& history, std::FILE* out) {
  std::fprintf(out, "%s\n", HistoryCsvHeader);
  for (const KeptYear& y : history.Years) {
    const EmpireFigures& f = y.Own;
    std::fprintf(out, "%d,", y.Year);
    Field(out, y.OwnerId);
    std::fprintf(out, ",yes,%d,%ld,%ld,%ld,%ld,%ld,%d", f.Planets, f.CurrProd, f.MaxProd,
                 f.StoredPts, f.Armies, f.GrBats, f.Fleets);
    // Must give one value for each of the columns FTT to ET, or the later ones shift.
    for (long u : f.Units) std::fprintf(out, ",%ld", u);
    std::fprintf(out, ",%ld,%d,%d,%d\n", f.TroopTransports(), f.Starbases, f.TaxRate, y.Year);
    for (const OwnerFigures& o : y.Others) {
      std::fprintf(out, "%d,", y.Year);
      Field(out, o.Owner);
      // The run of commas leaves the columns from stored_points to tax_rate empty.
      std::fprintf(out, ",no,%d,%ld,%ld,,,,,,,,,,,,,,,", o.Planets, o.CurrProd, o.MaxProd);
      if (o.LastSeen) std::fprintf(out, "%d", o.LastSeen);
      std::fputc('\n', out);
    }
  }
}
