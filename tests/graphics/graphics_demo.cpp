// The figures and texts the galaxy map draws, in a window (or headless), answering clicks and
// keys: each click is marked where it landed and written to standard output as
// "click BUTTON X Y", each key as "key CODE". Esc ends it.
// Usage: zdh_graphics_demo [--ega] [--click X,Y[,BUTTON] | --key C]...
// Clicks and keys given here are fed to the mouse and the keyboard one per round, in order,
// then Esc: a headless run (ZDH_GRAPHICS=headless) plays them, or none, and ends.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "conio.h"
#include "graphics.h"
#include "mouse.h"
#include "mousedriver.h"
#include "plannerstate.h"

namespace {

// Draws a fixed scene with BGI calls, then polls the mouse and the keyboard until code 27 comes.
// main queues the command line as Steps; a scripted round hands over one, a key through ScriptKeys
// or a click through FeedClick, before it asks for releases and keys, so the script takes the path
// of live input. DrawScene sets mapRight, which Message needs to place its text, so it runs first.
// Message, MarkClick and MouseInfo hide the pointer while drawing and leave the viewport at the
// whole screen.
struct Step {
  int key;  // 0: a click
  int x, y, button;
};

// The keys of the script, then Esc.
class ScriptKeys : public dosplat::Keyboard {
 public:
  bool Hit() override { return !keys_.empty(); }
  int Get() override {
    // front() on an empty deque is undefined, so a read made without asking Hit() first gets Esc
    // here and returns at once.
    if (keys_.empty()) return 27;
    int k = keys_.front();
    keys_.pop_front();
    return k;
  }
  void Push(int key) { keys_.push_back(key); }

