// Figures, not a test: the CPU time of one headless frame of 2000 lines, 500 circles and
// 500 texts, the median of many frames.
// Usage: zdh_graphics_bench [frames]
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "graphics.h"

namespace {

double CpuMs() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

// A fixed pseudo-random walk, the same every run.
unsigned state = 12345;
int Next(int n) {
  state = state * 1103515245u + 12345u;
  return static_cast<int>((state >> 16) % static_cast<unsigned>(n));
}

void Frame() {
  const int w = getmaxx() + 1, h = getmaxy() + 1;
  cleardevice();
  for (int i = 0; i < 2000; ++i) {
    setcolor(1 + Next(15));
    line(Next(w), Next(h), Next(w), Next(h));
  }
  for (int i = 0; i < 500; ++i) {
    setcolor(1 + Next(15));
    circle(Next(w), Next(h), 2 + Next(40));
  }
  static const char* texts[] = {"Planet Owner Legend:", "Vega", "12+ 15 40.",
                                "Click on fleet first.", "Maximum", "Production"};
  for (int i = 0; i < 500; ++i) {
    setcolor(1 + Next(15));
    if (i % 2) settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);
    else settextstyle(DEFAULT_FONT, HORIZ_DIR, 1);
    settextjustify(Next(3), Next(2) ? TOP_TEXT : BOTTOM_TEXT);
    outtextxy(Next(w), Next(h), texts[Next(6)]);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::atoi(argv[1]) : 51;
  setenv("ZDH_GRAPHICS", "headless", 1);
  int driver = DETECT, mode = 0;
  initgraph(&driver, &mode, "");
  if (graphresult() != grOk) {
    std::fprintf(stderr, "graphics did not start\n");
    return 1;
  }
  settextstyle(SMALL_FONT, HORIZ_DIR, USER_CHAR_SIZE);  // the fonts are read once, before timing
  Frame();
  std::vector<double> ms;
  for (int i = 0; i < frames; ++i) {
    double start = CpuMs();
    Frame();
    ms.push_back(CpuMs() - start);
  }
  std::sort(ms.begin(), ms.end());
  std::printf("headless frame (2000 lines, 500 circles, 500 texts, 640 x 480): "
              "median %.2f ms CPU, fastest %.2f, slowest %.2f, over %d frames\n",
              ms[ms.size() / 2], ms.front(), ms.back(), frames);
  closegraph();
  return 0;
}
