// LOCK.ZDH holds the name of the program that has the directory, open with a deny mode for
// as long as that program runs; the system frees it when the program ends in any way.
#include "gamedirectory.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "share.h"

namespace {

const char* const LockName = "LOCK.ZDH";
std::FILE* Held = nullptr;

}  // namespace

bool HoldGameDirectory(const char* who, char* message, std::size_t size) {
  if (Held) return true;
  Held = _fsopen(LockName, "w", SH_DENYWR);
  if (Held) {
    std::fprintf(Held, "%s\n", who);
    std::fflush(Held);
    return true;
  }
  // A file that cannot be written here is no sign of another program: the hold is taken
  // reading, or, where the file cannot be made at all, nobody can write in the directory.
  Held = _fsopen(LockName, "r", SH_DENYWR);
  if (Held || errno != EACCES) return true;
  // The holder writes its name right after it has the file; until then it has none.
  char holder[64] = {};
  if (std::FILE* f = std::fopen(LockName, "r")) {
    if (!std::fgets(holder, sizeof holder, f)) holder[0] = 0;
    std::fclose(f);
  }
  holder[std::strcspn(holder, "\r\n")] = 0;
  for (char* p = holder; *p; ++p)
    if (static_cast<unsigned char>(*p) < 0x20) *p = '?';
  std::snprintf(message, size, "%s is running in this directory; end it first.",
                holder[0] ? holder : "Another program");
  return false;
}
