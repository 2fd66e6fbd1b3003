// Bytes the planner's heap holds now, counted by the program's allocation operators.
#pragma once

#include <cstddef>

std::size_t HeapInUse();
