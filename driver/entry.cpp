// The driver's entry: argument or menu, the baud entry, and the start and end screens.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "abandon.h"
#include "conio.h"
#include "farheap.h"
#include "gamedirectory.h"
#include "buildbase.h"
#include "entry.h"
#include "interrogate.h"
#include "issueorders.h"
#include "preview.h"
#include "turnhistory.h"
#include "keyboard.h"
#include "receipt.h"
#include "unattended.h"
#include "usageerror.h"
#include "zdhinout.h"

namespace {

// A key for the menu and the line editor; the scan code of an extended key is dropped.
// Echo shows printable keys only: a control byte would disturb the terminal.
int ReadPlainKey(bool echo) {
  int c = GetKey();
  if (echo && c >= 0x20 && c < 0x7F) putch(c);
  return c;
}

bool ValidBaud(unsigned baud) {
  static const unsigned rates[] = {0,    110,  150,  300,   600,   1200,
                                   2400, 4800, 9600, 19200, 38400, 57600};
  for (unsigned r : rates)
    if (r == baud) return true;
  return false;
}

// The phase word in any case, as the game's procedures may write it.
bool IsWord(const char* arg, const char* word) {
  for (; *arg && *word; ++arg, ++word)
    if (std::tolower(static_cast<unsigned char>(*arg)) != *word) return false;
  return *arg == 0 && *word == 0;
}

void BuildAndSave() {
  BuildBase();
  KeepBuiltTurn();
}

}  // namespace

void GetInputLine(int MaxChar) {
  if (MaxChar > static_cast<int>(sizeof InputLine) - 1) MaxChar = sizeof InputLine - 1;
  std::memset(InputLine, 0, sizeof InputLine);
  int x = wherex(), y = wherey();
  clreol();
  int len = 0;
  for (;;) {
    int key = ReadPlainKey(false);
    if (key == 13) break;
    if (key == 8) {
      if (len > 0) InputLine[--len] = 0;
    } else if (key >= 0x20 && key <= 0x7A) {
      if (len < MaxChar) InputLine[len++] = static_cast<char>(key);
    }
    gotoxy(x, y);
    clreol();
    cputs(InputLine);
  }
}

void GetBaudRate() {
  for (;;) {
    clrscr();
    gotoxy(1, 20);
    textcolor(LIGHTRED);
    cputs("\r\nNormally the baud rate is left at 0 unless you have been instructed otherwise.\r\n\n");
    textcolor(YELLOW);
    cputs("\r\nEnter baud rate for this BBS (0, 1200, 2400, 4800, 9600, 19200, 38400, 57600)\r\n");
    GetInputLine(5);
    Baud = static_cast<uint16_t>(std::atoi(InputLine));
    if (ValidBaud(Baud)) {
      SaveCFGData();
      return;
    }
  }
}

void Prompt() {
  clrscr();
  gotoxy(1, 12);
  KbData = 0;
  std::fputs("\nNormally this program is started using the ZDHIN or ZDHOUT procedures.", stdout);
  std::fputs("\nPress ESC to exit unless you are here intentionally.\n\n", stdout);
  std::fputs("\nEnter:  1 for input phase (includes building database).", stdout);
  std::fputs("\n        2 for build database only.", stdout);
  std::fputs("\n        3 for output phase.", stdout);
  std::fputs("\n        4 to enter baud rate (normally not required).\n", stdout);
  for (;;) {
    KbData = ReadPlainKey(true);
    if (KbData == 27) ErrorExit("");
    if (KbData >= '1' && KbData <= '4') break;
  }
  switch (KbData) {
    case '1': Interrogate(); break;
    case '2': BuildAndSave(); break;
    case '3': IssueOrders(); break;
    case '4': GetBaudRate(); break;
  }
}

int DriverMain(int argc, char** argv) {
  UseFarHeap();  // the build holds the capture, the report and their copies one after another
  ClearTables();
  // The kept turns and the preview only read, so they run beside any other program; no
  // configuration is loaded, made or saved for the kept turns, and Ctrl-C or a termination
  // simply ends them.
  if (argc >= 2 && IsWord(argv[1], "history")) return HistoryCommand(argc, argv);
  if (argc >= 2 && IsWord(argv[1], "receipt")) {  // reads RECEIPT.ZDH only
    if (argc > 2) return UsageError("zdhinout receipt", "unknown argument", argv[2], "zdhinout receipt");
    return ReceiptCommand();
  }
  CatchBreak();
  if (argc >= 2 && IsWord(argv[1], "preview")) {  // reads the files, writes none, opens no line
    PreviewOn = 1;
    bool json = false;
    for (int i = 2; i < argc; ++i) {
      if (std::strcmp(argv[i], "--json") == 0) json = true;
      else return UsageError("zdhinout preview", "unknown argument", argv[i],
                             "zdhinout preview [--json]");
    }
    PreviewOrders(json);
    return 0;
  }
  // The directory first: a second program ends here, before a file or the line is touched.
  char who[32], refused[160];
  std::snprintf(who, sizeof who, "zdhinout%s%.15s", argc >= 2 ? " " : "",
                argc >= 2 ? argv[1] : "");
  if (!HoldGameDirectory(who, refused, sizeof refused)) ErrorExit(refused);
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  BugleNumber = (std::rand() & 0x7FFF) * 7 / 32768;
  LoadCFGData();
  ConfigRead = true;
  if (argc < 2) {
    Prompt();
    return PhaseStatus;
  }
  char arg[16] = {};
  std::size_t n = std::strlen(argv[1]);
  if (n >= sizeof arg) ErrorExit("Invalid agrument.  Must be input or output.");
  for (std::size_t i = 0; i < n; ++i)
    arg[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(argv[1][i])));
  if (std::strcmp(arg, "input") == 0)
    Interrogate();
  else if (std::strcmp(arg, "build") == 0)
    BuildAndSave();
  else if (std::strcmp(arg, "output") == 0)
    IssueOrders();
  else
    ErrorExit("Invalid agrument.  Must be input or output.");
  return PhaseStatus;
}
