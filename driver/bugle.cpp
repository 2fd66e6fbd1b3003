// The end tune: seven bugle calls on the PC speaker, driven through the timer and the
// speaker gate. The keyboard is looked at between notes only: ESC ends a call after the
// current note, any other key is thrown away.
#include "bugle.h"

#include <span>

#include "clock.h"
#include "conio.h"
#include "dossound.h"
#include "iobus.h"
#include "keyboard.h"
#include "zdhinout.h"

// SetTime fills the shared note lengths, the tables below refer to them by reference, and Play
// hands each note to Sound1, which drives the timer and looks at the keyboard. The lengths are
// zero until SetTime has run, so a call sets its tempo before it plays. Bugle picks the call and
// steps BugleNumber on.
int l = 349, g = 392, c = 523, e = 659, h = 784;
int F, H, Q, E, S, Hd, Qd, Ed;

namespace {

constexpr unsigned TimerCounter2 = 0x42;
constexpr unsigned TimerControl = 0x43;
constexpr unsigned SpeakerGate = 0x61;
constexpr unsigned char SpeakerBits = 0x03;  // timer 2 gate and speaker data
constexpr unsigned char Counter2SquareWave = 0xB6;  // counter 2, low then high byte, mode 3
constexpr long TimerClock = 1193181;
constexpr int NoteGap = 62;
constexpr int EscKey = 27;

// A named object because Note keeps a reference; as a frequency of 0 it makes SpeakerOn return
// early, while Sound1 still waits out the length.
const int rest = 0;

// The divisor goes out low byte first, the order the control byte announces. For 523 Hz it is
// 1193181 / 523 = 2281, or 0x08E9: 0xE9, then 0x08. At 19 Hz the divisor is 62799 and still fits
// 16 bits; at 18 Hz it would be 66287.
void SpeakerOn(int Freq) {
  if (Freq <= 18) return;  // a rest, and too low for the timer's 16-bit count anyway
  unsigned divisor = static_cast<unsigned>(TimerClock / Freq);
  outportb(TimerControl, Counter2SquareWave);
  outportb(TimerCounter2, static_cast<unsigned char>(divisor & 0xFF));
  outportb(TimerCounter2, static_cast<unsigned char>(divisor >> 8));
  // Only the two speaker bits are set; the port's other bits are read and written back as they
  // were.
  outportb(SpeakerGate, inportb(SpeakerGate) | SpeakerBits);
}

void SpeakerOff() {
  outportb(SpeakerGate, inportb(SpeakerGate) & static_cast<unsigned char>(~SpeakerBits));
}

// However a call ends, the speaker is off afterwards.
struct SpeakerOffAtEnd {
  ~SpeakerOffAtEnd() { SpeakerOff(); }
};

// References, not copies: the tables are built before any tempo is known, so a note's length is
// read when it is played. A member type other than int would bind to a temporary and freeze the
// value at zero.
struct Note {
  const int& freq;
  const int& length;
  int parts = 1;  // 3 for a triplet note: a third of the length
};

// Plays the notes in order; false when ESC ended the call.
bool Play(std::span<const Note> notes) {
  for (const Note& n : notes)
    if (!Sound1(n.freq, n.length / n.parts)) return false;
  return true;
}

const Note ReveilleNotes[] = {
    {g, E}, {c, E}, {e, S}, {c, S}, {g, E}, {e, E}, {c, E}, {e, S}, {c, S}, {g, E},
    {e, E}, {c, E}, {e, S}, {c, S}, {g, E}, {c, E}, {e, Q}, {c, E}, {g, E}, {c, E},
    {e, S}, {c, S}, {g, E}, {e, E}, {c, E}, {e, S}, {c, S}, {g, E}, {e, E}, {c, E},
    {e, S}, {c, S}, {g, E}, {g, E}, {c, Qd}, {e, E}, {e, E}, {e, E}, {e, E}, {e, E},
    {h, Q}, {e, E}, {c, E}, {e, E}, {c, E}, {e, E}, {c, E}, {e, Q}, {c, E}, {e, E},
    {e, E}, {e, E}, {e, E}, {e, E}, {h, Q}, {e, E}, {c, E}, {e, E}, {c, E}, {g, E},
    {g, E}, {c, Qd}, {rest, E}};

const Note MessCallNotes[] = {
    {c, E}, {e, E}, {c, E}, {e, E}, {c, Q}, {c, E}, {rest, E}, {c, E},
    {c, E, 3}, {c, E, 3}, {c, E, 3}, {c, E}, {e, E}, {c, Q}, {rest, Q},
    {e, E}, {h, E}, {e, E}, {h, E}, {e, Q}, {e, E}, {rest, E}, {e, E},
    {e, E, 3}, {e, E, 3}, {e, E, 3}, {e, E}, {h, E}, {e, Q}, {rest, Q},
    {g, E}, {c, E}, {g, E}, {c, E}, {g, Q}, {g, E}, {rest, E}, {g, E},
    {g, E, 3}, {g, E, 3}, {g, E, 3}, {g, E}, {c, E}, {g, Q}, {rest, Q}};

const Note RetreatNotes[] = {
    {c, Q}, {c, Ed}, {c, S}, {h, H}, {e, Q}, {h, Ed}, {e, S}, {c, Qd}, {g, E}, {c, Q},
    {e, Q}, {c, Qd}, {g, E}, {c, Ed}, {e, S}, {h, Ed}, {e, S}, {c, Q}, {g, Ed}, {g, S},
    {c, Ed}, {g, S}, {c, S}, {g, S}, {c, S}, {e, S}, {h, H}, {h, Q}, {h, Ed}, {h, S},
    {e, Qd}, {e, E}, {h, E}, {e, E}, {h, E}, {e, E}, {c, Q}, {rest, Q}, {c, Q}, {g, Q},
    {c, H}, {c, Q}, {g, Q}, {c, H}, {c, Q}, {g, Q}, {c, Ed}, {g, S}, {c, S}, {g, S},
    {c, S}, {e, S}, {h, Ed}, {e, S}, {h, S}, {e, S}, {h, S}, {e, S}, {c, H}};

const Note DrillNotes[] = {
    {c, S}, {c, S}, {c, E}, {g, S}, {g, S}, {g, E}, {e, S}, {e, S}, {e, E}, {c, S},
    {c, S}, {c, E}, {rest, E}, {g, E}, {c, S}, {e, S}, {h, E}, {e, S}, {h, Qd}, {c, S},
    {c, S}, {c, E}, {g, S}, {g, S}, {g, E}, {e, S}, {e, S}, {e, E}, {c, S}, {c, S},
    {c, Q}, {g, E}, {g, S}, {g, S}, {g, E, 3}, {g, E, 3}, {g, E, 3}, {c, Q}};

const Note RecallNotes[] = {
    {c, E}, {c, E, 3}, {c, E, 3}, {c, E, 3}, {c, E}, {c, E}, {e, Q}, {c, E}, {e, E},
    {h, E}, {h, E, 3}, {h, E, 3}, {h, E, 3}, {h, E}, {e, E}, {h, E}, {e, E}, {c, Q},
    {c, E}, {c, E, 3}, {c, E, 3}, {c, E, 3}, {c, E}, {c, E}, {e, Q}, {c, E}, {e, E},
    {h, E}, {h, E, 3}, {h, E, 3}, {h, E, 3}, {h, E}, {e, E}, {c, Q}};

const Note AssemblyNotes[] = {
    {g, Ed}, {g, S}, {c, Ed}, {g, S}, {c, Ed}, {e, S}, {c, Q}, {c, Ed}, {c, S},
    {e, Ed}, {c, S}, {e, Ed}, {h, S}, {e, Q}, {c, Ed}, {e, S}, {h, Q}, {e, Ed},
    {c, S}, {g, Q}, {g, Ed}, {g, S}, {c, Q}, {c, Ed}, {c, S}, {c, H}};

const Note TapsNotes[] = {
    {g, Ed}, {g, S}, {c, Hd}, {g, Ed}, {c, S}, {e, Hd}, {g, E}, {c, E},
    {e, Q}, {g, E}, {c, E}, {e, Q}, {g, E}, {c, E}, {e, Hd}, {c, Ed},
    {e, S}, {h, H}, {e, Q}, {c, Q}, {g, Hd}, {g, Ed}, {g, S}, {c, Hd}};

// Pins the length of each table, so a note lost or doubled while editing stops the compilation.
static_assert(std::size(ReveilleNotes) == 63 && std::size(MessCallNotes) == 45 &&
              std::size(RetreatNotes) == 59 && std::size(DrillNotes) == 38 &&
              std::size(RecallNotes) == 34 && std::size(AssemblyNotes) == 26 &&
              std::size(TapsNotes) == 24);

}  // namespace

