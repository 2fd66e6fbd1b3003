#include "orderkind.h"

const char* KindName(OrderKind kind) {
  switch (kind) {
    case OrderKind::Start: return "start";
    case OrderKind::Commands: return "commands";
    case OrderKind::Move: return "move";
    case OrderKind::Tax: return "tax";
    case OrderKind::Clear: return "clear";
    case OrderKind::Build: return "build";
    case OrderKind::Load: return "load";
    case OrderKind::Unload: return "unload";
    case OrderKind::Detach: return "detach";
    case OrderKind::Mission: return "mission";
    case OrderKind::Roe: return "roe";
    case OrderKind::Speed: return "speed";
    case OrderKind::Starbase: return "starbase";
    case OrderKind::Receipt: return "receipt";
    case OrderKind::End: return "end";
  }
  return "";
}

bool ListsShow(OrderKind kind) {
  switch (kind) {
    case OrderKind::Tax:
    case OrderKind::Load:
    case OrderKind::Unload:
    case OrderKind::Detach:
    case OrderKind::Mission:
    case OrderKind::Roe:
    case OrderKind::Speed:
    case OrderKind::Starbase: return true;
    default: return false;
  }
}

bool GivenOnce(OrderKind kind) {
  return kind == OrderKind::Load || kind == OrderKind::Unload || kind == OrderKind::Detach;
}
