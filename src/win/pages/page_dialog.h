#pragma once
// The base of the main window's four pages: a child dialog over the window's middle, drawn from its own
// picture. The main window reaches the pages only through this base, so their controls can grow without
// it changing.

#include <functional>
#include <memory>
#include <optional>

#include "core/layout/rect.h"
#include "win/framework/command_table.h"
#include "win/framework/dialog.h"
#include "win/framework/font_set.h"
#include "win/framework/gdi.h"
#include "win/shell/skin_pictures.h"
#include "win/shell/skinned_dialog.h"

namespace tarn {
class DialogsPort;
class MacroStore;
class NotificationPort;
}

namespace tarn::win {

struct AppContext;
class Win32Dialogs;

// What the main window lends its pages: the application's ports and state, the part of the session they
// need, and the calls back into the main window that a page's change needs.
struct PageServices {
  AppContext& app;
  MacroStore& macros;
  // The boxes and choosers a page shows: counted as open while they run.
  DialogsPort& dialogs;
  NotificationPort& notifications;
  // Where the pages that own the combination dialog and the macro picker install them.
  Win32Dialogs& dialogHooks;
  // The macro list changed (created, renamed, deleted): the other pages show the new names.
  std::function<void()> macrosChanged;
};

class CPageDlg : public CSkinnedDialog {
 public:
  CPageDlg(UINT templateId, int normalId, int hoverId, int pressedId, const FontSet& fonts)
      : CSkinnedDialog(templateId), pictures_{.normalId = normalId, .hoverId = hoverId, .pressedId = pressedId}, fonts_(fonts) {}

  // Creates the page hidden, as a child of `parent`, over `area` (the parent's client coordinates).
  // `paintParent` paints, in the parent's coordinates, what of the parent must show over the page's
  // picture (the labels of a part of the parent the page covers); `paintParentBackground` the parent's
  // background, which shows where the page's picture ends (without it, the main window's picture is drawn).
  bool CreatePage(HWND parent, const layout::Rect& area, std::function<void(HDC)> paintParent = {},
                  std::function<void(HDC)> paintParentBackground = {});

  // Shows the settings again after they changed under the page.
  virtual void RefreshFromModel() {}
  // Ends a running key recording.
  virtual void StopRecording() {}
  // True while the keys are what the page records: then no key moves the focus or clicks.
  virtual bool KeysAreInput() const { return false; }
  // Tells the page whether it and its window show (the window not minimised); the page calls it on its
  // own showing and hiding, the main window on the window's. OnSeenChanged follows the result.
  void FollowVisibility(bool pageShown, bool windowShown);
  // What the window says of itself before Windows does (a window about to show makes its page first); the
  // page's own showing and hiding go by it from then on.
  void TellWindowShown(bool shown) { windowShown_ = shown; }
  bool Seen() const { return seen_; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Enter and Escape reach a page as OK and Cancel: a page never closes.
  void OnOK() override {}
  void OnCancel() override {}
  void DoPaint(HDC dc) override;
  void OnPainted() override { pictures_.CutLooksLeft(hwnd_); }
  // Whether a control of the page can show checked in its first paint (then its pressed picture is decoded
  // before it shows; otherwise the pressed looks are cut once it has painted, as the hover ones are).
  virtual bool FirstPaintShowsPressed() const { return true; }
  // The page came into sight or went out of it: what only matters while it can be seen starts or stops.
  virtual void OnSeenChanged(bool /*seen*/) {}
  // The page's normal, hover and pressed pictures: held while the page can be seen (and while it is being
  // set up, for what is copied from them), let go while it cannot.
  SkinPictures& Pictures() { return pictures_; }
  // What a click on each of the page's controls does; filled once they exist.
  CommandTable& Commands() { return commands_; }
  // The font of the page's labels at its scale, shared with every window.
  HFONT LabelFont() const { return fonts_.Get(TextKind::Label, Scale().Dpi()); }
  // The display scale the page is laid out at: its window's.
  layout::Scale Scale() const { return pictures_.scale; }

 private:
  SkinPictures pictures_;
  const FontSet& fonts_;
  std::optional<bool> windowShown_;
  CommandTable commands_;
  layout::Rect area_{};
  std::function<void(HDC)> paintParent_, paintParentBackground_;
  bool seen_ = false;
};

}  // namespace tarn::win
