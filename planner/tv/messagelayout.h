// The layout of the planner's message box for a one-line text of a given length.
#pragma once

#include "bounds.h"

struct MessageLayout {
  TRect Dialog;   // in the desktop; centred across only
  TRect Text;     // in the dialog
  TRect Button;   // in the dialog
};

MessageLayout MessageBoxLayout(int textLength);
