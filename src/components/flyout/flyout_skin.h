#pragma once
// The look of the menu: item backgrounds from the skin pictures, or plain colours where one is missing.

#include <windows.h>

#include <array>
#include <string>
#include <utility>

#include "components/flyout/flyout_api.h"

namespace flyout {

// Owns one GDI object and deletes it.
template <typename Handle>
class GdiObject {
 public:
  GdiObject() = default;
  explicit GdiObject(Handle handle) : handle_(handle) {}
  ~GdiObject() { reset(); }
  GdiObject(GdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  GdiObject& operator=(GdiObject&& other) noexcept {
    if (this != &other) {
      reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  GdiObject(const GdiObject&) = delete;
  GdiObject& operator=(const GdiObject&) = delete;
  void reset() {
    if (handle_ != nullptr) DeleteObject(handle_);
    handle_ = nullptr;
  }
  Handle get() const { return handle_; }

 private:
  Handle handle_ = nullptr;
};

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
  bool HasPicture(FlyoutPicture which) const { return pictures_[which].bitmap.get() != nullptr; }

 private:
  struct Picture {
    GdiObject<HBITMAP> bitmap;
    SIZE size{};
  };
  void DrawPicture(HDC dc, const RECT& area, const Picture& picture) const;
  void DrawPlain(HDC dc, const RECT& area, bool hasSubMenu, Look look) const;

  Colours colours_;
  std::array<Picture, kFlyoutPictureCount> pictures_;
};

}  // namespace flyout
