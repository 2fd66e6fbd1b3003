#include "farheap.h"

#include <malloc.h>

void UseFarHeap() {
  // A fixed threshold also keeps the C library from raising it after each large free.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
}
