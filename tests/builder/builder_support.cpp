/*
 * Makes the text of a whole game session and runs BuildBase on it, so that a test can change one
 * line of an otherwise complete capture. The row helpers put values at fixed columns, the Capture
 * constructor arranges the rows into sections, and Text joins those into bytes. Build writes the
 * bytes to INPUT.ZDH and turns a thrown fatal exit into a returned message. The tables and File
 * outlive a single build, so they are cleared and closed around it.
 */
#include "builder_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "buildbase.h"
#include "capture.h"

// Fields are applied in order, so a later one overwrites whatever it overlaps. An empty text still
// pads the line with blanks up to its column.
std::string Columns(std::initializer_list<std::pair<int, std::string>> fields) {
  std::string line;
  for (const auto& [col, text] : fields) {
    std::size_t end = col + text.size();
    if (line.size() < end) line.resize(end, ' ');
    // Needs the resize above: replace throws when the column lies past the end of the line.
    line.replace(col, text.size(), text);
  }
  return line;
}

// Right-aligns: Num(4, 3) gives "  4", while a number wider than the field stays whole. Sizes are
// compared before subtracting because the unsigned difference would wrap.
static std::string Num(int v, int width) {
  std::string s = std::to_string(v);
  return std::string(s.size() < static_cast<std::size_t>(width) ? width - s.size() : 0, ' ') + s;
}

// The owner is written after the name, so a name of more than 22 characters is overwritten from
// column 29.
std::string PlanetRow(int x, int y, const std::string& name, const std::string& owner, int maxProd,
                      int armies, int grBats, int currProd, int stored, const std::string& scout) {
  return Columns({{0, Num(x, 2)}, {3, Num(y, 2)}, {7, name}, {29, owner}, {36, Num(maxProd, 3)},
                  {41, "3011 "}, {47, Num(armies, 3)}, {52, Num(grBats, 3)},
                  {59, Num(currProd, 3)}, {65, Num(stored, 4)}, {73, scout}});
}

std::string BuildLine(int count, const std::string& name, bool first) {
  return Columns({{0, first ? "Building" : ""}, {15, Num(count, 2)}, {21, name}});
}

// An empty list of builds becomes the single "Nothing" line; the block ends with an empty line
// either way.
std::vector<std::string> DetailBlock(const std::string& location, int spent, int available,
                                     std::vector<std::string> builds) {
  std::vector<std::string> b = {Columns({{0, "Location"}, {20, location}}),
                                Columns({{0, "Production 40"}, {41, "Points Spent"}, {63, std::to_string(spent)}}),
                                Columns({{41, "Points Available"}, {63, std::to_string(available)}})};
  if (builds.empty()) builds.push_back(Columns({{0, "Building"}, {19, "Nothing"}}));
  b.insert(b.end(), builds.begin(), builds.end());
  b.push_back("");
  return b;
}

std::string StarbaseRow(int number, const std::string& at, const std::string& to,
                        const std::string& orders) {
  return Columns({{0, Num(number, 3)}, {5, at}, {20, to}, {57, orders}});
}

// With the defaults, fleet 4 starts with "  4;  Space (4,5)  Speed: 4  Damage: 0  ROE: 6".
std::vector<std::string> FleetEntry(int number, const std::string& at, const std::string& units,
                                    const std::string& mission, bool solar, int speed, int roe) {
  return {Num(number, 3) + ";  " + (solar ? "Solar" : "Space") + " " + at + "  Speed: " +
              std::to_string(speed) + "  Damage: 0  ROE: " + std::to_string(roe),
          "     Ships:  " + units, "   " + mission};
}

Capture::Capture() {
  header = {"Welcome back, commander.", "          (Empire #3)", "", "Game Year    3012",
            "(Press Return)"};
  // Both marker lines count as report lines, so these three become three 80-byte records.
  report = {"Messages and Reports: ", "Fleet 4 arrived at (8,9).",
            "MAIN MENU: (A)dmin (F)leet (G)eneral (P)lanet (Q)uit"};
  planetList = {"MAIN COMMAND [A,F,G,P,Q,?]: ", "All reports seen. ", "Database List",
                "", "  X  Y  Name                  Owner MaxP  Seen  Arm  GrB    CurP  Stor    Scout",
                "", "", "", "",
                PlanetRow(4, 5, "Terra"), PlanetRow(9, 2, "Vega Prime", "None"),
                "(Press Return)"};
  status = {"GENERAL COMMAND [?]: g;p", "", "Empire status", "",
            "Planets owned: 1",
            Columns({{0, "Treasury 120"}, {40, "Tax Rate"}, {69, "25"}}),
            std::string(15, '-')};
  // Needs its own GENERAL COMMAND prompt: the one in status is already consumed.
  empires = {"GENERAL COMMAND [?]: o;i", "", "", "",
             "Empire  Name                 Planets", "",
             "------  -------------------  -------", "",
             "#12     The Horde            7", std::string(15, '-')};
  details = {"MAIN COMMAND [A,F,G,P,Q,?]: ", "PLANET COMMAND [?]: d;l", "", "", "", "", "", "", ""};
  for (const auto& l : DetailBlock("(4,5)", 10, 20, {BuildLine(3, "destroyers", true)}))
    details.push_back(l);
  details.push_back("PLANET COMMAND [?]: ");
  starbases = {"MAIN COMMAND [A,F,G,P,Q,?]: ", "STARBASE COMMAND [?]: s", "Listing starbases", "",
               Columns({{0, "  #"}, {5, "Location"}, {20, "Destination"}, {57, "Orders"}}),
               StarbaseRow(1, "(9,2)", "(9,2)", "Protect"), "STARBASE COMMAND [?]: "};
  fleets = {"MAIN COMMAND [A,F,G,P,Q,?]: ", "FLEET COMMAND [?]: f;i;1", "Listing fleets", "",
            "  #  Location      Speed", "", ""};
  for (const auto& l : FleetEntry(4)) fleets.push_back(l);
  // Ends the fleet list; without it the build runs into the end of the file.
  fleets.push_back("FLEET COMMAND [?]: ");
  tail = {"MAIN COMMAND [A,F,G,P,Q,?]: "};
}

std::string Capture::Text() const {
  std::string out;
  // The scan only goes forward, so this order matters.
  for (const auto* part : {&header, &report, &planetList, &status, &empires, &details, &starbases,
                           &fleets, &tail})
    for (const std::string& l : *part) out += l + "\r\r\n";
  return out;
}

void BuilderTest::SetUp() {
  dir_.emplace();
  ClearTables();
}

void BuilderTest::CloseCapture() {
  // The null check lets TearDown call this again after a failed Build has closed the file.
  if (File) {
    std::fclose(File);
    File = nullptr;
  }
}

void BuilderTest::TearDown() {
  CloseCapture();
  dir_.reset();
}

// Doesn't clear the tables: a test that builds repeatedly calls ClearTables itself.
std::optional<std::string> BuilderTest::Build(const std::string& bytes) {
  WriteFileBytes("INPUT.ZDH", bytes);
  try {
    BuildBase();
  } catch (const BuildError& e) {
    CloseCapture();
    return std::string(e.what());
  }
  return std::nullopt;
}

// A failed ASSERT leaves only this function; the calling test goes on.
void BuilderTest::BuildOk(const Capture& c) {
  auto error = Build(c);
  ASSERT_FALSE(error) << *error;
}

