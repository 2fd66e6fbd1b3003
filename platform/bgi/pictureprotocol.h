// The terminal's way of showing pictures, one of two, chosen once from its answers when the
// terminal screen opens: sixel pictures (libsixel) or kitty's graphics protocol (libpng). The
// terminal screen draws through this alone: a picture of a part of the frame placed at a cell,
// at the frame's scale, and what clears every picture shown.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framebuffer.h"

namespace bgiplat {

class PictureProtocol {
 public:
  virtual ~PictureProtocol() = default;
  // The frame is shown scale times larger, in cells of cellWidth x cellHeight pixels.
  void Scale(int scale, int cellWidth, int cellHeight) {
    scale_ = scale;
    cellWidth_ = cellWidth;
    cellHeight_ = cellHeight;
  }
  // Moves the cursor to where a picture's top left corner goes: the cell (1-based).
  std::string Place(int column, int row) const;
  // The picture of the scaled frame's pixels from (x, y), width by height (x and y on a cell's
  // corner), shown from the cursor, with rgb[i] (0xRRGGBB) for colour index i. Empty when it
  // cannot be made.
  virtual std::string Encode(const Framebuffer& fb, const uint32_t rgb[16], int x, int y,
                             int width, int height) = 0;
  // What takes every picture sent off the terminal ("" where the screen's text does).
  virtual std::string Clear() = 0;
  // The terminal keeps so many pictures that the whole frame had better replace them.
  virtual bool Crowded() const { return false; }

 protected:
  int scale_ = 1, cellWidth_ = 1, cellHeight_ = 1;
};

std::unique_ptr<PictureProtocol> SixelPictures();
std::unique_ptr<PictureProtocol> KittyPictures();

}  // namespace bgiplat
