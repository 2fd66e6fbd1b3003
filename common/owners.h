// The owner table: every owner identifier a planet can have, with the colour and the symbol
// pattern of its planets. The colours repeat cyan, green, light blue, light grey, brown,
// magenta; the patterns are 0 for the first three entries and then change every six.
#pragma once

constexpr int NumOwnerIds = 27;
extern const char OwnerId[NumOwnerIds][5];
extern const int PlanetColor[NumOwnerIds];
extern const int PlanetPattern[NumOwnerIds];

// The index of the first entry equal to an owner field (5 bytes, not read past). An owner
// the table does not hold is drawn as an unknown owner, "?".
int OwnerIndex(const char* owner);
constexpr int UnknownOwnerIndex = 1;

// Owner fields compared as whole strings, never read past their 5 bytes.
bool SameOwner(const char* a, const char* b);
