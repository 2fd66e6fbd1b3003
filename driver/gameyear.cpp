#include "gameyear.h"

#include <cstdio>
#include <cstdlib>

#include "abandon.h"
#include "builder/capture.h"
#include "conio.h"
#include "keyboard.h"
#include "modem.h"
#include "unattended.h"
#include "zdhinout.h"

namespace {

constexpr std::size_t MaxLine = 80;

int16_t NumberAt(const std::string& line, int column) {
  return NumberIn(line.c_str(), static_cast<int>(line.size()), column);
}

}  // namespace

void HeaderYear::Feed(char c) {
  if (done_ || c == '\r') return;
  line_ += c;
  // A line ends with its line feed, or after 80 characters as the capture is read.
  if (c == '\n' || line_.size() == MaxLine) EndLine();
}

void HeaderYear::EndLine() {
  if (below_ < 0) {
    const std::size_t k = line_.find('(');
    if (k != std::string::npos && k < MaxLine - 1) below_ = 0;
  } else if (++below_ == 2) {
    year_ = NumberAt(line_, 13);
    done_ = true;
  }
  // After a full 80 characters the line feed that follows counts as a line of its own.
  line_.clear();
}

int16_t HeaderYear::Year() const {
  if (done_) return year_;
  // Here line_ holds the start of the second line, not yet ended.
  return below_ == 1 ? NumberAt(line_, 13) : 0;
}

void CheckGameYear(int16_t gameYear) {
  if (gameYear == 0 || gameYear == CurrYear) return;
  char question[160];
  std::snprintf(question, sizeof question,
                "The game is in year %d; these orders were planned for %d. Run zdhin first. "
                "Send them anyway? Y/N",
                gameYear, CurrYear);
  textcolor(YELLOW);
  cputs("\r\n\n");
  cputs(question);
  cputs(" ");
  while (!Unattended()) {  // nobody to say yes: no
    const int key = GetKey();
    if (key == 'y' || key == 'Y') {
      cputs("Y\r\n");
      return;
    }
    if (key == 'n' || key == 'N' || key == 27) break;
  }
  // Nothing typed into the game and nothing written: the phase ends as an abandon does.
  cputs("N\r\n");
  textcolor(LIGHTGREEN);
  cputs("\r\nNo orders were sent; DATABASE.ZDH is as it was.");
  cputs("\r\nThe orders are for another year: run the input phase first.\r\n");
  AbandonPhase(OtherYearStatus);
}
