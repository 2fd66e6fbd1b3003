// The preview of the output phase's orders as a listing: the lines zdhinout preview prints,
// worked out from the records as they stand in the planner, saved or not.
#pragma once

#include "displayparms.h"

extern const char PreviewHeading[];

// Works the orders out now and lists their lines; each window keeps the lines it opened with.
void FillPreviewList(DISPLAYPARMS& list);
