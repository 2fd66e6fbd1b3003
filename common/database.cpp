// DATABASE.ZDH: a text header of words and numbers, then the records byte for byte.
#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "safefile.h"
#include "textline.h"
#include "zdcomm.h"

namespace {

const char* const DatabaseName = "DATABASE.ZDH";

// The owner id is read back as one blank-separated word: it must be non-empty and blank-free.
void HeaderOwnerId(char out[4]) {
  std::memset(out, 0, 4);
  for (int i = 0; i < 3 && MyOwnerId[i]; ++i)
    out[i] = std::isspace(static_cast<unsigned char>(MyOwnerId[i])) ? '_' : MyOwnerId[i];
  if (!out[0]) out[0] = '?';
}

[[noreturn]] void Damaged(const char* what) {
  char msg[160];
  std::snprintf(msg, sizeof msg, "DATABASE.ZDH is damaged: %s.", what);
  ErrorExit(msg);
}

class HeaderReader {
 public:
  explicit HeaderReader(std::FILE* f) : f_(f) {}
  // A run of at most `max` non-blank characters, blanks before it skipped.
  bool Word(char* out, int max) {
    int c = SkipBlanks();
    int n = 0;
    while (c != EOF && !std::isspace(c) && n < max) {
      out[n++] = static_cast<char>(c);
      c = std::fgetc(f_);
    }
    out[n] = 0;
    if (c != EOF) std::ungetc(c, f_);
    return n > 0;
  }
  bool Number(int16_t& out) {
    int c = SkipBlanks();
    bool neg = false;
    if (c == '-' || c == '+') {
      neg = c == '-';
      c = std::fgetc(f_);
    }
    if (c == EOF || !std::isdigit(c)) return false;
    long v = 0;
    while (c != EOF && std::isdigit(c)) {
      if (v < 100000) v = v * 10 + (c - '0');
      c = std::fgetc(f_);
    }
    if (c != EOF) std::ungetc(c, f_);
    if (neg) v = -v;
    if (v < -32768 || v > 32767) return false;
    out = static_cast<int16_t>(v);
    return true;
  }
  // The single blank that ends the header; record data starts right after it.
  bool EndBlank() { return std::fgetc(f_) == ' '; }

 private:
  int SkipBlanks() {
    int c;
    do c = std::fgetc(f_);
    while (c != EOF && std::isspace(c));
    return c;
  }
  std::FILE* f_;
};

void CheckCount(const char* what, int16_t n, int max) {
  if (n < 0 || n > max) {
    char reason[80];
    std::snprintf(reason, sizeof reason, "%d %s where 0 to %d fit", n, what, max);
    Damaged(reason);
  }
}

// The map is drawn for one of the game's four galaxy sizes; any other would distort or
// divide by zero.
void CheckGalaxySize() {
  for (int16_t size : {MaxXCord, MaxYCord})
    if (size != 18 && size != 27 && size != 36 && size != 45) {
      char reason[80];
      std::snprintf(reason, sizeof reason, "galaxy size %d by %d, not 18, 27, 36 or 45",
                    MaxXCord, MaxYCord);
      Damaged(reason);
    }
}

// The counts fix the file's length exactly; a file of another length would shift every
// record behind the first wrong count.
void CheckLength(std::FILE* f) {
  const long header = std::ftell(f);
  const long expected = header + 78L * NumPlanets + 44L * NumFleets + 91L * NumStarbases +
                        81L * (NumStatusLines + NumEmpireLines) + 3 * 81L;
  long actual = -1;
  if (header >= 0 && std::fseek(f, 0, SEEK_END) == 0) actual = std::ftell(f);
  if (actual < 0 || std::fseek(f, header, SEEK_SET) != 0) Damaged("it cannot be read");
  if (actual != expected) {
    char reason[100];
    std::snprintf(reason, sizeof reason, "%ld bytes long where its counts call for %ld",
                  actual, expected);
    Damaged(reason);
  }
}

// Every text field ends within its width, whatever the file held: one that fills its whole
// width loses its last character. A field that ends already keeps every byte.
template <std::size_t N>
void EndText(char (&field)[N]) {
  if (!std::memchr(field, 0, N)) field[N - 1] = 0;
}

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

void ReadRecords(std::FILE* f, void* where, std::size_t size, int count) {
  if (count > 0 && std::fread(where, size, static_cast<std::size_t>(count), f) !=
                       static_cast<std::size_t>(count))
    Damaged("the file ends early");
}

void WriteRecords(std::FILE* f, const void* from, std::size_t size, int count) {
  if (count > 0) std::fwrite(from, size, static_cast<std::size_t>(count), f);
}

}  // namespace

