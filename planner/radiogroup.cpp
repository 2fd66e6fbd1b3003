/*
 * Builds a column of radio buttons and keeps the choice among them itself: a toggle of one button
 * leads to SetValue, which sets them all.
 */
#include "radiogroup.h"

#include "tvadapt.h"

TRadioButtons::TRadioButtons(finalcut::FWidget* owner, const TRect& bounds,
                             std::initializer_list<const char*> items) {
  int row = bounds.a_y;
  for (const char* item : items) {
    auto* button = new finalcut::FRadioButton(HotkeyText(item), owner);
    PlaceControl(button, TRect(bounds.a_x, row, bounds.b_x, row + 1));
    ++row;
    const std::size_t index = buttons_.size();
    // The callback holds this object's address, so the group must stay in place while its buttons
    // can be toggled.
    button->addCallback("toggled", [this, index] { Toggled(index); });
    buttons_.push_back(button);
  }
}

void TRadioButtons::Toggled(std::size_t index) {
  // SetValue's own changes can raise the toggled callback again; the flag stops that recursion.
  if (setting_) return;
  // Choosing one button clears the others; the chosen one cannot be cleared by itself.
  SetValue(static_cast<int>(index));
}

int TRadioButtons::Value() const {
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i]->isChecked()) return static_cast<int>(i);
  return 0;
}

void TRadioButtons::SetValue(int value) {
  setting_ = true;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    buttons_[i]->setChecked(static_cast<int>(i) == value);
    buttons_[i]->redraw();
  }
  setting_ = false;
}
