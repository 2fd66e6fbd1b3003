/*
 * Writes messages into the area beside the map, hiding the pointer while it draws. The action
 * boxes and legends must exist first, as they bound the area.
 */
#include "messages.h"

#include "actionboxes.h"
#include "graphics.h"
#include "layout.h"
#include "legends.h"
#include "mouse.h"

void MessageFont() {
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  settextjustify(LEFT_TEXT, TOP_TEXT);
}

void SetMsgPort() {
  setcolor(WHITE);
  MessageFont();
  setviewport(MapWidth + 1, ActionBox->Bottom + 10, MaxX, FleetTop - 1, 1);
  clearviewport();
}

void MsgLine(const char* Text) {
  const int y = gety();
  outtext(Text);
  moveto(textwidth(" "), y + textheight(Text) + 2);
}

void InstMsg(const char* Text) {
  mHide();
  SetMsgPort();
  MsgLine(Text);
  mShow();
}

void ShowMessage(const std::vector<std::string>& lines, int color) {
  mHide();
  SetMsgPort();
  // Comes after SetMsgPort, which sets white.
  setcolor(color);
  for (const std::string& line : lines) MsgLine(line.c_str());
  mShow();
}
