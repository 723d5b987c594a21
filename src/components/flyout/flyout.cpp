// Flyout.dll: the exports. The pictures arrive as references, which are addresses to the caller; taking
// them as pointers here lets a null one count as "no picture" instead of a crash.

#include <array>
#include <cwchar>
#include <memory>
#include <string>

#include "components/flyout/flyout_api.h"
#include "components/flyout/flyout_menu.h"
#include "components/flyout/flyout_skin.h"

namespace {

std::wstring PathOf(const FlyoutString* picture) {
  if (picture == nullptr || picture->text == nullptr) return {};
  return std::wstring(picture->text, wcsnlen(picture->text, 32767));
}

}  // namespace

extern "C" {

__declspec(dllexport) int CreateFlyout(HWND owner, int itemHeight, int minimumWidth, COLORREF text,
                                       COLORREF highlightText, COLORREF accent, const FlyoutString* normal,
                                       const FlyoutString* hover, const FlyoutString* pressed,
                                       const FlyoutString* disabled, const FlyoutString* normalSub,
                                       const FlyoutString* hoverSub, const FlyoutString* pressedSub,
                                       const FlyoutString* disabledSub, const void* items, int count) {
  if (owner == nullptr || !IsWindow(owner)) return 0;
  auto decoded = flyout::DecodeItems(items, count);
  if (!decoded) return 0;

  flyout::Settings settings;
  settings.owner = owner;
  // Out-of-range sizes would make rows unreadable or larger than a screen; keep the usual ones.
  settings.itemHeight = itemHeight >= 12 && itemHeight <= 96 ? itemHeight : 26;
  settings.minimumWidth = minimumWidth > 0 && minimumWidth <= 2000 ? minimumWidth : 0;

  const std::array<std::wstring, kFlyoutPictureCount> paths = {
      PathOf(normal),    PathOf(hover),    PathOf(pressed),    PathOf(disabled),
      PathOf(normalSub), PathOf(hoverSub), PathOf(pressedSub), PathOf(disabledSub)};
  auto skin = std::make_unique<flyout::Skin>(flyout::Colours{text, highlightText, accent}, paths);
  return flyout::ShowMenu(settings, std::move(*decoded), std::move(skin)) ? 1 : 0;
}

__declspec(dllexport) void DestroyFlyout() { flyout::CloseMenu(); }

}  // extern "C"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void* reserved) {
  if (reason == DLL_PROCESS_ATTACH) DisableThreadLibraryCalls(instance);
  // Unloaded while the process goes on: take the windows down while their procedure still exists. At
  // process exit (reserved set) there is nothing left to protect.
  if (reason == DLL_PROCESS_DETACH) {
    if (reserved == nullptr) {
      flyout::ReleaseAtUnload();
    } else {
      flyout::AbandonAtExit();
    }
  }
  return TRUE;
}
