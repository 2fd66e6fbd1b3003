// The comparison tables of the listings, filled when the planner starts.
#pragma once

void FillSortTables();
