#include "inputline.h"

namespace {

// The keys the line edit itself works with, full or not: editing, moving and Enter.
bool IsEditingKey(finalcut::FKey key) {
  using finalcut::FKey;
  switch (key) {
    case FKey::Left: case FKey::Right: case FKey::Home: case FKey::End:
    case FKey::Del_char: case FKey::Erase: case FKey::Backspace: case FKey::Insert:
    case FKey::Return: case FKey::Enter:
    case FKey::Tab: case FKey::Back_tab: case FKey::Up: case FKey::Down:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool TInputLine::IsTypedCharacter(finalcut::FKey key) {
  const auto code = static_cast<std::uint32_t>(key);
  return code >= 0x20 && code <= 0x10fff;
}

void TInputLine::onKeyPress(finalcut::FKeyEvent* ev) {
  const finalcut::FKey key = ev->key();
  // A full line edit would take any other key as one character too many and keep it from
  // the dialog; such a key goes on to the dialog as it does while there is room.
  if (getText().getLength() >= getMaxLength() && !IsEditingKey(key) && !IsTypedCharacter(key)) {
    ev->ignore();
    return;
  }
  finalcut::FLineEdit::onKeyPress(ev);
}
