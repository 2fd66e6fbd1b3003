// The map's base layer: the dot grid of sectors and one symbol per planet in its owner's
// colour and pattern.
#pragma once

// Clears the map and the number strip and draws the dots and the planets that pass the owner
// filter; the pointer goes onto planet Asset (0: stays where it is). Drawing stays clipped to
// the map area afterwards.
void DrawMap(int Asset);

// The symbol of owner index Index around pixel (X, Y), radius 4, in the owner's colour; the
// drawing colour stays the owner's.
void DrawPlanet(int X, int Y, int Index);
