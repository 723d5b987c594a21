#pragma once
// The four pages of the main window: child dialogs over the window's middle, each drawn from its own
// picture. The main window reaches them only through this base, so their controls can grow without it
// changing.

#include <memory>

#include "framework/dialog.h"
#include "framework/gdi.h"
#include "layout/rect.h"

namespace tarn::win {

class CPageDlg : public CDialog {
 public:
  CPageDlg(UINT templateId, int pictureId) : CDialog(templateId), pictureId_(pictureId) {}

  // Creates the page hidden, as a child of `parent`, over `area` (the parent's client coordinates).
  bool CreatePage(HWND parent, const layout::Rect& area);

  // Shows the settings again after they changed under the page.
  virtual void RefreshFromModel() {}
  // True while one of the page's own dialogs (a chooser, a key or macro dialog) is open.
  virtual bool DialogOpen() const { return false; }
  // Ends a running key recording.
  virtual void StopRecording() {}

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Enter and Escape reach a page as OK and Cancel: a page never closes.
  void OnOK() override {}
  void OnCancel() override {}
  virtual void DoPaint(HDC dc);

 private:
  int pictureId_;
  layout::Rect area_{};
  std::shared_ptr<const Bitmap> picture_, parentPicture_;
};

class CButtonDlg : public CPageDlg {
 public:
  CButtonDlg();
};
class CADVDlg : public CPageDlg {
 public:
  CADVDlg();
};
class CLedSetDlg : public CPageDlg {
 public:
  CLedSetDlg();
};
class CMacroDlg : public CPageDlg {
 public:
  CMacroDlg();

 protected:
  BOOL OnInitDialog() override;
};

}  // namespace tarn::win
