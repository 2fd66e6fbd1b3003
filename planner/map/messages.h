// The message area right of the map, between the action boxes and the fleet legend: the
// map's answers, one line under the other in the 8x8 font, each new message replacing the
// last. Lines after the first are indented by one blank.
#pragma once

#include <string>
#include <vector>

// White, the message font, clipping to the area, and the area cleared.
void SetMsgPort();
// SetMsgPort and one line.
void InstMsg(const char* Text);
// Writes a line at the writing position and moves to the start of the next.
void MsgLine(const char* Text);
// A whole message in one colour.
void ShowMessage(const std::vector<std::string>& lines, int color);

// The message font, for measuring lines before they are written.
void MessageFont();
