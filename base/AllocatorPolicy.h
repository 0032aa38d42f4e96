// How the C library's allocator keeps freed memory, set once at the start of
// every program that plays the show. A software GL driver allocates and
// frees blocks of many megabytes from many threads every frame (binned
// triangles, orphaned buffers); with the allocator's defaults each thread's
// arena keeps what it freed, and blocks freed from the middle of a heap stay
// resident, which at 1920 x 1080 raised the show's peak by about 70 MB.
#pragma once

namespace base {

// Fewer arenas, and blocks of a quarter megabyte and more mapped on their
// own, so that freeing one returns it to the system at once. Call before any
// thread starts; harmless later (arenas made before keep their memory).
void UseShowAllocatorPolicy();

}  // namespace base