 private:
  std::deque<int> keys_;
};

// fillellipse draws its rim in the setcolor colour and its inside in the fill style; EMPTY_FILL
// fills with the background, which wipes the grid dot under the planet.
void Symbol(int x, int y, int pattern, int color) {
  setcolor(color);
  switch (pattern) {
    case 0:
      setfillstyle(EMPTY_FILL, color);
      fillellipse(x, y, 4, 4);
      circle(x, y, 3);
      break;
    case 1:
      setfillstyle(SOLID_FILL, color);
      fillellipse(x, y, 3, 3);
      fillellipse(x, y, 4, 4);
      break;
    case 2:
      setfillstyle(EMPTY_FILL, color);
      fillellipse(x, y, 4, 4);
      line(x - 4, y, x + 4, y);
      line(x, y - 4, x, y + 4);
      break;
    case 3:
      setfillstyle(EMPTY_FILL, color);
      fillellipse(x, y, 4, 4);
      setfillstyle(SOLID_FILL, color);
      fillellipse(x, y, 2, 2);
      break;
    default:
      setfillstyle(EMPTY_FILL, color);
      fillellipse(x, y, 4, 4);
      line(x - 3, y - 3, x + 3, y + 3);
      line(x + 3, y - 3, x - 3, y + 3);
      break;
  }
}

// Last column of the map, 0 until DrawScene works it out.
int mapRight = 0;

void Message(const char* text) {
  mHide();
  // Text positions count from this viewport's corner, and clearviewport wipes only this band, so a
  // new message replaces the last one and the map stays.
  setviewport(mapRight + 1, 200, getmaxx(), 260, 1);
  clearviewport();
  setcolor(WHITE);
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  settextjustify(LEFT_TEXT, TOP_TEXT);
  outtextxy(0, 0, text);
  setviewport(0, 0, getmaxx(), getmaxy(), 1);
  mShow();
}

void DrawScene() {
  const int maxx = getmaxx(), maxy = getmaxy();
  cleardevice();
  setbkcolor(BLACK);
  settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
  setusercharsize(1, 1, 1, 1);
  const int h = textheight("T");
  // Three text lines stay free for the strip; the map above is about as wide as high, but leaves
  // 180 columns at the right. With maxx 639, maxy 479 and h 10: stripTop 449, mapRight 450 (the
  // limit is 459), dx and dy 34.
  const int stripTop = maxy - 3 * h;
  mapRight = stripTop + 1;
  if (mapRight > maxx - 180) mapRight = maxx - 180;
  const int cells = 12, dx = mapRight / (cells + 1), dy = stripTop / (cells + 1);

  // The map: a dot grid, planets of every pattern, names and production around them.
  setviewport(0, 0, mapRight, maxy, 1);
  for (int row = 1; row <= cells; ++row)
    for (int col = 1; col <= cells; ++col) putpixel(col * dx, row * dy, WHITE);
  static const int colors[] = {CYAN, GREEN, LIGHTBLUE, LIGHTGRAY, BROWN, MAGENTA};
  static const char* names[] = {"Vega", "Altair", "Deneb", "Rigel", "Spica"};
  for (int i = 0; i < 5; ++i) {
    const int x = (2 + 2 * i) * dx, y = (3 + i) * dy;
    Symbol(x, y, i, colors[i]);
    setcolor(WHITE);
    // The outer names run inwards from their planets, which keeps them off the map's clipped
    // edges.
    settextjustify(i == 0 ? LEFT_TEXT : i == 4 ? RIGHT_TEXT : CENTER_TEXT, BOTTOM_TEXT);
    outtextxy(x, y - 5, names[i]);
    char prod[8];
    std::snprintf(prod, sizeof prod, "%d", 10 * (i + 1));
    settextjustify(CENTER_TEXT, TOP_TEXT);
    outtextxy(x, y + 6, prod);
  }
  // Fleet numbers in their content colours, and a circle corrected by the aspect ratio.
  static const int fleetColors[] = {YELLOW, LIGHTGREEN, LIGHTRED, LIGHTMAGENTA, LIGHTCYAN, WHITE};
  settextjustify(CENTER_TEXT, BOTTOM_TEXT);
  for (int i = 0; i < 6; ++i) {
    char num[8];
    std::snprintf(num, sizeof num, "%d", 7 + 5 * i);
    setcolor(fleetColors[i]);
    outtextxy((2 + 2 * i) * dx, 10 * dy - 1, num);
  }
  setcolor(LIGHTGRAY);
  circle(6 * dx, 11 * dy, dy / 2);
  // The line style stays in force until changed, so it goes back to solid below, or the boxes and
  // the bar would be dashed.
  setlinestyle(DASHED_LINE, 0, NORM_WIDTH);
  line(dx, 12 * dy + 4, 11 * dx, 12 * dy + 4);
  setlinestyle(SOLID_LINE, 0, NORM_WIDTH);

  // The number strip below the map, written with outtext moving along.
  setviewport(0, stripTop, maxx, maxy, 1);
  clearviewport();
  // outtext moves the current position on only with left-justified horizontal text; otherwise the
  // pieces would land on top of each other.
  settextjustify(LEFT_TEXT, TOP_TEXT);
  moveto(0, 0);
  static const struct {
    const char* text;
    int color;
  } strip[] = {{"12+", LIGHTRED}, {" 15", YELLOW}, {" 40", WHITE}, {".   ", LIGHTRED},
               {"3+", LIGHTCYAN}, {" 9", LIGHTGREEN}, {".   ", LIGHTCYAN}};
  for (const auto& e : strip) {
    setcolor(e.color);
    outtext(e.text);
  }
  setcolor(LIGHTGRAY);
  settextjustify(RIGHT_TEXT, TOP_TEXT);
  outtextxy(maxx, 0, "More");

  // Action boxes at the right: outlines in light red, labels in yellow in the 8x8 font.
  setviewport(0, 0, maxx, maxy, 1);
  const int boxW = (maxx - mapRight) / 2, boxH = 26;
  static const char* labels[][2] = {{"Planets", "Only"}, {"Planet", "Names"},
                                    {"Fleet", "Location"}, {"Return", ""}};
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  settextjustify(CENTER_TEXT, CENTER_TEXT);
  for (int k = 0; k < 4; ++k) {
    const int left = mapRight + 1 + boxW * (k % 2), top = boxH * (k / 2);
    setcolor(LIGHTRED);
    rectangle(left, top, left + boxW - 1, top + boxH - 1);
    setcolor(YELLOW);
    // Half a line plus one pixel: with 8 rows of text t is 5, so two labels centre at my - 5 and
    // my + 5, a single one at my.
    const int t = textheight("T") / 2 + 1, mx = left + boxW / 2, my = top + boxH / 2;
    outtextxy(mx, labels[k][1][0] ? my - t : my, labels[k][0]);
    if (labels[k][1][0]) outtextxy(mx, my + t, labels[k][1]);
  }
  // A legend in the 8x8 font, and a bar with its depth.
  settextjustify(LEFT_TEXT, TOP_TEXT);
  setcolor(WHITE);
  outtextxy(mapRight + 4, 70, "Fleet Content Legend:");
  static const char* legend[] = {" Scouts only.", " ETACs and any.", " Battleships and any."};
  for (int i = 0; i < 3; ++i) {
    setcolor(fleetColors[i]);
    outtextxy(mapRight + 4, 80 + 10 * i, legend[i]);
  }
  setcolor(WHITE);
  setfillstyle(SOLID_FILL, BLUE);
  bar3d(mapRight + 20, 150, mapRight + 80, 180, 8, 1);
}

void MarkClick(int x, int y, int button) {
  mHide();
  setviewport(0, 0, getmaxx(), getmaxy(), 1);
  setcolor(button == 0 ? YELLOW : LIGHTMAGENTA);
  circle(x, y, 5);
  line(x - 7, y, x + 7, y);
  line(x, y - 7, x, y + 7);
  mShow();
  char text[40];
  std::snprintf(text, sizeof text, "Click at %d,%d", x, y);
  Message(text);
  std::printf("click %d %d %d\n", button, x, y);
  std::fflush(stdout);
}

void MouseInfo() {
  static const char* types[] = {"Invalid", "Bus", "Serial", "InPort", "PS/2", "HP"};
  mInfo* info = mInformation();
  // Types outside 1 to 5 become 0, "Invalid", which keeps the index inside the table.
  int type = info->Type >= 1 && info->Type <= 5 ? info->Type : 0;
  char text[100];
  std::snprintf(text, sizeof text, "Mouse Type: %s   Software Version: %d.%d   IRQ Number: %d",
                types[type], info->MajorVers, info->MinorVers, info->Irq);
  mHide();
  settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
  const int top = getmaxy() - 3 * textheight("T");
  setviewport(0, top, getmaxx(), getmaxy(), 1);
  clearviewport();
  settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
  settextjustify(LEFT_TEXT, TOP_TEXT);
  setcolor(WHITE);
  outtextxy(10, 10, text);
  setviewport(0, 0, getmaxx(), getmaxy(), 1);
  mShow();
}

}  // namespace

