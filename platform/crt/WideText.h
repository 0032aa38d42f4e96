// The runtime's wide-to-multibyte conversion, in its bounded form.
#pragma once

#include <cstddef>
#include <cstdint>

namespace crt {

using errno_t = int;
constexpr errno_t kEINVAL = 22;
constexpr errno_t kERANGE = 34;
constexpr errno_t kEILSEQ = 42;
constexpr std::size_t kTruncate = static_cast<std::size_t>(-1);

// Converts `source` into `dest` (of `destBytes` bytes), at most `count` bytes
// plus the terminator, or as much as fits for kTruncate. As in the Windows "C"
// locale, a character below 256 becomes that byte and any other fails with
// kEILSEQ; a result that does not fit fails with kERANGE. Returns 0 on
// success; on failure `dest` holds an empty string. `converted` (may be null)
// receives the bytes written including the terminator.
errno_t wcstombs_s(std::size_t* converted, char* dest, std::size_t destBytes, const wchar_t* source,
                   std::size_t count);

}  // namespace crt
