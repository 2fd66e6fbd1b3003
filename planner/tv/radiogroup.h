// Radio buttons in the dialog layout of the planner: one button per row of their bounds,
// exactly one of them chosen.
#pragma once

#include <initializer_list>
#include <vector>

#include <final/final.h>

#include "bounds.h"
#include "tvadapt.h"

class TRadioButtons;

// One button of the cluster: the arrow keys move the choice to the next or previous button.
class TRadioButton : public finalcut::FRadioButton {
 public:
  TRadioButton(const finalcut::FString& text, finalcut::FWidget* owner, TRadioButtons* group,
               int index)
      : finalcut::FRadioButton(text, owner), group_(group), index_(index) {}

 protected:
  void onKeyPress(finalcut::FKeyEvent* ev) override;

 private:
  TRadioButtons* group_;
  int index_;
};

class TRadioButtons {
 public:
  TRadioButtons(finalcut::FWidget* owner, const TRect& bounds,
                std::initializer_list<const char*> items);
  int Value() const;
  void SetValue(int value);
  // Chooses the button `index` (wrapping around) and gives it the focus.
  void Choose(int index);
  // The first button: where a label's shortcut takes the focus.
  finalcut::FWidget* First() const { return buttons_.empty() ? nullptr : buttons_.front(); }
  const std::vector<TRadioButton*>& Buttons() const { return buttons_; }

 private:
  void Toggled(std::size_t index);
  std::vector<TRadioButton*> buttons_;
  bool setting_ = false;
};

// A radio cluster that lives as long as its dialog.
TRadioButtons* AddRadioButtons(TDialog& dialog, const TRect& bounds,
                               std::initializer_list<const char*> items);