// Integer division rounds down at each step, and the dotted lengths build on the plain ones, so
// those come first. With 900: H 450, Q 225, E 112, S 56, Hd 675, Qd 337, Ed 168.
void SetTime(int Full) {
  F = Full;
  H = F / 2;
  Q = F / 4;
  E = F / 8;
  S = F / 16;
  Hd = H + H / 2;
  Qd = Q + Q / 2;
  Ed = E + E / 2;
}

int Sound1(int Freq, int Duration) {
  SpeakerOn(Freq);
  delay(static_cast<unsigned>(Duration));
  SpeakerOff();
  // kbhit comes first so that GetKey is called only when a key is waiting and the tune does not
  // stop for one. ESC also skips the gap.
  if (kbhit() && GetKey() == EscKey) return 0;
  // The silence separates repeated notes of one pitch; it comes on top of Duration, after rests
  // and triplet notes too.
  delay(NoteGap);
  return 1;
}

void Reveille() {
  SetTime(1200);
  Play(ReveilleNotes);
}

void MessCall() {
  SetTime(900);
  Play(MessCallNotes);
}

void Retreat() {
  SetTime(1600);
  Play(RetreatNotes);
}

void Drill() {
  SetTime(900);
  Play(DrillNotes);
}

void Recall() {
  SetTime(1200);
  Play(RecallNotes);
}

void Assembly() {
  SetTime(900);
  Play(AssemblyNotes);
}

void Taps() {
  SetTime(1600);
  Play(TapsNotes);
}

bool BugleHeard() { return speakerheard() != 0; }

void Bugle() {
  {
    // The inner block ends this object's life, and so silences the speaker, before BugleNumber
    // moves on.
    SpeakerOffAtEnd off;
    switch (BugleNumber) {
      case 0: Reveille(); break;
      case 1: MessCall(); break;
      case 2: Retreat(); break;
      case 3: Drill(); break;
      case 4: Recall(); break;
      case 5: Assembly(); break;
      case 6: Taps(); break;
    }
  }
  // Moves on even when ESC cut the call short; after 6 comes 0 again.
  BugleNumber = (BugleNumber + 1) % 7;
}
