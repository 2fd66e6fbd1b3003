// A block of equal labelled rectangles on the screen, worked with the mouse: box k lies in row
// k / NumberAcross and column k % NumberAcross. Everything that draws hides the pointer and
// keeps the caller's drawing area.
#pragma once

class BOX {
 public:
  BOX(int NumberBoxesAcross, int NumberBoxesDown, int BoxWidth, int BoxHeight, int StartLeft,
      int StartTop, int BoxColor);
  ~BOX();  // clears the block's rectangle
  BOX(const BOX&) = delete;
  BOX& operator=(const BOX&) = delete;

  int MidX(int Box);
  int MidY(int Box);
  // The box under a pixel, or -1; a hit sounds the box tone when Acknowledge is set.
  int CursorIn(int CursorX, int CursorY, int Acknowledge);
  void Draw(int Box, int DrawColor);
  void Clear(int Box);
  // Text centred across the box, Line text heights down and Half half heights up.
  void Text(int Box, const char* Text, int Line, int Half);

  int NumberAcross;
  int NumberDown;
  int Number;
  int Width, Height;
  int Minimum;
  int Left, Top;
  int Right, Bottom;  // the block's last column and row, within the screen
  int Color;
};
