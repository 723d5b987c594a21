#include "win/shell/skin_pictures.h"

namespace tarn::win {

SkinPictures SkinPictures::Load(int normalId, int hoverId, int pressedId, layout::Scale scale) {
  SkinPictures pictures{normalId, hoverId, pressedId, nullptr, nullptr, nullptr, scale};
  pictures.Hold();
  return pictures;
}

void SkinPictures::UseScale(layout::Scale newScale) {
  if (newScale == scale) return;
  const bool background = normal != nullptr, looks = hover || pressed;
  Release();
  scale = newScale;
  if (looks) Hold();
  if (background) HoldBackground();
}

void SkinPictures::Hold() {
  HoldForFirstPaint();
  if (!hover) hover = SharedResourceBitmap(hoverId, scale.percent);
}

void SkinPictures::HoldForFirstPaint() {
  HoldBackground();
  if (!pressed) pressed = SharedResourceBitmap(pressedId, scale.percent);
}

void SkinPictures::CutHoverLooks(HWND window) {
  const bool held = hover != nullptr;
  if (!held) hover = SharedResourceBitmap(hoverId, scale.percent);
  // Every button in the window, however deep: each cuts only what it left from this picture.
  const auto cut = [](HWND child, LPARAM picture) -> BOOL {
    if (auto* button = dynamic_cast<CSkinButton*>(CWnd::FromHandle(child))) button->CutLooksLeft(int(picture));
    return TRUE;
  };
  EnumChildWindows(window, cut, hoverId);
  if (!held) hover.reset();
}

void SkinPictures::HoldBackground() {
  if (!normal) normal = SharedResourceBitmap(normalId, scale.percent);
}

void SkinPictures::ReleaseLooks() {
  hover.reset();
  pressed.reset();
}

void SkinPictures::Release() {
  normal.reset();
  hover.reset();
  pressed.reset();
}

SIZE SkinPictures::Size(layout::Size fallback) const {
  SIZE size = normal && *normal ? BitmapSize(normal->Get()) : SIZE{};
  if (size.cx <= 0 || size.cy <= 0) size = SIZE{scale(fallback.width), scale(fallback.height)};
  return size;
}

bool SkinPictures::MakeButton(CGDIBitmapBtn& button, const layout::Rect& rect, HWND owner) const {
  if (!button.Create(ScaledRect(owner, rect), owner)) return false;
  button.SetPictures(normalId, hoverId, pressedId, normalId, rect.left, rect.top, normalId, hover ? 0 : hoverId);
  return true;
}

}  // namespace tarn::win
