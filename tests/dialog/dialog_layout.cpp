// Prints where the start-up dialog's controls must appear, in pixels of its
// client area, from the template and the measured font, for the end-to-end
// check of a screenshot:
//   client WIDTH HEIGHT
//   ID KIND LEFT TOP RIGHT BOTTOM      (one line per control)
#include <cstdio>
#include <string>

#include "app/SetupDialogTemplate.h"
#include "platform/win32/DialogUnits.h"

int main() {
  const DialogTemplate& t = SetupDialogTemplate();
  const platform::DialogFont font = platform::MeasureDialogFont(t.typeface, t.pointSize, t.weight);
  const RECT client = platform::DialogUnitsToPixels(font, 0, 0, t.cx, t.cy);
  std::printf("client %d %d\n", client.right, client.bottom);
  for (std::size_t i = 0; i < t.itemCount; ++i) {
    const DialogItemTemplate& item = t.items[i];
    const std::wstring cls = item.className;
    const char* kind = cls == kStaticClass                                ? "static"
                       : cls == kComboBoxClass                            ? "combo"
                       : (item.style & BS_TYPEMASK) == BS_AUTOCHECKBOX ? "check"
                                                                          : "button";
    const RECT r = platform::DialogUnitsToPixels(font, item.x, item.y, item.cx, item.cy);
    std::printf("%u %s %d %d %d %d\n", static_cast<unsigned>(item.id), kind, r.left, r.top, r.right, r.bottom);
  }
  return 0;
}
