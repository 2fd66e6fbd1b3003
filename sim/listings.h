// The game's listings, line by line (no line ends), in the columns the screens use.
#pragma once
#include <string>
#include <vector>
#include "state.h"

namespace zdsim {

using Lines = std::vector<std::string>;

// Header screen after the introduction: owner id in "(Empire #n)", the year at column 13
// of the second line below it.
Lines HeaderScreen(const State& s);

// Planet database list: the title line, six lines of headings, then one row per planet.
Lines PlanetListHead(const State& s);
std::string PlanetRow(const Planet& p);

// Planet details: one block per planet of the player's.
Lines PlanetDetailsHead(const State& s);  // its first line is blank
Lines PlanetDetailsBlock(const State& s, const Planet& p);

// General reports: empire status (up to 25 lines) and the other empires.
Lines StatusReport(const State& s);
std::string TaxRateLine(const State& s);
Lines EmpireReportHead(const State& s);
std::string EmpireRow(const State& s, const Empire& e);

// Starbases: "Listing starbases", a blank line, the heading, then rows.
Lines StarbaseListHead(const State& s);
std::string StarbaseRow(const State& s, const Starbase& b);

// Fleets: "Listing fleets", four lines, then three lines per fleet.
Lines FleetListHead(const State& s);
Lines FleetEntry(const Fleet& f);
std::string FleetLocationText(const Fleet& f);
std::string FleetMissionText(const Fleet& f);  // e.g. "Move to (12,9)"

std::string OwnerColumn(int owner);  // four characters
std::string Coord(int x, int y);                     // "(x,y)"
int WorldsOf(const State& s, int empire);
int ProductionOf(const State& s, int empire);

}  // namespace zdsim
