/*
 * Runs a set of library radio buttons as one control. Arrow keys go from a button to the group's
 * Choose(), while toggles made by the library arrive through the callback in Toggled(); both end
 * in SetValue(), which sets every button. The setting_ flag marks that work, so that the callbacks
 * it causes do not start it again.
 */
#include "radiogroup.h"

#include "tvadapt.h"

TRadioButtons::TRadioButtons(finalcut::FWidget* owner, const TRect& bounds,
                             std::initializer_list<const char*> items) {
  int row = bounds.a_y;
  for (const char* item : items) {
    auto* button = new TRadioButton(HotkeyText(item), owner, this,
                                    static_cast<int>(buttons_.size()));
    PlaceControl(button, TRect(bounds.a_x, row, bounds.b_x, row + 1));
    ++row;
    // Taken before push_back, so it is the button's own position, the same number its constructor
    // got.
    const std::size_t index = buttons_.size();
    // The callback captures this, and the button keeps a pointer to the group, so the group must
    // stay at its address while the buttons can still call it.
    button->addCallback("toggled", [this, index] { Toggled(index); });
    buttons_.push_back(button);
  }
}

void TRadioButtons::Toggled(std::size_t index) {
  if (setting_) return;
  // Choosing one button clears the others; the chosen one cannot be cleared by itself.
  SetValue(static_cast<int>(index));
}

void TRadioButton::onKeyPress(finalcut::FKeyEvent* ev) {
  switch (ev->key()) {
    case finalcut::FKey::Up:
    case finalcut::FKey::Left:
      group_->Choose(index_ - 1);
      ev->accept();
      return;
    case finalcut::FKey::Down:
    case finalcut::FKey::Right:
      group_->Choose(index_ + 1);
      ev->accept();
      return;
    // The cluster is one stop of the dialog's Tab walk.
    case finalcut::FKey::Tab:
      // Moving on from the last button, not from this one, steps past the rest of the cluster;
      // Back_tab does the same from the first.
      group_->Buttons().back()->focusNextChild();
      ev->accept();
      return;
    case finalcut::FKey::Back_tab:
      group_->Buttons().front()->focusPrevChild();
      ev->accept();
      return;
    case finalcut::FKey::Return:
    case finalcut::FKey::Enter:
      ev->ignore();   // the dialog's default button takes it
      return;
    default:
      finalcut::FRadioButton::onKeyPress(ev);
  }
}

void TRadioButtons::Choose(int index) {
  const int count = static_cast<int>(buttons_.size());
  if (count == 0) return;
  // Adding count makes a negative remainder wrap: with 3 buttons, -1 gives (-1 + 3) % 3 = 2, and 3
  // gives 0.
  index = (index % count + count) % count;
  SetValue(index);
  buttons_[static_cast<std::size_t>(index)]->setFocus();
  if (auto* owner = buttons_[static_cast<std::size_t>(index)]->getParentWidget()) owner->redraw();
}

int TRadioButtons::Value() const {
  for (std::size_t i = 0; i < buttons_.size(); ++i)
    if (buttons_[i]->isChecked()) return static_cast<int>(i);
  // With no button checked the answer is 0, the same as for the first button.
  return 0;
}

void TRadioButtons::SetValue(int value) {
  setting_ = true;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    // A value outside the range matches no index and so asks every button to clear.
    buttons_[i]->setChecked(static_cast<int>(i) == value);
    buttons_[i]->redraw();
  }
  setting_ = false;
}

TRadioButtons* AddRadioButtons(TDialog& dialog, const TRect& bounds,
                               std::initializer_list<const char*> items) {
  return dialog.Keep(std::make_unique<TRadioButtons>(&dialog, bounds, items));
}
