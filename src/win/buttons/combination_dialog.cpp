/*
 * Runs a modal dialog that records a key combination. OnInitDialog aims the key hook at this
 * window, and every key it reports goes into ComboKeyState; the key area is then repainted and the
 * four indicators reread from that state. Clicking an indicator toggles its modifier in the same
 * state. OK turns the state into result_, while close or WM_CLOSE empties it. Finish, Cancel and
 * WM_DESTROY each turn the hook off only while hookOn_ is set, so it is switched off at most once
 * per run. RunComboKeyDialog returns the result only when the run ends with IDOK.
 */
#include "win/buttons/combination_dialog.h"

#include "core/i18n/language_table.h"
#include "core/keys/key_names.h"
#include "core/layout/dialogs.h"
#include "win/framework/accessible.h"
#include "win/framework/win_util.h"
#include "win/platform/win_text.h"
#include "win/res/resource.h"
#include "win/shell/app_messages.h"
#include "win/shell/language_text.h"
#include "win/shell/skin_pictures.h"
#include "win/shell/spoken_names.h"

namespace tarn::win {

namespace {

namespace L = tarn::layout::combo_dialog;

constexpr UINT kTextFormat = DT_LEFT | DT_VCENTER | DT_WORDBREAK | DT_SINGLELINE | DT_NOCLIP | DT_END_ELLIPSIS;

}  // namespace

CComboDlg::CComboDlg(HWND owner, const LanguageTable& language, const FontSet& fonts, const HookLibrary& hooks,
                     KeyboardLayoutPort& layout)
    : CSkinPopupDlg(IDD_COMBO, owner), language_(language), fonts_(fonts), layout_(layout), hook_(hooks, nullptr, /*capture=*/true) {}

std::wstring CComboDlg::KeyText() const {
  // Reads the 32-bit value at offset 0 of the state's block and names it through the keyboard
  // layout, so a change of layout changes the shown name.
  return ToWide(ComboText(ReadU32(state_.data(), 0), false, layout_));
}

BOOL CComboDlg::OnInitDialog() {
  CSkinPopupDlg::OnInitDialog();
  // Each run starts from an empty state and no result, even when one dialog object is run again.
  state_ = ComboKeyState{};
  result_.reset();
  SetWindowText(kComboDlgTitle);

  TakePictures(IDB_COMBO_NORMAL, IDB_COMBO_HOVER, IDB_COMBO_PRESSED, L::kSize);

  skin_.MakeButton(close_, L::kClose, hwnd_);
  ok_.fonts = &fonts_;
  skin_.MakeButton(ok_, L::kOk, hwnd_);
  const std::wstring ok = ToWide(language_.Text("str_ok"));
  ok_.SetCaption(ok);
  ok_.SetTooltip(ok);
  ok_.UseTextCaptions();
  for (std::size_t m = 0; m < indicators_.size(); ++m) {
    CGDIBitmapBtn& indicator = indicators_[m];
    skin_.MakeButton(indicator, L::kIndicators[m], hwnd_);
    std::wstring name;
    for (const char* c = L::kIndicatorNames[m]; *c; ++c) name += wchar_t(*c);
    indicator.SetTooltip(name);
    DescribeButton(indicator, ButtonRole::CheckBox, FixedText(name));
    // Lit while its modifier is on; only this dialog switches it.
    indicator.checkMode = true;
    // The click does not toggle the picture itself; the handler below lights it from the state, so
    // the picture cannot drift from the modifier it shows.
    indicator.clickToggles = false;
    commands_.Add(indicator, [this, m] {
      state_.ToggleIndicator(ComboModifier(m));
      indicators_[m].SetChecked(state_.IsOn(ComboModifier(m)));
    });
  }
  commands_.Add(close_, [this] { Cancel(); });
  skin_.ReleaseLooks();
  commands_.Add(ok_, [this] { Finish(); });
  // The key chosen so far is the dialog's value; the tip says what to do.
  DescribeDialog(hwnd_, Spoken(language_, "str_combo_title"), Spoken(language_, "str_combo_tips"),
                 [this] { return KeyText(); });
  DescribeButton(ok_, ButtonRole::Push, [this] { return ok_.Caption(); }, [this] { return KeyText(); });
  DescribeButton(close_, ButtonRole::Push, Spoken(language_, "str_close"));

  // The hook reports to this window, and hookOn_ records that it is on so that every exit path can
  // turn it off.
  hook_.SetWindow(hwnd_);
  hook_.SetReceiveWindow();
  hook_.SetHookStatus(true);
  hookOn_ = true;
  return TRUE;
}

void CComboDlg::ShowIndicators() {
  for (std::size_t m = 0; m < indicators_.size(); ++m) indicators_[m].SetChecked(state_.IsOn(ComboModifier(m)));
}

void CComboDlg::OnKeyReported(WPARAM virtualKey) {
  // Presses and releases alike: a modifier comes on, any other key becomes the combination's key.
  if (state_.KeyReported(static_cast<std::uint32_t>(virtualKey))) {
    // Only the key area is marked for repainting, and FALSE skips erasing it; the back-buffered
    // paint covers it whole.
    RECT keyArea = ScaledRect(hwnd_, L::kKeyArea);
    InvalidateRect(hwnd_, &keyArea, FALSE);
    NotifyAccessible(hwnd_, EVENT_OBJECT_VALUECHANGE);
  }
  // Runs after every report, whatever KeyReported returned, so the indicators always follow the
  // state.
  ShowIndicators();
}

void CComboDlg::Finish() {
  if (hookOn_) hook_.SetHookStatus(false);
  hookOn_ = false;
  // If FinishCombo yields nothing, result_ stays empty and the dialog ends with IDCANCEL.
  result_ = state_.FinishCombo();
  // Neither a key nor a modifier: nothing to store, as if cancelled.
  EndDialog(result_ ? IDOK : IDCANCEL);
}

void CComboDlg::Cancel() {
  if (hookOn_) hook_.SetHookStatus(false);
  hookOn_ = false;
  result_.reset();
  EndDialog(IDCANCEL);
}

void CComboDlg::DoPaint(HDC dc) {
  CSkinPopupDlg::DoPaint(dc);
  const TextPainter painter = LabelPainter(dc, fonts_, ToColorRef(palette::kPageText));
  auto draw = [&](const std::wstring& text, const tarn::layout::Rect& r, UINT format) { painter.Draw(text, r, format); };
  for (const layout::TextBox& label : L::kTexts) draw(ToWide(language_.Text(label.key)), label.rect, kTextFormat);
  // The key alone: the indicators show the modifiers.
  draw(KeyText(), L::kKeyArea, kTextFormat | DT_CENTER);
}

LRESULT CComboDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      Cancel();
      // Handled here and not passed on, so the title-bar close also turns the hook off and leaves
      // no result.
      return 0;
    case kKeyHookMessage:
      OnKeyReported(wParam);
      return 1;
    case WM_DESTROY:
      // Destroyed from outside (its owner went away): the keys must stop coming here.
      if (hookOn_) hook_.SetHookStatus(false);
      hookOn_ = false;
      break;
    default:
      break;
  }
  return CSkinPopupDlg::WindowProc(message, wParam, lParam);
}

std::optional<ComboKeyData> RunComboKeyDialog(HWND owner, const LanguageTable& language, const FontSet& fonts,
                                              const HookLibrary& hooks, KeyboardLayoutPort& layout) {
  CComboDlg dialog(owner, language, fonts, hooks, layout);
  // Any end other than IDOK, such as close, WM_CLOSE or OK with nothing chosen, gives no value.
  if (dialog.DoModal() != IDOK) return std::nullopt;
  return dialog.Result();
}

}  // namespace tarn::win
