#include "win/platform/win_keyboard_layout.h"

#include <windows.h>

namespace tarn {

std::optional<std::uint8_t> Win32KeyboardLayout::CharacterOfKey(std::uint32_t virtualKey) {
  const UINT scanCode = MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC);
  const BYTE noKeysHeld[256] = {};
  WORD character = 0;
  const int count = ToAscii(virtualKey, scanCode, noKeysHeld, &character, 0);
  if (count < 0) {
    // A dead key stays pending in the layout's state and would change the next key typed; a second
    // call with the same key flushes it.
    WORD flushed = 0;
    ToAscii(virtualKey, scanCode, noKeysHeld, &flushed, 0);
  }
  if (count == 0) return std::nullopt;
  return std::uint8_t(character & 0xFF);
}

}  // namespace tarn
