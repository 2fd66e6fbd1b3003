// DATABASE.ZDH: its header (baseheader.h), then the records byte for byte.
#include <cstdio>
#include <cstring>
#include <string>

#include "baseheader.h"
#include "safefile.h"
#include "zdcomm.h"

namespace {

const char* const DatabaseName = "DATABASE.ZDH";

// The reasons passed in are at most 99 characters, so they fit msg with the 26 around them.
// Callers go on as if the check had passed, which holds only because ErrorExit never returns.
[[noreturn]] void Damaged(const char* what) {
  char msg[160];
  std::snprintf(msg, sizeof msg, "DATABASE.ZDH is damaged: %s.", what);
  ErrorExit(msg);
}

// Each number of the header and the global it comes from and goes to.
const struct {
  // Pairing a member pointer with a global lets one table serve both directions. A number added to
  // BaseHeader needs a row here, or it is saved as 0 and dropped on load.
  int16_t BaseHeader::*field;
  int16_t* global;
} HeaderGlobals[] = {
    {&BaseHeader::NumPlanets, &NumPlanets},       {&BaseHeader::NumFleets, &NumFleets},
    {&BaseHeader::NumStarbases, &NumStarbases},   {&BaseHeader::NumStatusLines, &NumStatusLines},
    {&BaseHeader::NumEmpireLines, &NumEmpireLines}, {&BaseHeader::NumReptLines, &NumReptLines},
    {&BaseHeader::NumMyPlanets, &NumMyPlanets},   {&BaseHeader::MaxXCord, &MaxXCord},
    {&BaseHeader::MaxYCord, &MaxYCord},           {&BaseHeader::TaxRate, &TaxRate},
    {&BaseHeader::NewRate, &NewRate},             {&BaseHeader::EnterCmdsOn, &EnterCmdsOn}};

// Length stays 0 here: only reading a header sets it, and BaseHeaderText does not use it.
BaseHeader HeaderOfTables() {
  BaseHeader h;
  std::memcpy(h.OwnerId, MyOwnerId, sizeof h.OwnerId);
  for (const auto& g : HeaderGlobals) h.*g.field = *g.global;
  return h;
}

void TablesOfHeader(const BaseHeader& h) {
  std::memcpy(MyOwnerId, h.OwnerId, sizeof MyOwnerId);
  for (const auto& g : HeaderGlobals) *g.global = h.*g.field;
}

// The file's whole length, the position left at `header`.
long FileLength(std::FILE* f, long header) {
  // The start value -1 is also what ftell returns on failure, so the one test below catches a
  // failed seek and a failed ftell.
  long length = -1;
  if (std::fseek(f, 0, SEEK_END) == 0) length = std::ftell(f);
  if (length < 0 || std::fseek(f, header, SEEK_SET) != 0) Damaged("it cannot be read");
  return length;
}

// Every text field ends within its width, whatever the file held: one that fills its whole
// width loses its last character. A field that ends already keeps every byte.
template <std::size_t N>
void EndText(char (&field)[N]) {
  if (!std::memchr(field, 0, N)) field[N - 1] = 0;
}

// Runs over the counts just loaded, from record 1, since slot 0 is not in the file. Fleets are
// left out because FLEETS holds numbers only.
void EndTextFields() {
  for (int i = 1; i <= NumPlanets; ++i) {
    EndText(Planets[i].Name);
    EndText(Planets[i].Owner);
    EndText(Planets[i].YearSeen);
    EndText(Planets[i].YearScout);
  }
  for (int i = 1; i <= NumStarbases; ++i) EndText(Starbases[i].Line);
  for (int i = 1; i <= NumStatusLines; ++i) EndText(StatusLines[i].Line);
  for (int i = 1; i <= NumEmpireLines; ++i) EndText(EmpireLines[i].Line);
  EndText(StarbaseHeading1);
  EndText(EmpireLineHeading1);
  EndText(EmpireLineHeading2);
}

// The test for a positive count comes before the cast, which would turn a negative one into a huge
// size. A short read ends the program, so no caller checks for it.
void ReadRecords(std::FILE* f, void* where, std::size_t size, int count) {
  if (count > 0 && std::fread(where, size, static_cast<std::size_t>(count), f) !=
                       static_cast<std::size_t>(count))
    Damaged("the file ends early");
}

// Copies the records' memory image as it is. The packing and the little-endian assertion in
// zdcomm.h are what make that image the file format.
template <typename Record>
void AppendRecords(std::string& out, const Record* from, int count) {
  if (count > 0)
    out.append(reinterpret_cast<const char*>(from),
               sizeof(Record) * static_cast<std::size_t>(count));
}

}  // namespace

