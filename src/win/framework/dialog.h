#pragma once
// Dialogs from the program's own dialog resources, modal or modeless.

#include "win/framework/key_navigation.h"
#include "win/framework/wnd.h"

namespace tarn::win {

class CDialog : public CWnd {
 public:
  explicit CDialog(UINT templateId, HWND parent = nullptr) : templateId_(templateId), parent_(parent) {}

  // Runs the dialog with its own loop while the owner is disabled (and enabled again afterwards only if this run
  // disabled it). A template marked visible is shown when the queue first goes idle, so whatever OnInitDialog
  // hides shows again once start-up is done. Returns the EndDialog result, or -1 when the dialog could not be
  // created.
  INT_PTR DoModal();
  // The next modal run leaves the window hidden even when its template is marked visible: it shows when its
  // owner code shows it.
  void StartHidden() { startHidden_ = true; }
  // During OnInitDialog of such a run: the window will not show when start-up is done.
  bool StartsHidden() const { return startHidden_; }
  // Creates the dialog modeless (as a child when the template says so).
  bool Create(HWND parent = nullptr);
  // Ends a modal run with the result; a modeless dialog is destroyed.
  void EndDialog(INT_PTR result);
  bool IsModal() const { return modal_; }
  // While this dialog's own modal loop waits, `handle` being signalled posts `message` to it (each time, for
  // an auto-reset event). The loop waits on it beside the queue, so no thread of its own waits for it.
  // Nested loops (boxes over the dialog) do not: a signal then waits until they end.
  void WakeOn(HANDLE handle, UINT message) {
    wakeHandle_ = handle;
    wakeMessage_ = message;
  }

  bool PreTranslateMessage(MSG* message) override;
  // The dialog's keyboard stops in the order the user sees them; a top-level dialog asks its pages for
  // theirs. None leaves the keys to the dialog manager.
  virtual void AppendFocusStops(FocusStops&) {}
  bool OnNavigationKey(MSG* message) override;

 protected:
  // Escape closes a popup without a choice; true when it did.
  virtual bool OnEscapeKey() { return false; }
  // Enter on a stop that is not a button (a list): the popup's choice; true when it took it.
  virtual bool OnEnterKey() { return false; }
  virtual BOOL OnInitDialog() { return TRUE; }
  // A window of its own starts (and, opened again or made again, starts again) with its focus ring as
  // Windows' keyboard-cue setting says and the focus on its first stop (the dialog manager would take its
  // first child), which it then remembers. False when it has no stop that can take the focus.
  bool StartOnFirstStop();
  virtual void OnOK() { EndDialog(IDOK); }
  virtual void OnCancel() { EndDialog(IDCANCEL); }
  bool OnCommand(WPARAM wParam, LPARAM lParam) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  static INT_PTR CALLBACK StaticDialogProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  UINT templateId_;
  HWND parent_;
  bool modal_ = false;
  bool startHidden_ = false;
  bool ended_ = false;
  INT_PTR result_ = 0;
  HANDLE wakeHandle_ = nullptr;
  UINT wakeMessage_ = 0;
};

// A dialog that paints its whole client area itself, through one DoPaint(HDC) (see PaintMessage).
class CPaintedDialog : public CDialog {
 protected:
  using CDialog::CDialog;
  virtual void DoPaint(HDC dc) = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};

}  // namespace tarn::win
