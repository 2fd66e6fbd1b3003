// The planner's input line. A field that holds as many characters as it may still lets the
// dialog have every key that is not typed text: the buttons' hotkeys, Esc and F1 work the
// same whether the field is full or not; only a further character is refused, with a beep.
#pragma once

#include <final/final.h>

class TInputLine : public finalcut::FLineEdit {
 public:
  explicit TInputLine(finalcut::FWidget* parent) : finalcut::FLineEdit(parent) {}

  // True for a key that a line edit takes as a typed character.
  static bool IsTypedCharacter(finalcut::FKey key);

 protected:
  void onKeyPress(finalcut::FKeyEvent* ev) override;
};
