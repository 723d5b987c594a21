#pragma once
// A rectangular skinned button: normal, hover, pressed and disabled images cut from the owner's pictures, an
// optional caption, check mode, and hover tracked through the mouse capture.

#include <initializer_list>
#include <memory>
#include <string>

#include "win/controls/skin_button.h"
#include "win/framework/font_set.h"
#include "win/framework/gdi.h"
#include "win/framework/wnd.h"

namespace tarn::win {

class CGDIBitmapBtn : public CSkinButton {
 public:
  // Owner-drawn child with id 0 at rect (owner's client coordinates); owners tell buttons apart by handle.
  bool Create(const RECT& rect, HWND owner);
  // Cuts (right - left) x (bottom - top) images from each source that is loaded; a null source keeps its image.
  void SetBitmaps(HBITMAP normalSource, HBITMAP hoverSource, HBITMAP pressedSource, HBITMAP disabledSource,
                  int left, int top, int right, int bottom);
  // Shows, for each look, the area at (left, top) (in the layout's 100 % pixels) of a resource picture
  // (SharedResourceBitmap) at the button's scale. A look from `backgroundId` is a view, without a copy: the
  // window holds its background while it can be seen. Every other look is cut now, once, so the window can
  // let those whole pictures go (it holds them while it makes its buttons). A look from one of `laterIds`
  // waits for CutLooksLeft (until then the button shows its normal look in its place). After Create.
  void SetPictures(int normalId, int hoverId, int pressedId, int disabledId, int left, int top, int backgroundId,
                   std::initializer_list<int> laterIds = {});
  void CutLooksLeft(int pictureId) override;
  void SetCaption(const std::wstring& text);
  const std::wstring& Caption() const { return caption_; }
  bool IsHover() const { return hover_; }

  bool checkMode = false;
  bool clickToggles = false;
  bool hoverEnabled = true;
  bool largeFont = false;
  static constexpr COLORREF kCaptionDisabled = ToColorRef(palette::kCaptionDisabled);

 protected:
  void DoPaint(HDC dc) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void PreSubclassWindow() override;

 private:
  void OnMouseMove(WPARAM keys, LPARAM point);

  // A look: an image of the button's own, or the area at `origin` of the shared resource picture `pictureId`;
  // or, while `laterId` is set, the area at `origin` (100 % pixels) of that picture, not cut yet.
  struct Look {
    std::shared_ptr<const Bitmap> own;
    int pictureId = 0;
    POINT origin{};
    int laterId = 0;
  };
  Look CutLook(int pictureId, POINT origin) const;
  void DrawLook(HDC dc, const Look& look) const;

  Look normalImage_, hoverImage_, pressedImage_, disabledImage_;
  std::wstring caption_;
  bool hover_ = false;
  // The last paint showed the normal look in place of one not cut yet.
  bool showedLookLeft_ = false;
};

}  // namespace tarn::win
