// The planet labels: names beside the symbols, and current and maximum production above and
// below them, each placed away from the neighbours in the planet's row.
#pragma once

void AddPlanetNames();
void AddProduction(int Mode);  // 0 current, 1 maximum production

// Where a label stands against its planet (LEFT_TEXT: starting at the planet, RIGHT_TEXT:
// ending there, CENTER_TEXT), from the planet grid.
int NameJustification(int Planet);
int ProductionJustification(int Planet);

// "UNKNOWN", "Not Named Yet" and "Unowned" get no name label.
bool NameShown(int Planet);