void SaveBase() {
  if (const char* failure = TrySaveBase()) ErrorExit(failure);
}

const char* TrySaveBase() {
  SafeFile out(DatabaseName, "wb");
  if (!out.ok()) return "Unable to open DATABASE.ZDH file for output.";
  std::FILE* f = out.get();
  char owner[4];
  HeaderOwnerId(owner);
  // "%s %d %s " of the word, the format number and the owner id, then "%d " of each value.
  TextLine header;
  header.Text("ZDHELP").Blank().Number(1).Blank().Text(owner).Blank();
  for (int16_t value : {NumPlanets, NumFleets, NumStarbases, NumStatusLines, NumEmpireLines,
                        NumReptLines, NumMyPlanets, MaxXCord, MaxYCord, TaxRate, NewRate,
                        EnterCmdsOn})
    header.Number(value).Blank();
  std::fwrite(header.data(), 1, header.size(), f);
  WriteRecords(f, &Planets[1], sizeof(PLANETS), NumPlanets);
  WriteRecords(f, &Fleets[1], sizeof(FLEETS), NumFleets);
  WriteRecords(f, &Starbases[1], sizeof(STARBASES), NumStarbases);
  WriteRecords(f, &StatusLines[1], sizeof(STATUSLINES), NumStatusLines);
  WriteRecords(f, &EmpireLines[1], sizeof(EMPIRELINES), NumEmpireLines);
  std::fwrite(StarbaseHeading1, sizeof StarbaseHeading1, 1, f);
  std::fwrite(EmpireLineHeading1, sizeof EmpireLineHeading1, 1, f);
  std::fwrite(EmpireLineHeading2, sizeof EmpireLineHeading2, 1, f);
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

  HeaderReader in(f);
  char word[7];
  int16_t format = 0;
  char owner[4] = {};
  bool wordOk = in.Word(word, 6);
  if (!wordOk || std::strcmp(word, "ZDHELP") != 0)
    ErrorExit("File specified is not an ZDHELP data base file.");
  if (!in.Number(format) || !in.Word(owner, 3)) Damaged("bad identification");
  int16_t* const counts[] = {&NumPlanets, &NumFleets,   &NumStarbases, &NumStatusLines,
                             &NumEmpireLines, &NumReptLines, &NumMyPlanets, &MaxXCord,
                             &MaxYCord,   &TaxRate,     &NewRate,      &EnterCmdsOn};
  for (int16_t* c : counts)
    if (!in.Number(*c)) Damaged("bad header numbers");
  if (!in.EndBlank()) Damaged("bad header end");
  std::memcpy(MyOwnerId, owner, sizeof MyOwnerId);

  CheckCount("planets", NumPlanets, MaxPlanets);
  CheckCount("fleets", NumFleets, MaxFleets + 1);
  CheckCount("starbases", NumStarbases, MaxStarbases);
  CheckCount("status lines", NumStatusLines, MaxStatusLines);
  CheckCount("empire lines", NumEmpireLines, MaxEmpireLines);
  CheckGalaxySize();
  CheckLength(f);

  ReadRecords(f, &Planets[1], sizeof(PLANETS), NumPlanets);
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