int main(int argc, char** argv) {
  std::deque<Step> feed;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--ega") == 0) {
      EGAModeOn = 1;
    } else if (std::strcmp(argv[i], "--click") == 0 && i + 1 < argc) {
      Step c{0, 0, 0, 0};
      // The button may be missing: "30,40" reads two numbers and leaves button 0, "30" reads one
      // and ends with status 2.
      if (std::sscanf(argv[++i], "%d,%d,%d", &c.x, &c.y, &c.button) < 2) return 2;
      feed.push_back(c);
    } else if (std::strcmp(argv[i], "--key") == 0 && i + 1 < argc && argv[i + 1][0]) {
      // An empty argument does not get here, since key 0 would mean a click; the cast keeps bytes
      // over 127 positive.
      feed.push_back({static_cast<unsigned char>(argv[++i][0]), 0, 0, 0});
    } else {
      std::fprintf(stderr, "usage: %s [--ega] [--click X,Y[,BUTTON] | --key C]...\n", argv[0]);
      return 2;
    }
  }
  const char* graphics = std::getenv("ZDH_GRAPHICS");
  const bool scripted = !feed.empty() || (graphics && std::strstr(graphics, "headless"));
  if (!Graphinit()) return 1;
  ScriptKeys script;
  // Goes before Mouseinit, which waits for a key when there is no mouse: the still empty script
  // answers Esc at once, so the run does not stall.
  if (scripted) dosplat::InstallKeyboard(&script);
  const bool mouse = Mouseinit(0) != nullptr;
  mHide();
  mView(0, 0, getmaxx(), getmaxy());
  DrawScene();
  Message("Click, or press f, i, p; Esc ends.");
  // Reading the releases clears their count, so clicks made before the scene was up are not
  // marked.
  mReleased(0);
  mReleased(1);
  mShow();
  std::printf("ready %d %d %s\n", getmaxx() + 1, getmaxy() + 1, mouse ? "mouse" : "no-mouse");
  std::fflush(stdout);
  for (;;) {
    if (scripted) {
      // Once the queue is empty Esc is fed, which ends the run. With --click 30,40 --key f the
      // rounds print "click 0 30 40", "key 102" and "key 27".
      Step step = feed.empty() ? Step{27, 0, 0, 0} : feed.front();
      if (!feed.empty()) feed.pop_front();
      if (step.key) script.Push(step.key);
      else mouseplat::FeedClick(step.x, step.y, step.button);
    }
    for (int button = 0; button < 2; ++button) {
      locRec* r = mReleased(button);
      // opCount counts the releases since the last call; two between rounds give one mark, at the
      // later position.
      if (r->opCount != 0) MarkClick(r->column, r->row, button);
    }
    if (kbhit()) {
      int key = getch();
      std::printf("key %d\n", key);
      std::fflush(stdout);
      if (key == 27) break;
      if (key == 'f' || key == 'F') Message("Click on fleet first.");
      if (key == 'p' || key == 'P') Message("Click on planet first.");
      if (key == 'i' || key == 'I') MouseInfo();
    }
  }
  mHide();
  mRatio(8, 16);
  mSoftReset();
  closegraph();
  return 0;
}
