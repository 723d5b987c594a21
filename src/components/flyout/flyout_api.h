#pragma once
// The contract between the configurator and Flyout.dll, the skinned popup menu. Both sides include this.
//
// CreateFlyout shows a menu at the mouse pointer and returns at once; the menu lives on the calling thread's
// message loop. When the user picks an item without children, kFlyoutChosenMessage is posted to the owner
// with the item's id in the low word of wParam and the id of its top-level ancestor (its own id for a
// top-level item) in the low word of lParam. Escape, a click outside or DestroyFlyout close the menu
// without a message. Call both functions from the same thread.

#include <windows.h>

#include <cstddef>
#include <cstdint>

// A picture path as the program hands it over; the library copies what it needs before returning.
struct FlyoutString {
  const wchar_t* text = nullptr;  // NUL-terminated; null or empty means no picture
};

inline constexpr UINT kFlyoutChosenMessage = WM_USER + 257;

// Optional: while CreateFlyout runs, the owner may carry this window property, holding the control the
// keyboard opened the menu from. The menu then opens at that control instead of the pointer, with its first
// row lit, so the arrows start there.
inline constexpr wchar_t kFlyoutKeyboardAnchor[] = L"TarnFlyoutKeyboardAnchor";

// The item array: `count` records of 88 bytes, little-endian: u32 parent (kFlyoutTopLevel, or the index of
// an earlier item), u32 id (0..255), 40 UTF-16 units of text ending in NUL.
inline constexpr std::size_t kFlyoutItemSize = 88;
inline constexpr std::size_t kFlyoutTextUnits = 40;
inline constexpr std::size_t kFlyoutMaxItems = 200;
inline constexpr std::uint32_t kFlyoutTopLevel = 0xFF;

// The eight pictures, in argument order. The first four serve items without a sub-menu, the last four
// items with one (the picture carries the arrow). Each is stretched to the item, keeping its ends.
enum FlyoutPicture {
  kFlyoutNormal,
  kFlyoutHover,
  kFlyoutPressed,
  kFlyoutDisabled,  // the item array has no disabled items; accepted for a later one that has
  kFlyoutNormalSub,
  kFlyoutHoverSub,
  kFlyoutPressedSub,
  kFlyoutDisabledSub,
  kFlyoutPictureCount
};

extern "C" {
// "CreateFlyout"(owner, item height in pixels, minimum width in pixels (0: as the texts need),
//   text colour, text colour of the highlighted item, accent colour (plain backgrounds when a picture
//   is missing), the eight pictures, the item array, the item count) -> 1 shown, 0 refused.
using FlyoutCreate = int (*)(HWND owner, int itemHeight, int minimumWidth, COLORREF text, COLORREF highlightText,
                             COLORREF accent, const FlyoutString& normal, const FlyoutString& hover,
                             const FlyoutString& pressed, const FlyoutString& disabled,
                             const FlyoutString& normalSub, const FlyoutString& hoverSub,
                             const FlyoutString& pressedSub, const FlyoutString& disabledSub, const void* items,
                             int count);
// "DestroyFlyout"() closes the open menu; harmless when none is open.
using FlyoutDestroy = void (*)();
}
