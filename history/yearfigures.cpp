/*
 * Adds up one database's planets, fleets and starbases into the player's figures, and groups the
 * planets of the other owners into one line each. Both sides compare the planet's owner text with
 * the base's OwnerId, so a planet is never counted in both.
 */
#include "yearfigures.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// A field filled to its full width has no closing zero byte, so the length is bounded by the
// width.
std::string FieldString(const char* field, std::size_t width) {
  return std::string(field, strnlen(field, width));
}

}  // namespace

EmpireFigures OwnFigures(const KeptBase& base) {
  EmpireFigures f;
  for (const PLANETS& p : base.Planets) {
    if (FieldString(p.Owner, sizeof p.Owner) != base.OwnerId) continue;
    ++f.Planets;
    f.CurrProd += p.CurrProd;
    f.MaxProd += p.MaxProd;
    f.StoredPts += p.StoredPts;
    f.Armies += p.Armies;
    f.GrBats += p.GrBats;
  }
  for (const FLEETS& fl : base.Fleets) {
    // An empty slot has XCord 0; the numbering keeps such slots in the list, so they are skipped
    // here.
    if (fl.XCord == 0) continue;
    ++f.Fleets;
    for (int u = 0; u < MaxUnits; ++u) f.Units[u] += fl.Units[u];
  }
  for (const STARBASES& s : base.Starbases)
    if (s.XCord != 0) ++f.Starbases;
  f.TaxRate = base.TaxRate;
  return f;
}

std::vector<OwnerFigures> OtherOwners(const KeptBase& base) {
  std::vector<OwnerFigures> owners;
  for (const PLANETS& p : base.Planets) {
    const std::string owner = FieldString(p.Owner, sizeof p.Owner);
    if (owner == base.OwnerId || owner == "None" || owner == "?" || owner.empty()) continue;
    auto it = std::find_if(owners.begin(), owners.end(),
                           [&](const OwnerFigures& o) { return o.Owner == owner; });
    if (it == owners.end()) {
      owners.push_back(OwnerFigures{owner, p.OwnerSort});
      // push_back may have moved the elements, so the iterator is taken anew.
      it = owners.end() - 1;
    }
    ++it->Planets;
    it->CurrProd += p.CurrProd;
    it->MaxProd += p.MaxProd;
    // Text that is no number reads as 0 and cannot lower the maximum: years 3001, blank and 3004
    // give 3004.
    const int seen = std::atoi(FieldString(p.YearSeen, sizeof p.YearSeen).c_str());
    it->LastSeen = std::max(it->LastSeen, seen);
  }
  std::sort(owners.begin(), owners.end(), [](const OwnerFigures& a, const OwnerFigures& b) {
    return a.OwnerSort != b.OwnerSort ? a.OwnerSort < b.OwnerSort : a.Owner < b.Owner;
  });
  for (OwnerFigures& o : owners) o.Name = ReportedEmpireName(base.EmpireLines, o.Owner);
  return owners;
}

namespace {

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

std::string ReportedEmpireName(const std::vector<EMPIRELINES>& rows, const std::string& owner) {
  constexpr std::size_t IdColumn = 22, IdWidth = 4;
  for (const EMPIRELINES& row : rows) {
    const std::string line = FieldString(row.Line, sizeof row.Line);
    // A line that ends before the id column names no empire, and substr would throw on one shorter
    // than the column's start.
    if (line.size() <= IdColumn) continue;
    if (Trimmed(line.substr(IdColumn, IdWidth)) == owner) return Trimmed(line.substr(0, IdColumn));
  }
  return "";
}
