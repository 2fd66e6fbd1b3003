// The waits for the game's texts and the player's ways out of them.
#include "prompts.h"

#include "abandon.h"
#include "unattended.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "conio.h"
#include "keyboard.h"
#include "clock.h"
#include "matching.h"
#include "modem.h"
#include "ordersgiven.h"
#include "zdhinout.h"

char ModemData = 0;
const char ScanString[11] = "MAIN MENU:";
int ScanIndex = 0;

const char List1[][20] = {"undeleted reports", "undeleted messages", "You have a world",
                          "Press Return", "MAIN COMMAND", ""};

namespace {

constexpr int Esc = 27;

// Looks at the keyboard: true when the player pressed ESC; other keys are thrown away.
bool EscPressed() {
  // kbhit comes first because getch would block the wait until a key is pressed.
  return kbhit() && GetKey() == Esc;
}

// The next received byte, or false when none waits (after an idle pause). An unattended wait
// past its time ends here, whether or not the game keeps sending.
bool NextByte(char& c) {
  if (AsyncReceive(&c)) {
    ModemData = c;
    TextSeen(c);
    HearAnswer(c);
    CheckSilence();
    return true;
  }
  CheckSilence();
  IdlePause();
  return false;
}

std::string Quoted(const char* text) { return std::string("\"") + text + "\""; }

// Every key but ESC goes straight to the game; received text is shown, not matched. With nobody
// at the keyboard, or its input at an end, it is over at once, as after ESC.
void PassThrough() {
  if (Unattended()) return;
  for (;;) {
    if (dosplat::KeysEnded()) return;
    if (kbhit()) {
      int key = getch();
      if (key == Esc) return;
      if (key == 0) {
        SendByte(0);
        SendByte(static_cast<unsigned char>(getch()));
      } else {
        SendByte(static_cast<unsigned char>(key));
      }
      continue;
    }
    char b;
    if (AsyncReceive(&b))
      ModemData = b;
    else
      IdlePause();
  }
}

void Say(int color, const char* text) {
  textcolor(color);
  cputs(text);
}

}  // namespace

int WaitFor(const char* text) { return WaitFor(text, [](char) {}); }

// The callback gets each byte before it is matched, so it also sees the one that completes the
// text. ESC is tested before every byte and works even while text is streaming in.
int WaitFor(const char* text, const std::function<void(char)>& seen) {
  WaitBegins(Quoted(text));
  TextMatch match(text);
  for (;;) {
    if (EscPressed()) return 0;
    char c;
    if (!NextByte(c)) continue;
    seen(c);
    if (match.Feed(c)) return 1;
  }
}

// Both ways out return 1: after ESC the player brings the game to the prompt by hand, and the
// caller goes on as if the text had arrived.
int WaitForX(const char* text) {
  if (WaitFor(text)) return 1;
  Say(YELLOW, "\r\n\nWhen ESC is pressed during the OUTPUT phase recovery is possible. ");
  Say(LIGHTGREEN, "\r\nYou may want to run the input phase afterward to be sure everything is OK.");
  Say(LIGHTMAGENTA, "\r\n\nEnter the responses to bring to the ");
  Say(WHITE, text);
  Say(LIGHTMAGENTA, " prompt, then press ESC.\r\n\n");
  PassThrough();
  return 1;
}

int WaitForY(const char* text) {
  if (WaitFor(text)) return 1;
  Say(YELLOW, "\r\n\nWhen ESC is pressed during the INPUT phase recovery is not possible.");
  Say(LIGHTGREEN, "\r\n\nThe restart procedure is:");
  Say(LIGHTCYAN, "\r\n  end this program and exit the DOS shell, ");
  cputs("\r\n  enter the responses to quit ZD, ");
  cputs("\r\n  restart the door leading to ZD, ");
  cputs("\r\n  and then shell to DOS and restart ZDHIN.");
  Say(LIGHTMAGENTA, "\r\n\nPress any key to end this program.");
  getch();
  cputs("\r\n");
  // Must not return, as no value is returned after it.
  AbandonPhase();
}

// ESC and text2 give the same 0, so a caller treats an escaped wait as if text2 had come. When one
// byte completes both texts, text1 wins because it is fed first.
int LookFor(const char* text1, const char* text2) {
  WaitBegins(Quoted(text1) + " or " + Quoted(text2));
  TextMatch first(text1), second(text2);
  for (;;) {
    if (EscPressed()) return 0;
    char c;
    if (!NextByte(c)) continue;
    if (first.Feed(c)) return 1;
    if (second.Feed(c)) return 0;
  }
}

// Feeds every byte to one matcher per entry, all at once. The result counts from 1 because 0 means
// ESC.
int LookForMany(TextList list) {
  std::vector<TextMatch> matches;
  std::string what;
  for (int i = 0; list[i][0]; ++i) {
    matches.emplace_back(list[i]);
    // The separator depends on whether another entry follows: three entries read as "a", "b" or
    // "c".
    if (i > 0) what += list[i + 1][0] ? ", " : " or ";
    what += Quoted(list[i]);
  }
  WaitBegins(what);
  for (;;) {
    if (EscPressed()) return 0;
    char c;
    if (!NextByte(c)) continue;
    for (std::size_t i = 0; i < matches.size(); ++i)
      if (matches[i].Feed(c)) return static_cast<int>(i) + 1;
  }
}

int GetNumber(int16_t* number) {
  WaitBegins("a number");
  NumberReader reader;
  for (;;) {
    if (EscPressed()) return 0;
    char c;
    if (!NextByte(c)) continue;
    switch (reader.Feed(c)) {
      case NumberReader::More: break;
      // The byte that ends the number is used up. For " 12 " the first blank gives More because no
      // digit has come yet, and the second gives Done with 12. On a return of 0 the caller's
      // variable is left as it was.
      case NumberReader::Done: *number = reader.Value(); return 1;
      case NumberReader::Stray: return 0;
    }
  }
}

void UserCommands(const char* text) {
  // The prompt is waited for even when nobody is at the keyboard, so the game stands at it when
  // the caller goes on. An empty text skips the wait.
  if (text[0]) WaitFor(text);
  if (Unattended()) {  // nobody to type them
    Say(LIGHTCYAN, "\r\n\nNobody is at the keyboard: no special commands this time.\r\n");
    return;
  }
  Say(LIGHTCYAN, "\r\n\nEnter any special commands you have at this time.  ");
  cputs("\r\nPress ESC now or at the MAIN COMMAND prompt when done.\r\n");
  PassThrough();
}

// ESC is no way out here: it is sent to the game like other keys, and only the menu text ends the
// loop.
void PassThroughToMainMenu() {
  TextMatch match(ScanString);
  ScanIndex = 0;
  if (Unattended()) {  // nobody to answer the game: Return takes its default, as in the output phase
    Say(LIGHTCYAN, "\r\nNobody is at the keyboard: Return answers the game.\r\n");
    SendString("\r");
    WaitBegins(Quoted(ScanString));
  }
  for (;;) {
    if (kbhit()) {
      KbData = getch();
      SendByte(static_cast<unsigned char>(KbData));
      if (KbData == 0) SendByte(static_cast<unsigned char>(getch()));
      continue;
    }
    char c;
    if (!NextByte(c)) continue;
    bool done = match.Feed(c);
    // Falls back to 0 on the byte that completes the text, because the matcher resets itself then.
    ScanIndex = match.Position();
    if (done) return;
  }
}
