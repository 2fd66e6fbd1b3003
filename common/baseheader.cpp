#include "baseheader.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "textline.h"
#include "zdcomm.h"

const char* const NotADatabase = "not a database";

namespace {

const char* const BaseWord = "ZDHELP";
constexpr int BaseFormat = 1;

// The twelve numbers in the order the header holds them.
constexpr int16_t BaseHeader::*const HeaderNumbers[] = {
    &BaseHeader::NumPlanets,   &BaseHeader::NumFleets,      &BaseHeader::NumStarbases,
    &BaseHeader::NumStatusLines, &BaseHeader::NumEmpireLines, &BaseHeader::NumReptLines,
    &BaseHeader::NumMyPlanets, &BaseHeader::MaxXCord,       &BaseHeader::MaxYCord,
    &BaseHeader::TaxRate,      &BaseHeader::NewRate,        &BaseHeader::EnterCmdsOn};

// Words and numbers with one byte of look-ahead, so that nothing past the header is taken.
class HeaderText {
 public:
  explicit HeaderText(const std::function<int()>& next) : next_(next) {}
  // A run of at most `max` non-blank characters, blanks before it skipped.
  bool Word(char* out, int max) {
    int c = SkipBlanks();
    int n = 0;
    while (c >= 0 && !Blank(c) && n < max) {
      out[n++] = static_cast<char>(c);
      c = Take();
    }
    out[n] = 0;
    Keep(c);
    return n > 0;
  }
  bool Number(int16_t& out) {
    int c = SkipBlanks();
    bool neg = false;
    if (c == '-' || c == '+') {
      neg = c == '-';
      c = Take();
    }
    if (c < 0 || !std::isdigit(c)) return false;
    long v = 0;
    while (c >= 0 && std::isdigit(c)) {
      if (v < 100000) v = v * 10 + (c - '0');
      c = Take();
    }
    Keep(c);
    if (neg) v = -v;
    if (v < -32768 || v > 32767) return false;
    out = static_cast<int16_t>(v);
    return true;
  }
  // The single blank that ends the header; record data starts right after it.
  bool EndBlank() { return Take() == ' '; }
  long Taken() const { return taken_; }

 private:
  static bool Blank(int c) { return std::isspace(c) != 0; }
  int Take() {
    if (held_ != None) {
      const int c = held_;
      held_ = None;
      return c;
    }
    const int c = next_();
    if (c >= 0) ++taken_;
    return c;
  }
  void Keep(int c) { held_ = c; }
  int SkipBlanks() {
    int c;
    do c = Take();
    while (c >= 0 && Blank(c));
    return c;
  }
  static constexpr int None = -2;
  const std::function<int()>& next_;
  int held_ = None;
  long taken_ = 0;  // bytes read from next_, a held one included
};

std::string CountDamage(const char* what, int n, int max) {
  if (n >= 0 && n <= max) return "";
  char reason[80];
  std::snprintf(reason, sizeof reason, "%d %s where 0 to %d fit", n, what, max);
  return reason;
}

// The map is drawn for one of the game's four galaxy sizes; any other would distort or
// divide by zero.
std::string GalaxyDamage(const BaseHeader& h) {
  for (int size : {h.MaxXCord, h.MaxYCord})
    if (size != 18 && size != 27 && size != 36 && size != 45) {
      char reason[80];
      std::snprintf(reason, sizeof reason, "galaxy size %d by %d, not 18, 27, 36 or 45",
                    h.MaxXCord, h.MaxYCord);
      return reason;
    }
  return "";
}

// The counts fix the file's length exactly; a file of another length would shift every
// record behind the first wrong count.
std::string LengthDamage(const BaseHeader& h, long long actual) {
  const long long expected =
      h.Length + static_cast<long long>(sizeof(PLANETS)) * h.NumPlanets +
      static_cast<long long>(sizeof(FLEETS)) * h.NumFleets +
      static_cast<long long>(sizeof(STARBASES)) * h.NumStarbases +
      static_cast<long long>(sizeof(STATUSLINES)) * h.NumStatusLines +
      static_cast<long long>(sizeof(EMPIRELINES)) * h.NumEmpireLines +
      sizeof StarbaseHeading1 + sizeof EmpireLineHeading1 + sizeof EmpireLineHeading2;
  if (actual == expected) return "";
  char reason[100];
  std::snprintf(reason, sizeof reason, "%lld bytes long where its counts call for %lld",
                actual, expected);
  return reason;
}

}  // namespace

const char* ReadBaseHeader(const std::function<int()>& next, BaseHeader& out) {
  HeaderText in(next);
  char word[7];
  int16_t format = 0;
  if (!in.Word(word, 6) || std::strcmp(word, BaseWord) != 0) return NotADatabase;
  if (!in.Number(format) || !in.Word(out.OwnerId, 3)) return "bad identification";
  for (int16_t BaseHeader::*n : HeaderNumbers)
    if (!in.Number(out.*n)) return "bad header numbers";
  if (!in.EndBlank()) return "bad header end";
  out.Length = in.Taken();
  return nullptr;
}

std::string BaseHeaderText(const BaseHeader& h) {
  // The owner id is read back as one blank-separated word: it must be non-empty and blank-free.
  char owner[4] = {};
  for (int i = 0; i < 3 && h.OwnerId[i]; ++i)
    owner[i] = std::isspace(static_cast<unsigned char>(h.OwnerId[i])) ? '_' : h.OwnerId[i];
  if (!owner[0]) owner[0] = '?';
  TextLine text;
  text.Text(BaseWord).Blank().Number(BaseFormat).Blank().Text(owner).Blank();
  for (int16_t BaseHeader::*n : HeaderNumbers) text.Number(h.*n).Blank();
  return std::string(text.data(), text.size());
}

std::string DatabaseDamage(const BaseHeader& h, long long fileLength) {
  // The planner may add one fleet past the game's last by a detach, and saves it.
  for (const std::string& reason :
       {CountDamage("planets", h.NumPlanets, MaxPlanets),
        CountDamage("fleets", h.NumFleets, MaxFleets + 1),
        CountDamage("starbases", h.NumStarbases, MaxStarbases),
        CountDamage("status lines", h.NumStatusLines, MaxStatusLines),
        CountDamage("empire lines", h.NumEmpireLines, MaxEmpireLines), GalaxyDamage(h),
        LengthDamage(h, fileLength)})
    if (!reason.empty()) return reason;
  return "";
}
