/*
 * Loads, re-scales and lets go of a skinned window's shared pictures, and trims its background
 * down to the strips around the part its children cover. Load holds all three pictures;
 * HoldForFirstPaint marks the looks the buttons must cut later, and CutLooksLeft clears those
 * marks once it has walked the buttons. KeepBackgroundAround swaps `normal` for `around`, and
 * HoldBackground or Release bring back or drop whichever of the two is held.
 */
#include "win/shell/skin_pictures.h"

#include <utility>

namespace tarn::win {

SkinPictures SkinPictures::Load(int normalId, int hoverId, int pressedId, layout::Scale scale) {
  SkinPictures pictures{.normalId = normalId, .hoverId = hoverId, .pressedId = pressedId, .scale = scale};
  pictures.Hold();
  return pictures;
}

void SkinPictures::UseScale(layout::Scale newScale) {
  // The flags are read before Release clears the pointers, so only what was held before is taken
  // again at the new scale. An equal scale returns early without decoding anything.
  if (newScale == scale) return;
  const bool background = normal != nullptr || !around.empty(), looks = hover || pressed;
  Release();
  scale = newScale;
  // With hover or pressed held, Hold takes all three pictures; otherwise only the background comes
  // back. A window that kept only `around` gets the whole picture back, since Release cleared the
  // pieces.
  if (looks) Hold();
  if (background) HoldBackground();
}

void SkinPictures::Hold() {
  HoldForFirstPaint();
  if (!hover) hover = SharedResourceBitmap(hoverId, scale.percent);
  // HoldForFirstPaint set hoverLeft from before hover was taken; it is cleared here because hover
  // is now held and buttons can cut that look at once.
  hoverLeft = false;
}

void SkinPictures::HoldForFirstPaint(bool pressedShows) {
  HoldBackground();
  if (pressedShows && !pressed) pressed = SharedResourceBitmap(pressedId, scale.percent);
  hoverLeft = !hover;
  pressedLeft = !pressed;
}

void SkinPictures::CutLooksLeft(HWND window) {
  // A picture not held is taken only for the walk and then dropped, so CutLooksLeft leaves the
  // held set as it found it.
  const auto cutFrom = [window, this](int pictureId, std::shared_ptr<const Bitmap>& picture) {
    const bool held = picture != nullptr;
    if (!held) picture = SharedResourceBitmap(pictureId, scale.percent);
    // Every button in the window, however deep: each cuts only what it left from this picture.
    const auto cut = [](HWND child, LPARAM id) -> BOOL {
      // The LPARAM carries the picture id, so each button cuts the looks it left from that one
      // picture.
      if (auto* button = dynamic_cast<CSkinButton*>(CWnd::FromHandle(child))) button->CutLooksLeft(int(id));
      return TRUE;
    };
    EnumChildWindows(window, cut, pictureId);
    if (!held) picture.reset();
  };
  // std::exchange clears each flag before the cut, so a second call does nothing.
  if (std::exchange(pressedLeft, false)) cutFrom(pressedId, pressed);
  if (std::exchange(hoverLeft, false)) cutFrom(hoverId, hover);
}

void SkinPictures::HoldBackground() {
  if (!normal && around.empty()) normal = SharedResourceBitmap(normalId, scale.percent);
}

void SkinPictures::KeepBackgroundAround() {
  if (!normal || !*normal || covered.Width() <= 0 || covered.Height() <= 0) return;
  const SIZE size = BitmapSize(normal->Get());
  const layout::Rect hole = scale(covered);
  // Above and below the hole across the whole width, then left and right of it.
  const RECT pieces[4] = {{0, 0, size.cx, hole.top},
                          {0, hole.bottom, size.cx, size.cy},
                          {0, hole.top, hole.left, hole.bottom},
                          {hole.right, hole.top, size.cx, hole.bottom}};
  std::vector<Piece> kept;
  for (const RECT& piece : pieces) {
    // Pieces of zero size are skipped: with an 800x600 picture and a hole of {100,50,700,550}, the
    // pieces are {0,0,800,50}, {0,550,800,600}, {0,50,100,550} and {700,50,800,550}; a hole
    // touching the top edge makes the first one empty.
    if (piece.right <= piece.left || piece.bottom <= piece.top) continue;
    PixelRuns cut = PackBitmapArea(normal->Get(), piece.left, piece.top, piece.right - piece.left, piece.bottom - piece.top);
    // Returning here leaves `around` untouched, and `normal` is still held.
    if (cut.Empty()) return;  // the whole picture stays
    kept.push_back(Piece{std::move(cut), POINT{piece.left, piece.top}});
  }
  around = std::move(kept);
  normal.reset();
}

void SkinPictures::DrawBackground(HDC dc) const {
  if (normal && *normal) DrawBitmap(dc, normal->Get(), 0, 0);
  for (const Piece& piece : around) DrawRuns(dc, piece.picture, piece.at.x, piece.at.y);
}

void SkinPictures::ReleaseLooks() {
  hover.reset();
  pressed.reset();
}

void SkinPictures::Release() {
  normal.reset();
  around.clear();
  hover.reset();
  pressed.reset();
}

SIZE SkinPictures::Size(layout::Size fallback) const {
  SIZE size = normal && *normal ? BitmapSize(normal->Get()) : SIZE{};
  // A missing or zero-sized picture falls back to `fallback` at this scale.
  if (size.cx <= 0 || size.cy <= 0) size = SIZE{scale(fallback.width), scale(fallback.height)};
  return size;
}

bool SkinPictures::MakeButton(CGDIBitmapBtn& button, const layout::Rect& rect, HWND owner) const {
  if (!button.Create(ScaledRect(owner, rect), owner)) return false;
  // HoverLater and PressedLater give 0 for looks the button cuts now, or the id of the picture it
  // must cut later.
  button.SetPictures(normalId, hoverId, pressedId, normalId, rect.left, rect.top, normalId,
                     {HoverLater(), PressedLater()});
  return true;
}

}  // namespace tarn::win
