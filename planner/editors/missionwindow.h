// The "Mission Numbers" window: a reminder under the order dialogs that is never selected.
#pragma once

#include <final/final.h>

// The window while it exists, else null.
extern finalcut::FDialog* MissionTextBox;
