// What the map tells about a planet, a fleet and the distance between two sectors, in the
// message area, and the mouse information line in the number strip. The texts are built first
// so that they can be read without the screen.
#pragma once

#include <string>
#include <vector>

#include "mouse.h"

std::vector<std::string> PlanetDescription(int Planet);
// The fleet's lines, its units laid out on as many lines as the message area needs.
std::vector<std::string> FleetDescription(int Fleet);
// Between (LastX, LastY) and (ReturnX, ReturnY), as |dx| + |dy|.
std::vector<std::string> DistanceDescription();
std::string MouseInformation(const mInfo& info);

void DescribePlanet(int Planet);
void DescribeFleet(int Fleet);
void DescribeDistance();
void GetInfo();
