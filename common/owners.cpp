/*
 * Turns an owner field into a row number by a linear search; the same row picks the colour and
 * pattern, so the three tables must keep one order.
 */
#include "owners.h"

#include <cstring>

// "#n" sits at index n + 1, so "#25" is 26. "None" with its zero fills the whole width.
const char OwnerId[NumOwnerIds][5] = {
    "None", "?",   "#1",  "#2",  "#3",  "#4",  "#5",  "#6",  "#7",
    "#8",   "#9",  "#10", "#11", "#12", "#13", "#14", "#15", "#16",
    "#17",  "#18", "#19", "#20", "#21", "#22", "#23", "#24", "#25"};

const int PlanetColor[NumOwnerIds] = {3, 2, 9, 7, 6, 5, 3, 2, 9, 7, 6, 5, 3, 2,
                                      9, 7, 6, 5, 3, 2, 9, 7, 6, 5, 3, 2, 9};

const int PlanetPattern[NumOwnerIds] = {0, 0, 0, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2,
                                        2, 3, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4};

bool SameOwner(const char* a, const char* b) { return std::strncmp(a, b, 5) == 0; }

int OwnerIndex(const char* owner) {
  for (int i = 0; i < NumOwnerIds; ++i)
    if (SameOwner(owner, OwnerId[i])) return i;
  return UnknownOwnerIndex;
}
