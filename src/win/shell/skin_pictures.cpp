#include "win/shell/skin_pictures.h"

namespace tarn::win {

SkinPictures SkinPictures::Load(int normalId, int hoverId, int pressedId) {
  SkinPictures pictures{normalId, hoverId, pressedId, nullptr, nullptr, nullptr};
  pictures.Hold();
  return pictures;
}

void SkinPictures::Hold() {
  if (!normal) normal = SharedResourceBitmap(normalId);
  if (!hover) hover = SharedResourceBitmap(hoverId);
  if (!pressed) pressed = SharedResourceBitmap(pressedId);
}

void SkinPictures::Release() {
  normal.reset();
  hover.reset();
  pressed.reset();
}

SIZE SkinPictures::Size(layout::Size fallback) const {
  SIZE size = normal && *normal ? BitmapSize(normal->Get()) : SIZE{};
  if (size.cx <= 0 || size.cy <= 0) size = SIZE{fallback.width, fallback.height};
  return size;
}

bool SkinPictures::MakeButton(CGDIBitmapBtn& button, const layout::Rect& rect, HWND owner) const {
  if (!button.Create(ToRect(rect), owner)) return false;
  button.SetPictures(normalId, hoverId, pressedId, normalId, rect.left, rect.top);
  return true;
}

}  // namespace tarn::win
