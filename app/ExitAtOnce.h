// Ending the player's process the moment the show is over. A return from main
// runs the libraries' teardown, and the driver's destructors wait for its
// threads, which may still be drawing a frame nobody will see; and the kernel
// then releases the process's memory (over half a gigabyte at 1920 x 1080 on
// software GL) before the process counts as ended, which a loaded machine
// stretches to most of a second. Here the process ends without either: a
// helper process that shares its memory, and nothing else, holds that memory
// until the program is gone and only then lets the kernel release it.
#pragma once

// Flushes the standard streams and ends the process with `status`. What must
// outlive the process is to be written before (files renamed into place
// whole are safe at any moment).
[[noreturn]] void ExitAtOnce(int status);
