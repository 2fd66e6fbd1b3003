// Colours and the fill and line styles.
#include "graphics.h"
#include "graphstate.h"

using bgiplat::State;

void setbkcolor(int color) {
  if (color < 0 || color > 15) return bgiplat::Fail(grError);
  // Kept beside the palette's own background because getbkcolor answers from here.
  State().bkColor = color;
  State().palette.SetBackground(color);
  State().fb.Touch();  // what colour 0 shows has changed
}

int getbkcolor() { return State().bkColor; }

// Only the low four bits count, so 17 becomes 1; setbkcolor refuses such a value instead.
void setcolor(int color) { State().color = color & 15; }
int getcolor() { return State().color; }

void setfillstyle(int pattern, int color) {
  if (pattern != EMPTY_FILL && pattern != SOLID_FILL) return bgiplat::Fail(grError);
  State().fillPattern = pattern;
  State().fillColor = color & 15;
}

void setlinestyle(int linestyle, unsigned upattern, int thickness) {
  static const unsigned patterns[] = {0xFFFF, 0xCCCC, 0xFC78, 0xF8F8};
  if (linestyle < SOLID_LINE || linestyle > USERBIT_LINE ||
      (thickness != NORM_WIDTH && thickness != THICK_WIDTH))
    return bgiplat::Fail(grError);
  bgiplat::GraphState& g = State();
  g.lineStyle = linestyle;
  // The range check above keeps the table index valid. A user pattern keeps its low 16 bits, so
  // 0x1F0F0 becomes 0xF0F0; the other styles ignore upattern.
  g.linePattern = linestyle == USERBIT_LINE ? (upattern & 0xFFFF) : patterns[linestyle];
  g.thickness = thickness;
}
