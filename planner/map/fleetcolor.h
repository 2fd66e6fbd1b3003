// The content colour of a fleet, from the kinds of units it holds.
#pragma once

int GetFleetColor(int Fleet);
