// Directories as DOS knows them (dir.h): make and remove one, walk its names; and what a
// durable save of a whole directory needs besides: its names flushed to the disk, and two
// directories changing places at once.
#pragma once

constexpr int FA_DIREC = 0x10;

struct ffblk {
  int ff_attrib;        // FA_DIREC for a directory, else 0
  long ff_fsize;
  char ff_name[256];
  void* ff_reserved;    // the walk in progress
};

// 0 on success, -1 on failure (errno tells why).
int dosmkdir(const char* path);
int dosrmdir(const char* path);   // an empty directory only

// The first name in directory `dir` (never "." or ".."); 0 when there is one, -1 at the end.
// A walk that is left before its end is closed with findclose.
int findfirst(const char* dir, ffblk* block);
int findnext(ffblk* block);
void findclose(ffblk* block);

// What a directory holds (the names in it) goes to the disk before the call returns.
int _commitdir(const char* path);

// The two directories `a` and `b` swap names in one step: at no moment is either name
// missing. -1 when the file system cannot do that (nothing has changed then).
int dosexchange(const char* a, const char* b);
// What dosexchange asks of the host; tests put their own here.
extern int (*ExchangeNames)(const char* a, const char* b);
