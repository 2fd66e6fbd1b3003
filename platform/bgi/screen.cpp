/*
 * Holds the current screen and the attached pointer, owning neither, and passes polls, waits and
 * pointer calls on to that screen. Without a screen, Poll compares the frame's generation with the
 * one it saw last, and sleeps when nothing was drawn and no input was noted.
 */
#include "screen.h"

#include <algorithm>

#include "clock.h"
#include "graphstate.h"

namespace bgiplat {
namespace {

// Without a screen, an idle poll sleeps 1 ms, twice that after another, up to 20 ms.
constexpr unsigned kFirstIdleWaitMs = 1, kLongestIdleWaitMs = 20;

Screen* current = nullptr;
PointerSink* pointer = nullptr;
bool inputNoted = false;
uint64_t polledGeneration = ~0ull;
unsigned idleWaitMs = kFirstIdleWaitMs;

}  // namespace

Screen* CurrentScreen() { return current; }

void SetCurrentScreen(Screen* screen) { current = screen; }

void AttachPointer(PointerSink* sink) { pointer = sink; }

PointerSink* AttachedPointer() { return pointer; }

void PointerLookChanged() {
  if (current) current->PointerLookChanged();
}

void WarpPointer(int x, int y) {
  if (current) current->WarpPointer(x, y);
}

void NoteInput() { inputNoted = true; }

bool TakeNotedInput() {
  const bool noted = inputNoted;
  inputNoted = false;
  return noted;
}

void Poll() {
  if (current) return current->Poll();
  const uint64_t generation = State().fb.Generation();
  const bool drew = generation != polledGeneration;
  polledGeneration = generation;
  // After drawing, the noted input is not taken, so it still keeps the next poll from sleeping.
  if (drew || TakeNotedInput()) {
    idleWaitMs = kFirstIdleWaitMs;
    return;
  }
  dosplat::CurrentClock().Sleep(idleWaitMs);
  // Idle polls in a row sleep 1, 2, 4, 8, 16, then 20 ms each.
  idleWaitMs = std::min(2 * idleWaitMs, kLongestIdleWaitMs);
}

void WaitForEvent(unsigned ms) {
  if (current) return current->Wait(ms);
  dosplat::CurrentClock().Sleep(ms);
}

}  // namespace bgiplat
