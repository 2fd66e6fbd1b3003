// The sections of the capture, read in this order by BuildBase. Each one starts its search at
// the line that ended the section before it.
#pragma once

#include <cstdint>
#include <string>

// The player's owner id into MyOwnerId; returns the game year the header shows.
int16_t ReadHeader();
// The turn's messages and reports, from "Messages and Reports:" to "MAIN MENU", as the
// records of REPORT.ZDH; written with the turn's other files once the build is whole.
void WriteReportFile();
std::string TakeReportBytes();
// The planet database list, then the map size it gives.
void ReadPlanetList();
void SetMapSize(int LargestX);
// The planet details: points spent and available, and the build list of each planet.
void ReadPlanetDetails();
// The empire status report and the report on the other empires.
void ReadEmpireStatus();
void ReadOtherEmpires();
// The starbase list with the planets each starbase protects.
void ReadStarbaseList();
// Caps every planet's spending limit by its production.
void CapSpendingLimits();
// The list of the player's fleets, the capture's last section.
void ReadFleetList();
