/*
 * Throws a ReaderFault while Caught is set, else exits; restoring the earlier flag lets guards
 * nest.
 */
#include "readerfault.h"

#include "zdcomm.h"

namespace {
bool Caught = false;
}  // namespace

void ReaderFails(const char* text) {
  if (Caught) throw ReaderFault{text};
  ErrorExit(text);
}

ReaderFaultsCaught::ReaderFaultsCaught() : before_(Caught) { Caught = true; }

ReaderFaultsCaught::~ReaderFaultsCaught() { Caught = before_; }
