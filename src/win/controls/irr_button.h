#pragma once
// A button of any outline (the profile tabs): shaped by a window region, drawn from full-window pictures, and
// reporting its press when the left button goes down.

#include <string>

#include "core/layout/rect.h"
#include "core/layout/scale.h"
#include "win/controls/skin_button.h"
#include "win/framework/font_set.h"
#include "win/framework/gdi.h"
#include "win/framework/wnd.h"

namespace tarn::win {

// A closed polygon (owner's client coordinates) as a region.
Region PolygonRegion(const layout::Point* points, int count, layout::Scale scale = {});

class CIrrButton : public CSkinButton {
 public:
  // Copies the outline; the window covers its bounding box and takes the outline as its shape. Its looks are
  // cut then from the window's pictures (which the window holds while it makes its controls; the hover look,
  // with `hoverLater`, by CutLooksLeft): the window then keeps only the background around its pages.
  bool Create(const std::wstring& caption, HRGN outline, HWND parent, bool hoverLater = false);
  void CutLooksLeft(int pictureId) override;
  bool IsHover() const { return hover_; }
  bool IsPressed() const { return pressed_; }
  const RECT& RegionBox() const { return regionBox_; }
  POINT Centre() const { return centre_; }

  // Where the caption starts (owner's coordinates) for a caption of n characters.
  static POINT CaptionOrigin(POINT centre, int characters, layout::Scale scale = {});

  bool tabMode = false;

 protected:
  void DoPaint(HDC dc) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PreSubclassWindow() override;

 private:
  Bitmap Cut(int pictureId) const;
  bool HitTest(int x, int y) const;
  void TrackHover(int x, int y);

  Region region_;  // window coordinates
  RECT regionBox_{};
  POINT centre_{};
  Bitmap normalLook_, hoverLook_, pressedLook_;
  bool pressed_ = false, hover_ = false, hoverLater_ = false;
};

}  // namespace tarn::win
