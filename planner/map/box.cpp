/*
 * Draws a grid of equal boxes and maps between box numbers and screen positions. Boxes are
 * numbered from 0, left to right and then down, and the drawing and hit-testing methods share that
 * numbering. The constructor clears the area and draws the outlines, and the destructor clears the
 * area again, so an object's lifetime is also its time on the screen. Drawing is bracketed by
 * mHide and mShow.
 */
#include "box.h"

#include <algorithm>

#include "graphics.h"
#include "layout.h"
#include "mouse.h"
#include "selectsound.h"

namespace {

// Clears a rectangle of the screen; on a background other than black it is filled blue on dark
// grey and dark grey on anything else.
void ClearArea(int left, int top, int right, int bottom) {
  viewporttype saved;
  getviewsettings(&saved);
  setviewport(left, top, right, bottom, 1);
  clearviewport();
  const int background = getbkcolor();
  if (background != BLACK) {
    setfillstyle(SOLID_FILL, background == DARKGRAY ? BLUE : DARKGRAY);
    // Coordinates are relative to the viewport just set, so the fill starts at 0,0.
    bar(0, 0, right - left, bottom - top);
  }
  setviewport(saved.left, saved.top, saved.right, saved.bottom, saved.clip);
}

}  // namespace

BOX::BOX(int NumberBoxesAcross, int NumberBoxesDown, int BoxWidth, int BoxHeight, int StartLeft,
         int StartTop, int BoxColor)
    : NumberAcross(NumberBoxesAcross),
      NumberDown(NumberBoxesDown),
      Number(NumberBoxesAcross * NumberBoxesDown),
      Width(BoxWidth),
      Height(BoxHeight),
      Minimum(std::min(BoxWidth, BoxHeight)),
      Left(StartLeft),
      Top(StartTop),
      Right(std::min(StartLeft + BoxWidth * NumberBoxesAcross - 1, MaxX)),
      Bottom(std::min(StartTop + BoxHeight * NumberBoxesDown - 1, MaxY)),
      Color(BoxColor) {
  mHide();
  ClearArea(Left, Top, Right, Bottom);
  mShow();
  for (int k = 0; k < Number; ++k) Draw(k, Color);
}

BOX::~BOX() {
  mHide();
  ClearArea(Left, Top, Right, Bottom);
  mShow();
}

// In a grid 7 across with boxes 91 wide and Left 0, box 9 is in column 2, so its middle is 182 +
// 45 = 227.
int BOX::MidX(int Box) { return Width * (Box % NumberAcross) + Left + Width / 2; }

int BOX::MidY(int Box) { return Height * (Box / NumberAcross) + Top + Height / 2; }

// Returns -1 outside the grid, without a tone. With 7 boxes across, each 91 by 24, and the grid at
// 0,0, the point 200,30 gives column 2 and row 1, so box 9.
int BOX::CursorIn(int CursorX, int CursorY, int Acknowledge) {
  if (CursorX < Left || CursorX > Left + Width * NumberAcross - 1 || CursorY < Top ||
      CursorY > Top + Height * NumberDown - 1)
    return -1;
  if (SoundOn && Acknowledge) Tone(BoxSoundFreq, SoundDelay);
  return (CursorX - Left) / Width + ((CursorY - Top) / Height) * NumberAcross;
}

void BOX::Draw(int Box, int DrawColor) {
  mHide();
  viewporttype saved;
  getviewsettings(&saved);
  setviewport(0, 0, MaxX, MaxY, 1);
  setcolor(DrawColor);
  setlinestyle(SOLID_LINE, 0, NORM_WIDTH);
  const int x = Left + Width * (Box % NumberAcross), y = Top + Height * (Box / NumberAcross);
  // The last column or row may reach past the screen, so its edge is pulled back to MaxX or MaxY.
  rectangle(x, y, std::min(x + Width - 1, MaxX), std::min(y + Height - 1, MaxY));
  setviewport(saved.left, saved.top, saved.right, saved.bottom, saved.clip);
  mShow();
}

void BOX::Clear(int Box) {
  mHide();
  const int x = Left + Width * (Box % NumberAcross), y = Top + Height * (Box / NumberAcross);
  ClearArea(x, y, std::min(x + Width - 1, MaxX), std::min(y + Height - 1, MaxY));
  mShow();
}

void BOX::Text(int Box, const char* Text, int Line, int Half) {
  mHide();
  viewporttype view;
  getviewsettings(&view);
  const int h = textheight(Text);
  settextjustify(LEFT_TEXT, TOP_TEXT);
  outtextxy(MidX(Box) - textwidth(Text) / 2 - view.left,
            MidY(Box) + Line * h - Half * (h / 2) - EGAMode + 1 - view.top, Text);
  mShow();
}
