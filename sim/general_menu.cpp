// The general commands: empire status, the other empires, messages to other empires.
#include "session.h"

namespace zdsim {

namespace {
const char* const kMenu = "General Menu:  P) Personal status  O) Other empires  C) Compose a message\r\n              Q) Quit";
}  // namespace

// Shows the menu once unless expert mode is on, then takes commands until "q".
void Session::GeneralMenu() {
  if (!expert_) {
    Line("");
    Line(kMenu);
  }
  while (true) {
    std::string c = MenuPrompt("GENERAL COMMAND");
    if (c == "q") return;
    if (c == "p") StatusScreen();
    else if (c == "o") EmpireScreen();
    else if (c == "c") MessageEditor();
    else if (c == "?") Line(kMenu);
    else Line("Unknown command '" + c + "'.");
  }
}

void Session::StatusScreen() {
  Line("");
  Line("EMPIRE STATUS REPORT");
  Line("");
  Lines_(StatusReport(s_));
  Line(std::string(78, '-'));
}

void Session::EmpireScreen() {
  Ask("Report on: I)ntelligence or D)iplomacy? ");
  Lines head = EmpireReportHead(s_);
  // asked becomes true once a paging question has been put, and the closing PressReturn is then
  // skipped.
  bool nonstop = false, asked = false;
  if (sw_.paging == Paging::Nonstop) {
    nonstop = NonstopQuestion();  // in place of the head's first, blank line
    asked = true;
    head.erase(head.begin());
  }
  Lines_(head);
  bool stop = false;
  for (size_t i = 0; i < s_.empires.size() && !stop; ++i) {
    Line(EmpireRow(s_, s_.empires[i]));
    // Pauses after every fourth row, but only if more follow: 8 empires give one pause, after the
    // 4th.
    if (sw_.paging == Paging::More && !nonstop && (i + 1) % 4 == 0 && i + 1 < s_.empires.size()) {
      asked = true;
      int more = AskMore();
      if (more == 1) nonstop = true;
      // Sets a flag and lets the loop end, so the closing rule is still printed.
      if (more == 2) stop = true;
    }
  }
  Line(std::string(78, '-'));
  if (!asked) PressReturn();
}

void Session::MessageEditor() {
  do {
    int to = AskInt("Send a message to which empire? ", 0);
    const Empire* e = s_.EmpireById(to);
    // An unknown number and the player's own are refused alike, and the return also skips the
    // offer to write another message.
    if (!e || to == s_.player) {
      Line("There is no other empire " + std::to_string(to) + ".");
      return;
    }
    Line("Message to Empire #" + std::to_string(to) + ", " + e->name + ".");
    Line("Enter your text; an empty line ends it.");
    std::vector<std::string> text;
    // The text ends at an empty line or after ten lines, whichever comes first.
    while (text.size() < 10) {
      Say(std::to_string(text.size() + 1) + "->");
      std::string l = kb_.Text();
      if (l.empty()) break;
      text.push_back(l);
    }
    bool sent = false;
    while (true) {
      Line("Editor:  S) Send   L) List   A) Abandon   Q) Quit");
      std::string c = MenuPrompt("EDITOR COMMAND");
      if (c == "l") {
        for (size_t i = 0; i < text.size(); ++i) Line(std::to_string(i + 1) + ": " + text[i]);
      } else if (c == "s") {
        // Sending does not leave the editor, so this flag keeps the same text from going out
        // twice. Each continue returns to the editor's prompt.
        if (sent) { Line("The message has been sent already."); continue; }
        if (text.empty()) { Line("The message is empty."); continue; }
        if (YesNo("Send it to Empire #" + std::to_string(to) + "? Y/N: ", false)) {
          std::string all;
          // Joins the lines with a line feed between them and none at the end.
          for (size_t i = 0; i < text.size(); ++i) all += (i ? "\n" : "") + text[i];
          s_.sent.push_back({to, s_.year, all});
          sent = true;
          Line("Message sent.");
          Taken("message to " + std::to_string(to));
        }
      } else if (c == "a") {
        Line("Message abandoned.");
        break;
      } else if (c == "q") {
        // Asks only when there is unsent text to lose; "a" drops the text without a question.
        if (!sent && !text.empty() && !YesNo("Quit without sending it? Y/N: ", false)) continue;
        break;
      }
    }
  } while (YesNo("Write another message? Y/N: ", false));
}

}  // namespace zdsim
