// A part of the framebuffer as one picture of kitty's graphics protocol: a PNG with the 16
// colours as its palette (libpng), in base64, sent in chunks, placed at the cursor (which stays
// where it is). Each picture gets the next image number and lies above the ones sent before it;
// the terminal keeps them until they are deleted.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framebuffer.h"

namespace bgiplat {

class KittyEncoder {
 public:
  // The picture of the scaled frame's pixels from (x, y), width by height, with rgb[i]
  // (0xRRGGBB) shown for colour index i, every pixel sent. Empty when the PNG cannot be made.
  std::string Encode(const Framebuffer& fb, const uint32_t rgb[16], int scale, int x, int y,
                     int width, int height);
  // The frame's own pixels from (x, y), width by height, which the terminal shows over
  // columns by rows cells (so scaled by the terminal, not sent larger).
  std::string EncodeOverCells(const Framebuffer& fb, const uint32_t rgb[16], int x, int y,
                              int width, int height, int columns, int rows);
  // Deletes every picture sent (and the terminal's copy of its pixels).
  std::string DeleteAll();
  // Pictures sent since the last DeleteAll.
  int Pictures() const { return pictures_; }

  // Payload bytes of one chunk, as the protocol allows (a multiple of 4).
  static constexpr std::size_t kChunk = 4096;

 private:
  std::string Picture(const Framebuffer& fb, const uint32_t rgb[16], int scale, int x, int y,
                      int width, int height, const char* placement);
  // The colour indexes and the PNG, kept for the next picture's room.
  std::vector<unsigned char> indexes_, packed_;
  uint32_t nextId_ = 1;
  int pictures_ = 0;
};

}  // namespace bgiplat
