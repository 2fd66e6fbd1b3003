// The screens that open and close both phases.
#pragma once

// The start screen: what the program does and the way out of a wait; any key goes on.
void InitialMessage();
// The end screen, and the bugle call where it can be heard.
void ExitMsg();
