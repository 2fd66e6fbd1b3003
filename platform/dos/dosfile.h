// Files opened as DOS opens them: with "t" in the mode a line feed is written as CR LF,
// and on reading a CR is dropped and Ctrl-Z ends the file. Without "t" bytes pass unchanged.
#pragma once

#include <cstdio>

std::FILE* dosfopen(const char* name, const char* mode);
