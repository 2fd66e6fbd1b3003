// The planner's colours: blue desktop, grey dialogs and menus with red shortcut letters.
#pragma once

#include <final/final.h>

class TPlannerTheme final : public finalcut::FWidgetColors {
 public:
  TPlannerTheme();
  void setColorTheme() override;
};

// Installs the theme when the terminal has 16 colours (the library's own theme otherwise).
void UsePlannerTheme();
