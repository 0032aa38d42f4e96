// The adapter, output and display modes the start-up dialog offers: DXGI's
// adapter 0 and its output 0, as the graphics device will use them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Resolution.h"
#include "platform/dxgi/DXGI.h"

class DisplayEnumerator {
 public:
  // Fills the fields below as far as it gets; true when every step succeeded.
  bool Enumerate();

  // Steps of Enumerate over the mode records of the output, in list order:
  // the resolution list (adjacent duplicates removed, then sorted by width and
  // height, stable) and the highest refresh rate with its text.
  void TakeModes(const DXGI_MODE_DESC* modes, std::size_t count);

  std::vector<Resolution> resolutionList;
  std::wstring adapterName;
  std::wstring outputName;
  std::uint32_t highestRefresh = 0;
  std::wstring highestRefreshText;
};

// A name through the narrow runtime text and back (128-byte buffer), as the
// labels show it; false when it does not convert (a character beyond 8 bits,
// or too long).
bool NarrowedName(const WCHAR* name, std::wstring* result);
