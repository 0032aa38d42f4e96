// Every file the program reads is outside input: it may be a directory, a
// FIFO that never delivers, a device that never ends, or far larger than any
// real content. This is the one way readers take a file in: it refuses
// anything but a regular file without blocking, refuses sizes over the
// caller's bound before reading, and never throws. The reason it gives is in
// words, ready for "<file>: <reason>".
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

struct FileReadResult {
  bool ok = false;
  // Empty when ok; else "not a regular file", "larger than 64 MiB",
  // "No such file or directory", ...
  std::string reason;
  // The errno behind the reason when a system call gave it (ENOENT for a
  // missing file), else 0.
  int errorNumber = 0;
};

// Reads the whole file at `path` into `bytes` (replacing its contents).
FileReadResult ReadRegularFile(const std::string& path, std::size_t maxBytes, std::vector<unsigned char>& bytes);

// Opens `path` for reading without blocking (O_NONBLOCK, close-on-exec) and
// checks that it is a regular file of at most maxBytes. Returns the
// descriptor, or -1 with `result.reason` set. The caller closes it.
int OpenRegularFile(const std::string& path, std::size_t maxBytes, FileReadResult& result, std::size_t* size = nullptr);

// "64 MiB", "512 KiB", "100 bytes": how the bounds read in messages.
std::string DescribeByteCount(std::size_t bytes);

}  // namespace platform
