#pragma once
// The small window that shows how far writing the settings into the mouse has got.

#include <cstdint>
#include <memory>
#include <string>

#include "core/platform/progress_port.h"
#include "win/controls/png_slider.h"
#include "win/framework/dialog.h"
#include "win/framework/font_set.h"
#include "win/framework/gdiplus_util.h"

namespace tarn {
class LanguageTable;
}

namespace tarn::win {

inline constexpr wchar_t kProgressDlgTitle[] = L"KelvoTarnProcessDlg";

class CProgressDlg : public CPaintedDialog {
 public:
  // `programFolder` is AppDirectory (ending in a backslash), beside which the skin folder holds the pictures.
  CProgressDlg(HWND parent, const LanguageTable& language, const FontSet& fonts, std::wstring programFolder);
  ~CProgressDlg() override;
  // 0 to 100; anything else shows the bar empty. Repaints at once.
  void SetProgress(int value);
  int value() const { return value_; }

 protected:
  BOOL OnInitDialog() override;
  void DoPaint(HDC dc) override;

 private:

  const LanguageTable& language_;
  const FontSet& fonts_;
  std::wstring programFolder_;
  struct Images;
  std::unique_ptr<Images> images_;
  CPngHProgressBar bar_;
  int value_ = 0;
  layout::Scale scale_;
};

// The writer's progress port: opens a CProgressDlg over the parent for each write.
class WindowProgress final : public ProgressPort {
 public:
  WindowProgress(HWND parent, const LanguageTable& language, const FontSet& fonts, std::wstring programFolder)
      : parent_(parent), language_(language), fonts_(fonts), programFolder_(std::move(programFolder)) {}
  void SetParent(HWND parent) { parent_ = parent; }
  void Open() override;
  void SetProgress(int percent) override;
  void Close() override;
  // Milliseconds the last Close took to destroy the window. Wine spends 2 s of it waiting for a window
  // manager when there is none (a virtual display), which no write of ours costs.
  std::uint32_t LastCloseMs() const { return lastCloseMs_; }

 private:
  HWND parent_;
  std::uint32_t lastCloseMs_ = 0;
  const LanguageTable& language_;
  const FontSet& fonts_;
  std::wstring programFolder_;
  WindowPtr<CProgressDlg> dialog_;
};

}  // namespace tarn::win
