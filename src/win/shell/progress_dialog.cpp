#include "win/shell/progress_dialog.h"

#include "core/i18n/language_table.h"
#include "core/layout/dialogs.h"
#include "core/layout/skin_files.h"
#include "win/controls/control_accessible.h"
#include "win/framework/win_util.h"
#include "win/platform/win_text.h"
#include "win/res/resource.h"
#include "win/shell/language_text.h"
#include "win/shell/spoken_names.h"

namespace tarn::win {

namespace L = tarn::layout::progress;

struct CProgressDlg::Images {
  std::unique_ptr<Gdiplus::Bitmap> normal, over;
};

CProgressDlg::CProgressDlg(HWND parent, const LanguageTable& language, const FontSet& fonts, std::wstring programFolder)
    : CPaintedDialog(IDD_PROGRESS, parent), language_(language), fonts_(fonts), programFolder_(std::move(programFolder)),
      images_(std::make_unique<Images>()) {}

CProgressDlg::~CProgressDlg() = default;

BOOL CProgressDlg::OnInitDialog() {
  CPaintedDialog::OnInitDialog();
  SetWindowText(kProgressDlgTitle);
  DescribeDialog(hwnd_, Spoken(language_, "str_probar_msg1"));
  namespace F = layout::skin_files;
  // Drawn at the scale of the window it shows over, with that scale's pictures.
  const HWND owner = GetWindow(hwnd_, GW_OWNER);
  scale_ = ScaleOf(owner ? owner : hwnd_);
  SetScale(scale_);
  images_->normal = LoadPicture(F::SkinPath(programFolder_, F::kProgressFolder, F::kProgressNormal, scale_.percent));
  images_->over = LoadPicture(F::SkinPath(programFolder_, F::kProgressFolder, F::kProgressOver, scale_.percent));
  int width = scale_(L::kSize.width), height = scale_(L::kSize.height);
  if (images_->normal) {
    width = int(images_->normal->GetWidth());
    height = int(images_->normal->GetHeight());
  }
  CentreWindow(hwnd_, SIZE{width, height});

  const RECT bar = ScaledRect(hwnd_, L::kBar);
  bar_.Create(*this, bar);
  bar_.SetImages(images_->over.get(), images_->normal.get(), bar.left, bar.top, bar.right - bar.left,
                 bar.bottom - bar.top);
  bar_.minimum = 0;
  bar_.maximum = 100;
  bar_.value = 0;
  bar_.Invalidate();
  bar_.UpdateWindow();

  // In front even when another program has the foreground.
  const HWND foreground = GetForegroundWindow();
  const DWORD foregroundThread = GetWindowThreadProcessId(foreground, nullptr);
  const DWORD ownThread = GetCurrentThreadId();
  const bool attached = foregroundThread != ownThread && AttachThreadInput(foregroundThread, ownThread, TRUE);
  SetForegroundWindow(*this);
  if (attached) AttachThreadInput(foregroundThread, ownThread, FALSE);
  return TRUE;
}

void CProgressDlg::SetProgress(int value) {
  value_ = value;
  bar_.value = value >= 0 && value <= 100 ? value : 0;
  // The writer keeps this thread busy: paint now, not when the loop runs again. Only the bar changes; the
  // dialog itself paints once, the first time it is still waiting for it.
  bar_.Invalidate();
  UpdateWindow();
  bar_.UpdateWindow();
}

void CProgressDlg::DoPaint(HDC dc) {
  const RECT client = GetClientRect();
  Gdiplus::Graphics graphics(dc);
  if (images_->normal)
    graphics.DrawImage(images_->normal.get(), Gdiplus::Rect(0, 0, client.right, client.bottom), 0, 0, client.right,
                       client.bottom, Gdiplus::UnitPixel);
  const std::wstring text = ToWide(language_.Text("str_probar_msg1"));
  // The language's face at a pixel height: a size in points would grow with the system DPI on its own.
  HFONT gdiFont = fonts_.Get(TextKind::Small, scale_.Dpi());
  Gdiplus::Font font(dc, gdiFont);
  constexpr layout::Rgb kGrey = palette::kProgressText;
  Gdiplus::SolidBrush brush(Gdiplus::Color(kGrey.r, kGrey.g, kGrey.b));
  Gdiplus::StringFormat format;
  format.SetAlignment(Gdiplus::StringAlignmentNear);
  const layout::Rect area = scale_(L::kText);
  const Gdiplus::RectF layout(float(area.left), float(area.top), float(area.Width()), float(area.Height()));
  if (font.GetLastStatus() != Gdiplus::Ok ||
      graphics.DrawString(text.c_str(), -1, &font, layout, &format, &brush) != Gdiplus::Ok) {
    // GDI+ takes outline faces only: any other face still gets the text, drawn by GDI.
    TextPainter(dc, gdiFont, ToColorRef(kGrey), scale_).Draw(text, L::kText, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  }
}

void WindowProgress::Open() {
  dialog_ = MakeWindow<CProgressDlg>(parent_, language_, fonts_, programFolder_);
  if (!dialog_->Create(parent_)) {
    dialog_.reset();
    return;
  }
  dialog_->ShowWindow(SW_SHOWDEFAULT);
  dialog_->ShowWindow(SW_SHOWNORMAL);
}

void WindowProgress::SetProgress(int percent) {
  if (dialog_) dialog_->SetProgress(percent);
}

void WindowProgress::Close() {
  LARGE_INTEGER frequency{}, start{}, end{};
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  dialog_.reset();
  QueryPerformanceCounter(&end);
  lastCloseMs_ = frequency.QuadPart > 0 ? std::uint32_t((end.QuadPart - start.QuadPart) * 1000 / frequency.QuadPart) : 0;
}

}  // namespace tarn::win
