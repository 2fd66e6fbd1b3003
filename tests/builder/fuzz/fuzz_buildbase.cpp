// libFuzzer target: BuildBase on arbitrary capture bytes. Built by scripts/fuzz-builder only.
// Every build runs in one scratch directory; a fatal exit comes back here as an exception.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "safefile.h"
#include "zdhinout.h"

namespace {

struct BuildStopped {};

}  // namespace

[[noreturn]] void ErrorExit(const char*) {
  if (File) {
    std::fclose(File);
    File = nullptr;
  }
  throw BuildStopped{};
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  static char dir[] = "/tmp/zdh-fuzz-XXXXXX";
  if (!mkdtemp(dir) || chdir(dir) != 0) std::abort();
  // Scratch files need not survive a power cut; flushing them would only slow the search.
  SafeFile::Sync = [](int) { return 0; };
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::FILE* f = std::fopen("INPUT.ZDH", "wb");
  if (!f) std::abort();
  if (size) std::fwrite(data, 1, size, f);
  std::fclose(f);

  ClearTables();
  try {
    BuildBase();
    // A finished build must hold counts within the tables and a report of whole records.
    if (NumPlanets < 0 || NumPlanets > MaxPlanets || NumFleets < 0 || NumFleets > MaxFleets ||
        NumStarbases < 0 || NumStarbases > MaxStarbases || NumStatusLines < 0 ||
        NumStatusLines > MaxStatusLines || NumEmpireLines < 0 || NumEmpireLines > MaxEmpireLines ||
        NumReptLines < 1)
      std::abort();
    std::FILE* r = std::fopen("REPORT.ZDH", "rb");
    if (!r) std::abort();
    std::fseek(r, 0, SEEK_END);
    long length = std::ftell(r);
    std::fclose(r);
    if (length != 80L * NumReptLines) std::abort();
    SaveBase();
  } catch (const BuildStopped&) {
  }
  return 0;
}
