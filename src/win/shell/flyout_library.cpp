#include "win/shell/flyout_library.h"

#include "core/layout/pages.h"
#include "win/framework/win_util.h"

namespace tarn::win {

namespace {

// The menu's look: item height, no minimum width, text, highlighted text and accent colours.
constexpr int kItemHeight = layout::button_page::kMenuItemHeight;
constexpr int kMinimumWidth = 0;
constexpr COLORREF kText = ToColorRef(palette::kText);
constexpr COLORREF kHighlightText = ToColorRef(palette::kLit);
constexpr COLORREF kAccent = ToColorRef(palette::kAccent);

}  // namespace

bool FlyoutLibrary::Load(const std::wstring& folder) {
  if (Loaded()) return true;
  if (!library_.Load(folder, L"Flyout.dll")) return false;
  create_ = library_.Function<FlyoutCreate>("CreateFlyout");
  destroy_ = library_.Function<FlyoutDestroy>("DestroyFlyout");
  if (!Loaded()) {
    // Half a library is no library: neither entry point is ever called.
    create_ = nullptr;
    destroy_ = nullptr;
  }
  return Loaded();
}

bool FlyoutLibrary::Show(HWND owner, const std::array<std::wstring, 8>& pictures, const Bytes& items, int count,
                         layout::Scale scale, HWND keyboardAnchor) const {
  if (!Loaded() || count <= 0 || items.size() < std::size_t(count) * kFlyoutItemSize) return false;
  std::array<FlyoutString, 8> p;
  for (std::size_t i = 0; i < p.size(); ++i) p[i].text = pictures[i].c_str();
  // Only for the call: the library reads it while it opens the menu.
  const bool anchored = keyboardAnchor && SetPropW(owner, kFlyoutKeyboardAnchor, keyboardAnchor);
  const bool shown = create_(owner, scale(kItemHeight), scale(kMinimumWidth), kText, kHighlightText, kAccent, p[0], p[1],
                             p[2], p[3], p[4], p[5], p[6], p[7], items.data(), count) != 0;
  if (anchored) RemovePropW(owner, kFlyoutKeyboardAnchor);
  return shown;
}

void FlyoutLibrary::Close() const {
  if (destroy_) destroy_();
}

}  // namespace tarn::win
