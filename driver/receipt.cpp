/*
 * Checks the orders given against what the game itself lists afterwards. TakeReceipt records the
 * game's lists in ReceiptFile, makes records of them with the builder's readers, has JudgeOrders
 * compare these with OrdersGiven, and appends the verdict to the same file. Recording goes through
 * the shared File and FileOutOn, and the readers fill the global tables, so the steps depend on
 * their order: record, close, check that the lists are whole, read, judge, append. ShowReceipt
 * prints the result on the screen, and ReceiptCommand prints it later from the kept lines.
 */
#include "receipt.h"

#include <cstdio>
#include <cstring>
#include <fstream>

#include "builder/capture.h"
#include "conio.h"
#include "dosfile.h"
#include "keepreceipt.h"
#include "orderwalk.h"
#include "ordersgiven.h"
#include "readerfault.h"
#include "receiptjudge.h"
#include "sections.h"
#include "yearorders.h"
#include "zdhinout.h"

// The whole receipt when ESC ended the reading back; the other skips give their reason in the
// line.
const char ReceiptSkippedText[] = "Receipt skipped.";

namespace {

// The receipt and the year's orders beside the year's kept turn, or a warning that they are not.
void KeepReceiptOfYear() {
  std::string problem;
  // A missing orders file is no failure, as a year without orders may have none. If keeping the
  // receipt fails, the orders file is not tried, and `problem` goes into the warning.
  if (KeepReceipt(CurrYear, ReceiptFile, &problem) &&
      (!std::ifstream(OrdersOfYearFile) || KeepReceipt(CurrYear, OrdersOfYearFile, &problem)))
    return;
  char line[400];
  std::snprintf(line, sizeof line, "\r\nWarning: the receipt was not kept for %d: %s.\r\n",
                CurrYear, problem.c_str());
  textcolor(LIGHTRED);
  cputs(line);
  textcolor(LIGHTGRAY);
}

// The tables the builder's section readers fill, kept aside while they read the receipt: the
// output phase's own records stay as they were.
class KeptTables {
 public:
  KeptTables()
      : fleets_(Fleets, Fleets + FleetSlots), starbases_(Starbases, Starbases + StarbaseSlots),
        numFleets_(NumFleets), numStarbases_(NumStarbases), numStatus_(NumStatusLines),
        taxRate_(TaxRate), newRate_(NewRate) {
    std::memcpy(planets_, Planets, sizeof planets_);
    std::memcpy(status_, StatusLines, sizeof status_);
    std::memcpy(heading_, StarbaseHeading1, sizeof heading_);
  }
  // Runs on each way out of ReadLists, a reader's fault included.
  ~KeptTables() {
    std::copy(fleets_.begin(), fleets_.end(), Fleets);
    std::copy(starbases_.begin(), starbases_.end(), Starbases);
    NumFleets = numFleets_;
    NumStarbases = numStarbases_;
    NumStatusLines = numStatus_;
    TaxRate = taxRate_;
    NewRate = newRate_;
    std::memcpy(Planets, planets_, sizeof planets_);
    std::memcpy(StatusLines, status_, sizeof status_);
    std::memcpy(StarbaseHeading1, heading_, sizeof heading_);
  }
  // A copy would write the tables back a second time when it is destroyed.
  KeptTables(const KeptTables&) = delete;
  KeptTables& operator=(const KeptTables&) = delete;

 private:
  std::vector<FLEETS> fleets_;
  std::vector<STARBASES> starbases_;
  int16_t numFleets_, numStarbases_, numStatus_, taxRate_, newRate_;
  // The memcpy calls take their byte counts from these members, so the sizes must stay equal to
  // those of the global tables.
  PLANETS planets_[MaxPlanets + 1];
  STATUSLINES status_[MaxStatusLines + 1];
  char heading_[sizeof StarbaseHeading1];
};

// Whether the recorded text holds each list whole, from its first line to the line that ends
// it, so that the section readers find everything they look for.
bool ListsWhole(bool status) {
  std::FILE* f = dosfopen(ReceiptFile, "rt");
  if (!f) return false;
  struct Section {
    const char* start;
    const char* end;
  };
  Section wanted[3] = {{"GENERAL COMMAND", "---------------"},
                       {"Listing starbases", "STARBASE COMMAND"},
                       {"Listing fleets", "FLEET COMMAND"}};
  // Sections count only in this order. Without the status the search starts at 1: the starbase
  // list's end makes it 2, the fleet list's end 3, and 3 means whole. A text that stops inside the
  // fleet list leaves 2.
  int at = status ? 0 : 1;
  bool started = false;
  char line[512];
  while (at < 3 && std::fgets(line, sizeof line, f)) {
    const Section& s = wanted[at];
    if (!started && std::strncmp(line, s.start, std::strlen(s.start)) == 0) {
      started = true;
    } else if (started && std::strncmp(line, s.end, std::strlen(s.end)) == 0) {
      started = false;
      ++at;
    }
  }
  std::fclose(f);
  return at == 3;
}

// The lists as the builder's readers make records of them. A text the readers cannot take
// leaves `fault` with their words.
ListedGame ReadLists(bool status, std::string& fault) {
  ListedGame game;
  // Made before the readers overwrite the tables; `game` takes its copies before this puts the old
  // contents back.
  KeptTables kept;
  if (!OpenCapture(ReceiptFile)) {
    fault = std::string("cannot read ") + ReceiptFile;
    return game;
  }
  try {
    ReaderFaultsCaught caught;
    if (status) {
      // Keeps the output phase's own rate from passing for the game's if the reader finds none.
      TaxRate = -1;
      ReadEmpireStatus();
      game.statusRead = true;
      game.taxRate = TaxRate;
    }
    ReadStarbaseList();
    ReadFleetList();
  } catch (const ReaderFault& f) {
    CloseCapture();
    // The caller sets these words in brackets and adds its own full stop.
    fault = f.words;
    while (!fault.empty() && fault.back() == '.') fault.pop_back();
    return game;
  }
  CloseCapture();
  game.fleets.assign(Fleets, Fleets + FleetSlots);
  game.starbases.assign(Starbases, Starbases + StarbaseSlots);
  // Slots past the count may still hold the output phase's records. With NumFleets at 3, slots 4
  // and up get number 0.
  for (int i = NumFleets + 1; i < FleetSlots; ++i) game.fleets[i].ZDFleet = 0;
  for (int i = NumStarbases + 1; i < StarbaseSlots; ++i) game.starbases[i].XCord = 0;
  return game;
}

// "Receipt:" and the receipt's lines after the recorded text.
void EndReceiptFile(const std::vector<std::string>& lines) {
  std::FILE* f = dosfopen(ReceiptFile, "at");
  if (!f) return;
  std::fprintf(f, "\n%s\n", ReceiptMark);
  for (const std::string& l : lines) std::fprintf(f, "%s\n", l.c_str());
  std::fclose(f);
}

}  // namespace

