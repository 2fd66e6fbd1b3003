#include "orderkind.h"

namespace {

// One row a kind: its name; whether the game's lists show what the order did; whether it is
// given once in a year; its number in GIVEN.ZDH (-1: no order the receipt keeps).
struct KindRow {
  OrderKind kind;
  const char* name;
  bool listed;
  bool once;
  int code;
};

constexpr KindRow Rows[] = {
    {OrderKind::Start, "start", false, false, -1},
    {OrderKind::Commands, "commands", false, false, -1},
    {OrderKind::Move, "move", false, false, -1},
    {OrderKind::Tax, "tax", true, false, 0},
    {OrderKind::Clear, "clear", false, false, 1},  // a world's build queue: in no list
    {OrderKind::Build, "build", false, false, -1},
    {OrderKind::Load, "load", true, true, 2},
    {OrderKind::Unload, "unload", true, true, 3},
    {OrderKind::Detach, "detach", true, true, 4},
    {OrderKind::Mission, "mission", true, false, 5},
    {OrderKind::Roe, "roe", true, false, 6},
    {OrderKind::Speed, "speed", true, false, 7},
    {OrderKind::Starbase, "starbase", true, false, 8},
    {OrderKind::Receipt, "receipt", false, false, -1},
    {OrderKind::End, "end", false, false, -1},
};

const KindRow& Row(OrderKind kind) {
  for (const KindRow& r : Rows)
    if (r.kind == kind) return r;
  return Rows[0];
}

}  // namespace

const char* KindName(OrderKind kind) { return Row(kind).name; }
bool ListsShow(OrderKind kind) { return Row(kind).listed; }
bool GivenOnce(OrderKind kind) { return Row(kind).once; }
int KindCode(OrderKind kind) { return Row(kind).code; }

bool KindOfCode(int code, OrderKind& kind) {
  for (const KindRow& r : Rows)
    if (r.code >= 0 && r.code == code) {
      kind = r.kind;
      return true;
    }
  return false;
}
