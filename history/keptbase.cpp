/*
 * Turns the bytes of a kept database into a KeptBase. The header is read and checked against the
 * byte count first, then the record arrays are copied out in their stored order, one position
 * running through them all.
 */
#include "keptbase.h"

#include <cstring>

#include "baseheader.h"

namespace {

// Checks no bounds itself: the counts must have passed DatabaseDamage before.
template <typename Record>
void Take(const std::string& bytes, std::size_t& pos, int count, std::vector<Record>& out) {
  out.resize(static_cast<std::size_t>(count));
  if (count > 0) std::memcpy(out.data(), bytes.data() + pos, sizeof(Record) * out.size());
  pos += sizeof(Record) * out.size();
}

}  // namespace

bool ParseKeptBase(const std::string& bytes, KeptBase& base, std::string* why) {
  auto fail = [why](const char* text) {
    if (why) *why = text;
    return false;
  };
  BaseHeader h;
  std::size_t pos = 0;
  const char* unread = ReadBaseHeader(
      [&bytes, &pos] { return pos < bytes.size() ? static_cast<unsigned char>(bytes[pos++]) : -1; },
      h);
  if (unread) return fail(unread);
  const std::string damage = DatabaseDamage(h, static_cast<long long>(bytes.size()));
  if (!damage.empty()) return fail(damage.c_str());
  base.OwnerId = h.OwnerId;
  base.MaxXCord = h.MaxXCord;
  base.MaxYCord = h.MaxYCord;
  base.TaxRate = h.TaxRate;
  pos = static_cast<std::size_t>(h.Length);
  Take(bytes, pos, h.NumPlanets, base.Planets);
  Take(bytes, pos, h.NumFleets, base.Fleets);
  Take(bytes, pos, h.NumStarbases, base.Starbases);
  // The status lines are not kept, but their bytes must be passed over or the empire lines would
  // start too early.
  pos += sizeof(STATUSLINES) * static_cast<std::size_t>(h.NumStatusLines);
  Take(bytes, pos, h.NumEmpireLines, base.EmpireLines);
  return true;
}
