/*
 * Turns a cell into the terminal's cursor move, which takes row before column.
 */
#include "pictureprotocol.h"

#include <cstdio>

namespace bgiplat {

std::string PictureProtocol::Place(int column, int row) const {
  char move[32];
  std::snprintf(move, sizeof move, "\x1b[%d;%dH", row, column);
  return move;
}

}  // namespace bgiplat
