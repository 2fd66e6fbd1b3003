// Files opened as DOS opens them: with "t" in the mode a line feed is written as CR LF,
// and on reading a CR is dropped and Ctrl-Z ends the file. Without "t" bytes pass unchanged.
#pragma once

#include <unistd.h>  // isatty, as DOS's io.h has it: whether a handle is the console

#include <cstdio>

std::FILE* dosfopen(const char* name, const char* mode);

// DOS's putc: a byte into the file's buffer, as the macro put it there. For a file that only
// the calling thread writes.
int dosputc(int c, std::FILE* file);

// DOS's commit of an open file (int 21h, function 68h): what was written through `handle` goes
// to the disk before the call returns. 0 on success, -1 on failure.
int _commit(int handle);
// What _commit asks of the host; tests put their own here.
extern int (*CommitHandle)(int handle);
