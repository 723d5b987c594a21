#pragma once
// The owner-drawn list of the macro page and picker: rows in its own colours, event rows with an icon, and
// renaming a row in place with a small editor.

#include <memory>
#include <string>

#include "win/framework/font_set.h"
#include "win/framework/gdi.h"
#include "win/framework/wnd.h"

namespace Gdiplus {
class Bitmap;
}

namespace tarn::win {

class CListBoxEx : public CListBox, public UsesFonts {
 public:
  CListBoxEx();
  ~CListBoxEx() override;

  bool Create(DWORD style, const RECT& rect, HWND parent, UINT id);
  // Appends a row (item data (code shl 24) | (value & 0xFFFFFF), or the bare value when code is 0), selects it,
  // and opens the editor on it when asked. An open editor is closed without saving first.
  int AddRow(unsigned value, const std::wstring& text, unsigned code, bool openEditor);
  int InsertRow(int row, const std::wstring& text, unsigned code, unsigned value);
  int ReplaceRow(int row, const std::wstring& text, unsigned code, unsigned value);
  // Takes ownership of the brush painted behind the rows.
  void SetBackgroundBrush(Brush brush);
  bool StartRename(int row);
  bool IsEditing() const { return editingRow_ >= 0; }
  int EditingRow() const { return editingRow_; }
  HWND EditorWindow() const;

  HINSTANCE iconModule = nullptr;  // the module whose resources hold the event icons; null: the program
  int itemHeight = 20;
  COLORREF selectedTextColour, textColour, selectionColour;
  int iconWidth = 16, iconHeight = 16;
  bool renameEnabled = false;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  class NameEditor;
  friend class NameEditor;
  void DrawRow(const DRAWITEMSTRUCT& draw);
  int RowUnderCursor() const;
  void CommitRename();
  void CancelRename();
  void CloseEditor();
  std::wstring RowText(int row) const;
  // The icon of an event row (code 2 to 4), or null when it is missing.
  Gdiplus::Bitmap* EventIcon(unsigned code, bool selected, layout::Scale scale);

  struct EventIcons;
  std::unique_ptr<EventIcons> icons_;
  Brush backgroundBrush_;
  std::unique_ptr<NameEditor> editor_;
  int editingRow_ = -1;
};

}  // namespace tarn::win
