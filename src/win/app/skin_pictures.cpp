/*
 * Loads a button's normal, hover and pressed pictures from resources, measures the skin by its
 * normal picture and hands all three to a bitmap button.
 */
#include "win/app/skin_pictures.h"

namespace tarn::win {

SkinPictures SkinPictures::Load(int normalId, int hoverId, int pressedId) {
  return {SharedResourceBitmap(normalId), SharedResourceBitmap(hoverId), SharedResourceBitmap(pressedId)};
}

SIZE SkinPictures::Size(layout::Size fallback) const {
  SIZE size = normal && *normal ? BitmapSize(normal->Get()) : SIZE{};
  // A missing normal picture, or one measured 0 wide or high, gives the fallback: {40, 20} yields
  // 40 by 20.
  if (size.cx <= 0 || size.cy <= 0) size = SIZE{fallback.width, fallback.height};
  return size;
}

bool SkinPictures::MakeButton(CGDIBitmapBtn& button, const layout::Rect& rect, HWND owner) const {
  if (!button.Create(ToRect(rect), owner)) return false;
  // A missing picture reaches the button as a null bitmap; the normal one fills the fourth slot
  // too.
  auto get = [](const std::shared_ptr<const Bitmap>& picture) { return picture ? picture->Get() : nullptr; };
  button.SetBitmaps(get(normal), get(hover), get(pressed), get(normal), rect.left, rect.top, rect.right, rect.bottom);
  return true;
}

}  // namespace tarn::win
