// The exit statuses of a phase of zdhinout that mean something beyond "it failed", as the
// driver ends with them and zdhproxy's call mode reads them: the numbers and their meaning only.
#pragma once

// The output phase ended normally, but the game's lists read back do not show an order it gave
// (its receipt names each one): the phase did its work.
constexpr int NotTakenStatus = 2;

// The output phase typed nothing because its orders were planned for another game year than
// the game's.
constexpr int OtherYearStatus = 10;
