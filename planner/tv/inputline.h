// The planner's input line. A field that holds as many characters as it may still lets the
// dialog have every key that is not typed text: the buttons' hotkeys, Esc and F1 work the
// same whether the field is full or not; only a further character is refused, with a beep.
// A number field refuses, with a beep, every character a number cannot hold there.
#pragma once

#include <final/final.h>

#include "numberfield.h"

class TInputLine : public finalcut::FLineEdit {
 public:
  explicit TInputLine(finalcut::FWidget* parent, FieldKind kind = FieldKind::Text)
      : finalcut::FLineEdit(parent), kind_(kind) {}

  // True for a key that a line edit takes as a typed character.
  static bool IsTypedCharacter(finalcut::FKey key);

 protected:
  void onKeyPress(finalcut::FKeyEvent* ev) override;

 private:
  // Whether the typed character leaves the field holding what its kind may hold.
  bool Takes(finalcut::FKey key) const;

  FieldKind kind_;
  bool overwrite_ = false;   // the line edit starts inserting; Insert switches
};
