// DOS file sharing (SHARE): a file opened with a deny mode cannot be opened with a deny mode
// again, by this or any other program, until the first one closes it or ends. Here the deny
// modes are advisory: they hold against other opens that ask for one, not against plain
// fopen. A file opened so is not handed to the programs this one starts.
#pragma once

#include <cstdio>

constexpr int SH_COMPAT = 0x00;
constexpr int SH_DENYRW = 0x10;
constexpr int SH_DENYWR = 0x20;
constexpr int SH_DENYRD = 0x30;
constexpr int SH_DENYNO = 0x40;

// fopen with a share mode ("r", "r+", "w", "w+", "a", "a+"; "b" and "t" as dosfopen takes
// them). nullptr with errno EACCES when another open holds the file with a deny mode; a file
// opened "w" is emptied only once it is held.
std::FILE* _fsopen(const char* name, const char* mode, int shflag);
