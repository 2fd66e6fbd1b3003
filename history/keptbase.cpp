#include "keptbase.h"

#include <cctype>
#include <cstring>

namespace {

class Header {
 public:
  explicit Header(const std::string& b) : b_(b) {}
  bool Word(std::string& out, std::size_t max) {
    SkipBlanks();
    out.clear();
    while (pos_ < b_.size() && !Blank(b_[pos_]) && out.size() < max) out += b_[pos_++];
    return !out.empty();
  }
  bool Number(int& out) {
    SkipBlanks();
    bool neg = false;
    if (pos_ < b_.size() && (b_[pos_] == '-' || b_[pos_] == '+')) neg = b_[pos_++] == '-';
    if (pos_ >= b_.size() || !std::isdigit(static_cast<unsigned char>(b_[pos_]))) return false;
    long v = 0;
    while (pos_ < b_.size() && std::isdigit(static_cast<unsigned char>(b_[pos_]))) {
      if (v < 100000) v = v * 10 + (b_[pos_] - '0');
      ++pos_;
    }
    v = neg ? -v : v;
    if (v < -32768 || v > 32767) return false;
    out = static_cast<int>(v);
    return true;
  }
  bool EndBlank() { return pos_ < b_.size() && b_[pos_++] == ' '; }
  std::size_t Pos() const { return pos_; }

 private:
  static bool Blank(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
  void SkipBlanks() {
    while (pos_ < b_.size() && Blank(b_[pos_])) ++pos_;
  }
  const std::string& b_;
  std::size_t pos_ = 0;
};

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
  Header in(bytes);
  std::string word, owner;
  int format = 0;
  if (!in.Word(word, 6) || word != "ZDHELP") return fail("not a database");
  if (!in.Number(format) || !in.Word(owner, 3)) return fail("bad identification");
  int n[12];
  for (int& v : n)
    if (!in.Number(v)) return fail("bad header numbers");
  if (!in.EndBlank()) return fail("bad header end");
  const int planets = n[0], fleets = n[1], starbases = n[2], statusLines = n[3],
            empireLines = n[4];
  if (planets < 0 || planets > MaxPlanets || fleets < 0 || fleets > MaxFleets + 1 ||
      starbases < 0 || starbases > MaxStarbases || statusLines < 0 ||
      statusLines > MaxStatusLines || empireLines < 0 || empireLines > MaxEmpireLines)
    return fail("a count out of range");
  const std::size_t expected = in.Pos() + sizeof(PLANETS) * planets + sizeof(FLEETS) * fleets +
                               sizeof(STARBASES) * starbases +
                               sizeof(STATUSLINES) * (statusLines + empireLines) + 3 * 81;
  if (bytes.size() != expected) return fail("its length does not match its counts");
  base.OwnerId = owner;
  base.MaxXCord = n[7];
  base.MaxYCord = n[8];
  base.TaxRate = n[9];
  std::size_t pos = in.Pos();
  Take(bytes, pos, planets, base.Planets);
  Take(bytes, pos, fleets, base.Fleets);
  Take(bytes, pos, starbases, base.Starbases);
  return true;
}
