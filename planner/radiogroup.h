// Radio buttons in the dialog layout of the planner: one button per row of their bounds,
// exactly one of them chosen.
#pragma once

#include <initializer_list>
#include <vector>

#include <final/final.h>

#include "bounds.h"

class TRadioButtons {
 public:
  TRadioButtons(finalcut::FWidget* owner, const TRect& bounds,
                std::initializer_list<const char*> items);
  int Value() const;
  void SetValue(int value);
  // The first button: where a label's shortcut takes the focus.
  finalcut::FWidget* First() const { return buttons_.empty() ? nullptr : buttons_.front(); }

 private:
  void Toggled(std::size_t index);
  std::vector<finalcut::FRadioButton*> buttons_;
  bool setting_ = false;
};
