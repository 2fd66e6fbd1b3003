/*
 * Makes, removes, lists, flushes and swaps directories through host calls, reporting 0 or -1. A
 * listing keeps its state in a heap object hung on the caller's block, so the same block must be
 * passed from findfirst through findnext to findclose. Reaching the end frees that state as well.
 * Flushing and swapping go through replaceable function pointers.
 */
#include "dosdir.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "dosfile.h"

int dosmkdir(const char* path) { return ::mkdir(path, 0777) == 0 ? 0 : -1; }

int dosrmdir(const char* path) { return ::rmdir(path) == 0 ? 0 : -1; }

namespace {

struct Walk {
  DIR* dir;
  std::string path;
};

int NextName(ffblk* block) {
  auto* walk = static_cast<Walk*>(block->ff_reserved);
  if (!walk) return -1;
  while (dirent* e = ::readdir(walk->dir)) {
    if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
    std::snprintf(block->ff_name, sizeof block->ff_name, "%s", e->d_name);
    struct stat st {};
    const std::string full = walk->path + "/" + e->d_name;
    // A name whose stat fails, such as a dangling link, is still returned, as a non-directory of
    // size 0.
    const bool known = ::stat(full.c_str(), &st) == 0;
    block->ff_attrib = known && S_ISDIR(st.st_mode) ? FA_DIREC : 0;
    block->ff_fsize = known ? static_cast<long>(st.st_size) : 0;
    return 0;
  }
  // The walk is released here, so a later findnext returns -1 and a later findclose does nothing.
  findclose(block);
  return -1;
}

}  // namespace

int findfirst(const char* dir, ffblk* block) {
  // Cleared before opening, so that findclose is harmless after a failed findfirst.
  block->ff_reserved = nullptr;
  DIR* d = ::opendir(dir);
  if (!d) return -1;
  block->ff_reserved = new Walk{d, dir};
  return NextName(block);
}

int findnext(ffblk* block) { return NextName(block); }

void findclose(ffblk* block) {
  auto* walk = static_cast<Walk*>(block->ff_reserved);
  if (!walk) return;
  ::closedir(walk->dir);
  delete walk;
  block->ff_reserved = nullptr;
}

int _commitdir(const char* path) {
  // The host flushes a directory through a descriptor, and opening it for reading is enough.
  int fd = ::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return -1;
  int rc = _commit(fd);
  ::close(fd);
  return rc;
}

namespace {

int RenameExchange(const char* a, const char* b) {
  return ::renameat2(AT_FDCWD, a, AT_FDCWD, b, RENAME_EXCHANGE);
}

}  // namespace

int (*ExchangeNames)(const char* a, const char* b) = RenameExchange;

int dosexchange(const char* a, const char* b) { return ExchangeNames(a, b) == 0 ? 0 : -1; }
