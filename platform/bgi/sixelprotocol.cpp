// Sixel pictures: every pixel sent at the frame's scale; a new picture covers what was there,
// and clearing the screen's text clears them.
#include "pictureprotocol.h"
#include "sixelencode.h"

namespace bgiplat {
namespace {

class Sixel : public PictureProtocol {
 public:
  std::string Encode(const Framebuffer& fb, const uint32_t rgb[16], int x, int y, int width,
                     int height) override {
    return encoder_.Encode(fb, rgb, scale_, x, y, width, height);
  }
  std::string Clear() override { return {}; }

 private:
  SixelEncoder encoder_;
};

}  // namespace

std::unique_ptr<PictureProtocol> SixelPictures() { return std::make_unique<Sixel>(); }

}  // namespace bgiplat
