// The runtime's _heapmin(): hands the heap's free memory back to the system.
// What start-up alone needed (the shader compilers' working memory, decoded
// pictures, the loader's buffers) is freed by then but stays resident in the
// C library's heaps until they are trimmed.
#pragma once

namespace crt {

// 0 as _heapmin() returns on success (glibc's malloc_trim over every arena).
int heapmin();

}  // namespace crt
