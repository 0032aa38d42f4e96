/*
 * Trims with no padding kept, and returns 0 whether or not memory was released.
 */
#include "platform/crt/Heap.h"

#include <malloc.h>

namespace crt {

int heapmin() {
  malloc_trim(0);
  return 0;
}

}  // namespace crt
