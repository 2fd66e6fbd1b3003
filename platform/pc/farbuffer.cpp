/*
 * Numbers buffers in a table and spells the number as segment and offset, so FarBuffer can find
 * the pointer again. FP_SEG and FP_OFF both go through IdOf, which returns the same number for a
 * repeated address, so the halves match in whichever order they are asked.
 */
#include "farbuffer.h"

#include <mutex>
#include <vector>

namespace {

constexpr unsigned kSegmentBase = 0x8000;  // apart from the far addresses of handlers

std::mutex tableM;
std::vector<const void*>& Table() {
  static auto* table = new std::vector<const void*>;
  return *table;
}

unsigned IdOf(const void* buffer) {
  if (!buffer) return 0;
  std::lock_guard<std::mutex> lock(tableM);
  auto& t = Table();
  for (std::size_t i = 0; i < t.size(); ++i)
    if (t[i] == buffer) return static_cast<unsigned>(i + 1);
  t.push_back(buffer);
  return static_cast<unsigned>(t.size());
}

}  // namespace

unsigned FP_SEG(const void* buffer) {
  unsigned id = IdOf(buffer);
  return id ? kSegmentBase + (id >> 16) : 0;
}

unsigned FP_OFF(const void* buffer) { return IdOf(buffer) & 0xFFFF; }

void* FarBuffer(unsigned segment, unsigned offset) {
  if (segment < kSegmentBase) return nullptr;
  // The third buffer has segment 0x8000 and offset 3, giving id 3 and entry t[2].
  std::size_t id = (static_cast<std::size_t>(segment - kSegmentBase) << 16) | (offset & 0xFFFF);
  std::lock_guard<std::mutex> lock(tableM);
  auto& t = Table();
  return id >= 1 && id <= t.size() ? const_cast<void*>(t[id - 1]) : nullptr;
}
