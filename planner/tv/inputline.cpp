#include "inputline.h"

#include <algorithm>
#include <string>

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
  if (key == finalcut::FKey::Insert) overwrite_ = !overwrite_;   // the line edit's own switch
  if (kind_ != FieldKind::Text && IsTypedCharacter(key) && !Takes(key)) {
    finalcut::FVTerm::getFOutput()->beep();
    ev->accept();
    return;
  }
  finalcut::FLineEdit::onKeyPress(ev);
}

bool TInputLine::Takes(finalcut::FKey key) const {
  // The character goes where the cursor is, inserted or over the one there.
  std::wstring text = getText().toWString();
  const std::size_t at = std::min(getCursorPosition(), text.size());
  const auto typed = static_cast<wchar_t>(key);
  if (overwrite_ && at < text.size())
    text[at] = typed;
  else
    text.insert(at, 1, typed);
  return FieldHolds(kind_, text);
}
