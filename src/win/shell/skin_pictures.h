#pragma once
// The three pictures a skinned window is drawn from (normal, also its background; hover; pressed), and
// the buttons that show parts of them. One decoded copy of each picture is shared by everyone holding it
// (SharedResourceBitmap). A window holds all three while it sets up its buttons, which show the background
// as a view and cut their other looks once; from then on it holds only the background, while it can be seen.
// (At 200 % a whole-window look is 7 MB; the buttons' own cuts are a few kilobytes each.) A window about to
// show for the first time leaves out what its first paint does not show (the hover picture; the pressed one
// too when no control of it is checked then): its buttons cut those looks once it has painted, so the wait
// for the window holds one or two decodes, not three. A window whose children always cover part of its
// background (the main window's pages) keeps, once its buttons have cut their looks, only the background
// around that part (at 200 % the part under the pages is 3.4 MB of the main window's 5.4 MB).

#include <windows.h>

#include <memory>
#include <vector>

#include "core/layout/rect.h"
#include "core/layout/scale.h"
#include "core/util/pixel_runs.h"
#include "win/controls/gdi_bitmap_btn.h"
#include "win/framework/gdi.h"
#include "win/framework/win_util.h"

namespace tarn::win {

struct SkinPictures {
  int normalId = 0, hoverId = 0, pressedId = 0;
  std::shared_ptr<const Bitmap> normal{}, hover{}, pressed{};
  // The display scale the pictures are made for.
  layout::Scale scale{};
  // Looks of these pictures were left for after the window's first paint.
  bool hoverLeft = false, pressedLeft = false;
  // The part of the background (in the layout's 100 % pixels) that children cover for good; empty for none.
  layout::Rect covered{};
  // The background around `covered`, once KeepBackgroundAround has cut it (then `normal` is let go).
  // Kept as runs of one colour: these strips are nearly flat, and take a few percent of their pixels' size.
  struct Piece {
    PixelRuns picture;
    POINT at{};
  };
  std::vector<Piece> around{};

  // The pictures' ids, all three held.
  static SkinPictures Load(int normalId, int hoverId, int pressedId, layout::Scale scale = {});
  // Makes the pictures those of `scale`: the ones held are let go and taken again at that scale.
  void UseScale(layout::Scale newScale);
  // Takes whichever picture is not held (decoding it when no one else holds it).
  void Hold();
  // Takes what a first paint shows: the background, and the pressed picture when `pressedShows` (a checked
  // control shows its pressed look). Buttons made then leave the looks of the others for CutLooksLeft.
  void HoldForFirstPaint(bool pressedShows = true);
  // Takes the background only: what a window that can be seen paints from once its buttons are made.
  // Nothing when the background around `covered` is held.
  void HoldBackground();
  // Keeps only the background around `covered` and lets the whole picture go: for a window whose buttons
  // have cut every look they show (none is a view of the background) and whose looks left are cut.
  void KeepBackgroundAround();
  // The whole background again, in place of the pieces around `covered`.
  void HoldWholeBackground() {
    around.clear();
    HoldBackground();
  }
  // True while buttons made now leave looks for CutLooksLeft.
  bool LooksLeft() const { return hoverLeft || pressedLeft; }
  // The picture whose looks buttons made now leave for later, or 0: one id each.
  int HoverLater() const { return hoverLeft ? hoverId : 0; }
  int PressedLater() const { return pressedLeft ? pressedId : 0; }
  // Has the skinned buttons in `window` cut the looks they left, holding each picture meanwhile.
  void CutLooksLeft(HWND window);
  // Lets the hover and pressed pictures go, once the buttons have cut their looks from them.
  void ReleaseLooks();
  // Lets the pictures go: a window that cannot be seen needs none of them.
  void Release();
  HBITMAP Normal() const { return normal ? normal->Get() : nullptr; }
  // Paints the normal picture at the window's origin (around `covered` only, once that is all it keeps).
  void DrawBackground(HDC dc) const;
  // The normal picture's size, or `fallback` (at 100 %) scaled when it did not load.
  SIZE Size(layout::Size fallback) const;
  // Creates `button` over `rect` (the layout's, scaled to the owner) of `owner` with its looks from the
  // pictures at the same place (the normal one a view of the background, the others cut, or left for
  // CutLooksLeft while their pictures wait for the first paint); the disabled look is the normal one. False when
  // the button could not be created.
  bool MakeButton(CGDIBitmapBtn& button, const layout::Rect& rect, HWND owner) const;
};

}  // namespace tarn::win
