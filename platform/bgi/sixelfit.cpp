#include "sixelfit.h"

#include <algorithm>

namespace bgiplat {

SixelFit FitFrame(const TerminalAnswers& a, const WindowSize& w, int frameWidth,
                  int frameHeight) {
  SixelFit fit;
  if (w.columns <= 0 || w.rows <= 0) return fit;
  // The cell: as the terminal tells it, else from a size in pixels it tells (the kernel's may
  // count a border, which the division drops).
  if (a.cellWidth > 0 && a.cellHeight > 0) {
    fit.cellWidth = a.cellWidth;
    fit.cellHeight = a.cellHeight;
  } else if (a.textWidth > 0 && a.textHeight > 0) {
    fit.cellWidth = a.textWidth / w.columns;
    fit.cellHeight = a.textHeight / w.rows;
  } else if (w.width > 0 && w.height > 0) {
    fit.cellWidth = w.width / w.columns;
    fit.cellHeight = w.height / w.rows;
  } else if (a.areaWidth > 0 && a.areaHeight > 0) {
    fit.cellWidth = a.areaWidth / w.columns;
    fit.cellHeight = a.areaHeight / w.rows;
  }
  if (fit.cellWidth <= 0 || fit.cellHeight <= 0) return fit;
  fit.known = true;
  fit.neededColumns = (frameWidth + fit.cellWidth - 1) / fit.cellWidth;
  fit.neededRows = (frameHeight + fit.cellHeight - 1) / fit.cellHeight + 1;
  int width = w.columns * fit.cellWidth, height = (w.rows - 1) * fit.cellHeight;
  if (a.areaWidth > 0 && a.areaHeight > 0) {
    width = std::min(width, a.areaWidth);
    height = std::min(height, a.areaHeight);
  }
  fit.scale = std::max(0, std::min(width / frameWidth, height / frameHeight));
  return fit;
}

}  // namespace bgiplat
