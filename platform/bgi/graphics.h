// The graphics library's calls over a 16-colour framebuffer: graphics start and modes,
// viewports with clipping, colours and styles, the 8x8 bitmap font and the small stroked font,
// and the figures. Coordinates are pixels relative to the current viewport.
#pragma once

#include "colors.h"

enum graphics_drivers { DETECT = 0, EGA = 3, HERCMONO = 7, VGA = 9 };

enum graphics_modes {
  EGALO = 0, EGAHI = 1,
  HERCMONOHI = 0,
  VGALO = 0, VGAMED = 1, VGAHI = 2
};

enum graphics_errors {
  grOk = 0,
  grNoInitGraph = -1,
  grNotDetected = -2,
  grFileNotFound = -3,
  grInvalidDriver = -4,
  grNoLoadMem = -5,
  grNoScanMem = -6,
  grNoFloodMem = -7,
  grFontNotFound = -8,
  grNoFontMem = -9,
  grInvalidMode = -10,
  grError = -11,
  grIOerror = -12,
  grInvalidFont = -13,
  grInvalidFontNum = -14,
  grInvalidVersion = -18,
  grTerminalTooSmall = -19  // the terminal shows pictures but has too little room
};

enum font_names { DEFAULT_FONT = 0, TRIPLEX_FONT = 1, SMALL_FONT = 2, SANS_SERIF_FONT = 3,
                  GOTHIC_FONT = 4 };
enum { HORIZ_DIR = 0, VERT_DIR = 1 };
enum { USER_CHAR_SIZE = 0 };
enum text_just { LEFT_TEXT = 0, CENTER_TEXT = 1, RIGHT_TEXT = 2, BOTTOM_TEXT = 0, TOP_TEXT = 2 };

enum fill_patterns { EMPTY_FILL = 0, SOLID_FILL = 1 };
enum line_styles { SOLID_LINE = 0, DOTTED_LINE = 1, CENTER_LINE = 2, DASHED_LINE = 3,
                   USERBIT_LINE = 4 };
enum line_widths { NORM_WIDTH = 1, THICK_WIDTH = 3 };

struct viewporttype {
  int left, top, right, bottom;
  int clip;
};

// Start and end.
void initgraph(int* graphdriver, int* graphmode, const char* pathtodriver);
void setgraphmode(int mode);
int getgraphmode();
void closegraph();
int graphresult();                 // the last error, then grOk again
const char* grapherrormsg(int errorcode);
// The title of the window that the next initgraph opens to show the picture.
void setwindowtitle(const char* title);
// Where the running graphics are shown.
enum graph_screens { GRAPH_HEADLESS = 0, GRAPH_WINDOW = 1, GRAPH_TERMINAL = 2 };
int getgraphscreen();
// After grTerminalTooSmall: the columns and rows the terminal would need.
void terminalneeds(int* columns, int* rows);
// The smallest thing the pointer must pick, in pixels: where the terminal reports the mouse
// only by cell, the picture is shown large enough that a cell is no larger. grOk, or
// grTerminalTooSmall when the terminal has not the room (terminalneeds tells how much).
int setpointergrain(int width, int height);

// Drivers and fonts linked into the program: they are always there, so registering them
// only tells their numbers (a negative error for something that is not one of them).
extern const char EGAVGA_driver_far[];
extern const char Herc_driver_far[];
extern const char small_font_far[];
int registerfarbgidriver(const void* driver);
int registerfarbgifont(const void* font);

// Screen size and aspect.
int getmaxx();
int getmaxy();
int getmaxcolor();
void getaspectratio(int* xasp, int* yasp);
void setaspectratio(int xasp, int yasp);

// Drawing areas.
void setviewport(int left, int top, int right, int bottom, int clip);
void getviewsettings(viewporttype* viewport);
void clearviewport();
void cleardevice();

// Colours and styles.
void setbkcolor(int color);
int getbkcolor();
void setcolor(int color);
int getcolor();
void setfillstyle(int pattern, int color);
void setlinestyle(int linestyle, unsigned upattern, int thickness);

// Text.
void settextstyle(int font, int direction, int charsize);
void setusercharsize(int multx, int divx, int multy, int divy);
void settextjustify(int horiz, int vert);
int textheight(const char* textstring);
int textwidth(const char* textstring);
void outtext(const char* textstring);
void outtextxy(int x, int y, const char* textstring);
void moveto(int x, int y);
void moverel(int dx, int dy);
int getx();
int gety();

// Figures.
void putpixel(int x, int y, int color);
unsigned getpixel(int x, int y);
void line(int x1, int y1, int x2, int y2);
void rectangle(int left, int top, int right, int bottom);
void circle(int x, int y, int radius);
void fillellipse(int x, int y, int xradius, int yradius);
void bar(int left, int top, int right, int bottom);
void bar3d(int left, int top, int right, int bottom, int depth, int topflag);