// The program ends only after TrySaveBase has returned, so its SafeFile has already removed the
// temporary file; an exit from inside would skip that destructor.
void SaveBase() {
  if (const char* failure = TrySaveBase()) ErrorExit(failure);
}

// The order must match the reads in LoadBase, and the sizes must match the sum in LengthDamage.
// With 10 planets, 2 fleets and nothing else, 780 + 88 + 243 bytes of headings follow the header.
std::string BaseBytes() {
  std::string out = BaseHeaderText(HeaderOfTables());
  AppendRecords(out, &Planets[1], NumPlanets);
  AppendRecords(out, &Fleets[1], NumFleets);
  AppendRecords(out, &Starbases[1], NumStarbases);
  AppendRecords(out, &StatusLines[1], NumStatusLines);
  AppendRecords(out, &EmpireLines[1], NumEmpireLines);
  out.append(StarbaseHeading1, sizeof StarbaseHeading1);
  out.append(EmpireLineHeading1, sizeof EmpireLineHeading1);
  out.append(EmpireLineHeading2, sizeof EmpireLineHeading2);
  return out;
}

const char* TrySaveBase() {
  SafeFile out(DatabaseName, "wb");
  if (!out.ok()) return "Unable to open DATABASE.ZDH file for output.";
  const std::string bytes = BaseBytes();
  // The result needs no test here: commit() checks the stream's error flag and fails on a short
  // write.
  std::fwrite(bytes.data(), 1, bytes.size(), out.get());
  if (!out.commit()) return "Unable to write DATABASE.ZDH file; the old file is kept.";
  return nullptr;
}

void LoadBase() {
  std::FILE* f = std::fopen(DatabaseName, "rb");
  if (!f) ErrorExit("Unable to open DATABASE.ZDH file for input.");
  struct Closer {
    std::FILE* f;
    ~Closer() { std::fclose(f); }
  } closer{f};

  BaseHeader header;
  // Reading stops at the blank that ends the header, so the file position is then the first planet
  // record.
  const char* unread = ReadBaseHeader([f] { return std::fgetc(f); }, header);
  // Compares pointers, not text: ReadBaseHeader returns this very constant for a foreign file.
  if (unread == NotADatabase) ErrorExit("File specified is not an ZDHELP data base file.");
  if (unread) Damaged(unread);
  TablesOfHeader(header);
  // Must come before the first ReadRecords, because the counts decide how much is written into
  // fixed tables. The largest fleet count let through, 501, just fits the 502 slots.
  const std::string damage = DatabaseDamage(header, FileLength(f, header.Length));
  if (!damage.empty()) Damaged(damage.c_str());

  ReadRecords(f, &Planets[1], sizeof(PLANETS), NumPlanets);
  // Taken between planets and fleets, the one moment the position is that of fleet 1. With a
  // 60-byte header and 10 planets it is 840, and fleet 3 starts 88 bytes later.
  Fleet1Position = static_cast<int32_t>(std::ftell(f));
  ReadRecords(f, &Fleets[1], sizeof(FLEETS), NumFleets);
  ReadRecords(f, &Starbases[1], sizeof(STARBASES), NumStarbases);
  ReadRecords(f, &StatusLines[1], sizeof(STATUSLINES), NumStatusLines);
  ReadRecords(f, &EmpireLines[1], sizeof(EMPIRELINES), NumEmpireLines);
  ReadRecords(f, StarbaseHeading1, sizeof StarbaseHeading1, 1);
  ReadRecords(f, EmpireLineHeading1, sizeof EmpireLineHeading1, 1);
  ReadRecords(f, EmpireLineHeading2, sizeof EmpireLineHeading2, 1);
  EndTextFields();
}
