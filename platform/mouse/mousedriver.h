// The mouse driver of interrupt 33h, answered from the graphics window's pointer in framebuffer
// pixels: a two-button PS/2 mouse. ZDH_MOUSE=off makes it absent: no function does anything,
// so a reset leaves AX 0. In headless mode (or at any time) a test feeds the pointer.
#pragma once

#include <cstdint>

// The registers of one call: the function number in ax, the rest as each function says.
struct MouseRegs {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0, es = 0;
};

// int 33h.
void MouseInterrupt(MouseRegs& regs);

// An event handler: called with the event bits (AX), the buttons held (BX), the column (CX)
// and the row (DX). Its far address, for functions 12 and 20, is TaskSegment:TaskOffset.
typedef void (*MouseTask)(unsigned events, unsigned buttons, unsigned column, unsigned row);
unsigned TaskSegment(MouseTask task);
unsigned TaskOffset(MouseTask task);

namespace mouseplat {

// The event bits.
constexpr unsigned kMoved = 0x01, kLeftPressed = 0x02, kLeftReleased = 0x04,
                   kRightPressed = 0x08, kRightReleased = 0x10, kMiddlePressed = 0x20,
                   kMiddleReleased = 0x40;

// What a program waiting on the driver calls in its loop: the driver takes what came, and when
// nothing came the program sleeps until the next event or a few milliseconds.
void MouseIdle();

// Feeding the pointer, in framebuffer pixels: where it is and which buttons are held
// (0 left, 1 right). The driver answers as if the window's pointer had done it.
void FeedMove(int x, int y);
void FeedButton(int button, bool down);
void FeedClick(int x, int y, int button);  // move there, press, release

}  // namespace mouseplat
