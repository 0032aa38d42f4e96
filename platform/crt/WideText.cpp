/*
 * Narrows wide text one character at a time; a failure leaves `*converted` at 0.
 */
#include "platform/crt/WideText.h"

namespace crt {

errno_t wcstombs_s(std::size_t* converted, char* dest, std::size_t destBytes, const wchar_t* source,
                   std::size_t count) {
  if (converted != nullptr) *converted = 0;
  if (dest == nullptr || destBytes == 0 || source == nullptr) {
    if (dest != nullptr && destBytes > 0) dest[0] = '\0';
    return kEINVAL;
  }
  const bool truncate = count == kTruncate;
  std::size_t written = 0;
  for (const wchar_t* p = source; *p != L'\0'; ++p) {
    // Tested before the character is looked at, so one beyond `count` cannot cause kEILSEQ.
    if (!truncate && written == count) break;
    const auto c = static_cast<std::uint32_t>(*p);
    if (c >= 256) {
      dest[0] = '\0';
      return kEILSEQ;
    }
    // Keeps a byte for the terminator: with destBytes 4, "abcd" stops at written 3, giving "abc"
    // under kTruncate but kERANGE for a count of 4.
    if (written + 1 >= destBytes) {
      if (truncate) break;
      dest[0] = '\0';
      return kERANGE;
    }
    dest[written++] = static_cast<char>(c);
  }
  dest[written] = '\0';
  if (converted != nullptr) *converted = written + 1;
  return 0;
}

}  // namespace crt