PhaseReceipt TakeReceipt(const Step* readBack) {
  PhaseReceipt receipt;
  if (!readBack) {
    // Must precede AnswersDone, which stops the listening that OrdersDone still needs.
    OrdersDone("");
    AnswersDone();
    // Nothing the game's lists can show: no reading back.
    if (OrdersGiven.empty())
      receipt.lines = {"No orders were given."};
    else
      receipt.lines = JudgeOrders(OrdersGiven, FleetsAtStart, Fleets, ListedGame{}).lines;
    // Empties the file first, because EndReceiptFile appends and an earlier run's text would stay
    // in front.
    if (std::FILE* f = dosfopen(ReceiptFile, "wt")) std::fclose(f);
    EndReceiptFile(receipt.lines);
    KeepReceiptOfYear();
    return receipt;
  }
  const bool status = readBack->value == 1;
  // The read-back's first keys end the last order's answer.
  OrdersDone(UsualKeys({readBack->dialogue.front()}));
  File = dosfopen(ReceiptFile, "wt");
  if (!File) {
    // The orders and their answers are saved even when no receipt can be made.
    AnswersDone();
    receipt.lines = {"Receipt skipped: RECEIPT.ZDH cannot be written."};
    return receipt;
  }
  cputs("\r\n\nReading the game's lists back for the receipt (ESC skips it).\r\n");
  FileOutOn = 1;
  const bool whole = Converse(readBack->dialogue, EscapeMeans::EndsReading);
  // Switched off before the file is closed, so that nothing more is recorded into it.
  FileOutOn = 0;
  std::fclose(File);
  File = nullptr;
  // Waits until the reading back is over, because the end of the last order's answer arrives
  // during it. It must also come before the judging and before KeepReceiptOfYear, which use the
  // answers and the saved file.
  AnswersDone();

  if (!whole) {
    receipt.lines = {ReceiptSkippedText};
  } else if (!ListsWhole(status)) {
    receipt.lines = {"Receipt skipped: the game's lists did not come whole."};
  } else {
    std::string fault;
    const ListedGame game = ReadLists(status, fault);
    if (!fault.empty()) {
      receipt.lines = {"Receipt skipped: the game's lists could not be read (" + fault + ")."};
    } else {
      const Judgement judged = JudgeOrders(OrdersGiven, FleetsAtStart, Fleets, game);
      receipt.lines = judged.lines;
      // With 7 judged, 7 taken gives true and 6 false; nothing judged, 0 of 0, counts as all
      // taken.
      receipt.allTaken = judged.taken == judged.judged;
    }
  }
  EndReceiptFile(receipt.lines);
  KeepReceiptOfYear();
  return receipt;
}

void ShowReceipt(const PhaseReceipt& receipt) {
  cputs("\r\n");
  for (const std::string& line : receipt.lines) {
    const bool notTaken = line.compare(0, std::strlen(NotTakenText), NotTakenText) == 0;
    // Red goes by the single line, green or yellow by the whole receipt: one order not taken turns
    // the other lines yellow.
    textcolor(notTaken ? LIGHTRED : receipt.allTaken ? LIGHTGREEN : YELLOW);
    cputs((line + "\r\n").c_str());
  }
  textcolor(LIGHTGRAY);
}

// Returns 3 without a receipt, NotTakenStatus when at least one line begins with NotTakenText,
// otherwise 0.
int ReceiptCommand() {
  std::vector<std::string> lines;
  if (!ReadReceiptLines(lines)) {
    if (!std::ifstream(ReceiptFile))
      std::fprintf(stderr, "zdhinout receipt: no %s here: run the output phase first.\n",
                   ReceiptFile);
    else
      std::fprintf(stderr, "zdhinout receipt: %s holds no receipt: run the output phase first.\n",
                   ReceiptFile);
    return 3;
  }
  bool notTaken = false;
  for (const std::string& line : lines) {
    std::printf("%s\n", line.c_str());
    notTaken |= line.compare(0, std::strlen(NotTakenText), NotTakenText) == 0;
  }
  return notTaken ? NotTakenStatus : 0;
}
