/*
 * Turns SDL key events into the key codes a DOS program reads, and queues them behind the
 * installed dosplat keyboard. TakeKeyEvent and PushWindowKey fill the queue, and Hit and Get empty
 * it, falling back to the keyboard that was installed before. WindowKeysOn and WindowKeysOff swap
 * that keyboard out and back in, and must be paired for the earlier one to return.
 */
#include "windowkeys.h"

#include <deque>

#include "conio.h"
#include "ctrlbreak.h"
#include "screen.h"
#include "keys.h"

namespace bgiplat {
namespace {

dosplat::Keyboard* previous = nullptr;

// The keyboard the window came over: the terminal the program was started from, unless
// something else was installed.
dosplat::Keyboard& OtherSide() { return previous ? *previous : dosplat::HostKeyboard(); }

// The window's keys, and the other side's too: the player may type in either.
class WindowKeyboard : public dosplat::Keyboard {
 public:
  bool Hit() override {
    if (keys_.empty()) Poll();
    return !keys_.empty() || OtherSide().Hit();
  }

  int Get() override {
    while (keys_.empty()) {
      dosplat::CheckBreak();
      Poll();
      if (!keys_.empty()) break;
      // Hit is asked first because a Get on the other side could block, and keys typed in the
      // window would then go unseen.
      if (OtherSide().Hit()) return OtherSide().Get();
      WaitForEvent(20);
    }
    int key = keys_.front();
    keys_.pop_front();
    return key;
  }

  void Push(int key) { keys_.push_back(key); }
  void Clear() { keys_.clear(); }

 private:
  std::deque<int> keys_;
};

WindowKeyboard windowKeyboard;
bool on = false;

// 0 means the key has no extended code here, so the caller queues nothing for it.
int ScanCode(SDL_Keycode key) {
  switch (key) {
    case SDLK_UP: return doskey::Up;
    case SDLK_DOWN: return doskey::Down;
    case SDLK_LEFT: return doskey::Left;
    case SDLK_RIGHT: return doskey::Right;
    case SDLK_HOME: return doskey::Home;
    case SDLK_END: return doskey::End;
    case SDLK_PAGEUP: return doskey::PgUp;
    case SDLK_PAGEDOWN: return doskey::PgDn;
    case SDLK_INSERT: return doskey::Ins;
    case SDLK_DELETE: return doskey::Del;
    case SDLK_F1: return doskey::F1;
    case SDLK_F2: return doskey::F2;
    case SDLK_F3: return doskey::F3;
    case SDLK_F4: return doskey::F4;
    case SDLK_F5: return doskey::F5;
    case SDLK_F6: return doskey::F6;
    case SDLK_F7: return doskey::F7;
    case SDLK_F8: return doskey::F8;
    case SDLK_F9: return doskey::F9;
    case SDLK_F10: return doskey::F10;
    case SDLK_F11: return doskey::F11;
    case SDLK_F12: return doskey::F12;
    default: return 0;
  }
}

}  // namespace

void WindowKeysOn() {
  // A second call must not get past here: previous would become windowKeyboard itself, and
  // OtherSide().Hit() would call itself without end.
  if (on) return;
  on = true;
  windowKeyboard.Clear();
  previous = dosplat::InstalledKeyboard();
  dosplat::InstallKeyboard(&windowKeyboard);
}

void WindowKeysOff() {
  if (!on) return;
  on = false;
  dosplat::InstallKeyboard(previous);
}

void PushWindowKey(int key) { windowKeyboard.Push(key); }

bool TakeKeyEvent(const SDL_Event& event, SDL_Keymod mods) {
  if (event.type == SDL_TEXTINPUT) {
    // Printable characters as typed; a control key's letter comes with its key press instead.
    if (mods & KMOD_CTRL) return false;
    bool any = false;
    for (const char* p = event.text.text; *p; ++p) {
      unsigned char c = static_cast<unsigned char>(*p);
      // SDL's text is UTF-8, so a character beyond ASCII arrives as bytes of 0x80 and up, which
      // are all dropped.
      if (c >= 0x20 && c < 0x7F) {
        windowKeyboard.Push(c);
        any = true;
      }
    }
    return any;
  }
  if (event.type != SDL_KEYDOWN) return false;
  const SDL_Keycode key = event.key.keysym.sym;
  switch (key) {
    case SDLK_ESCAPE: windowKeyboard.Push(doskey::Esc); return true;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: windowKeyboard.Push(doskey::Enter); return true;
    case SDLK_BACKSPACE: windowKeyboard.Push(doskey::Backspace); return true;
    case SDLK_TAB: windowKeyboard.Push(doskey::Tab); return true;
    default: break;
  }
  if ((mods & KMOD_CTRL) && key >= SDLK_a && key <= SDLK_z) {
    // Letters become control codes 1 to 26: Ctrl-C gives 99 - 97 + 1 = 3.
    windowKeyboard.Push(key - SDLK_a + 1);
    return true;
  }
  if (int scan = ScanCode(key)) {
    // An extended key takes two reads, 0 first and then its scan code, so the two pushes must stay
    // together and in this order.
    windowKeyboard.Push(0);
    windowKeyboard.Push(scan);
    return true;
  }
  return false;
}

}  // namespace bgiplat
