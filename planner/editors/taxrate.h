// The tax rate to send to the game.
#pragma once

#include <cstddef>

class TOrderScreens;

// The dialog's buffer: three characters and the terminator.
constexpr std::size_t RateBufferSize = 4;

void ChangeRate(TOrderScreens& screens);
