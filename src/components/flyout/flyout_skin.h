#pragma once
// The look of the menu: item backgrounds from the skin pictures, or plain colours where one is missing.

#include <windows.h>

#include <array>
#include <string>

#include "components/flyout/flyout_api.h"
#include "win/framework/gdi.h"

namespace flyout {

enum class Look { Normal, Hover, Pressed };

struct Colours {
  COLORREF text;
  COLORREF highlightText;
  COLORREF accent;
};

class Skin {
 public:
  Skin(const Colours& colours, const std::array<std::wstring, kFlyoutPictureCount>& paths);

  // The background of one item, its sub-menu arrow included.
  void DrawBackground(HDC dc, const RECT& area, bool hasSubMenu, Look look) const;
  void DrawPlainFrame(HDC dc, const RECT& area) const;
  COLORREF TextColour(Look look) const { return look == Look::Normal ? colours_.text : colours_.highlightText; }
  bool HasPicture(FlyoutPicture which) const { return bool(pictures_[which].bitmap); }

 private:
  struct Picture {
    tarn::win::Bitmap bitmap;
    SIZE size{};
  };
  void DrawPicture(HDC dc, const RECT& area, const Picture& picture) const;
  void DrawPlain(HDC dc, const RECT& area, bool hasSubMenu, Look look) const;

  Colours colours_;
  std::array<Picture, kFlyoutPictureCount> pictures_;
};

}  // namespace flyout
