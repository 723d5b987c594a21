#pragma once
// The program's fonts: one face for the language shown, one font per kind of text and display DPI, made at
// its first use and shared by every window and control that draws that kind of text.

#include <windows.h>

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "win/framework/gdi.h"

namespace tarn::win {

// The kinds of text the skins draw; each has its pixel height (at 96 DPI) and weight.
enum class TextKind {
  Label,     // captions, labels, buttons, boxes
  Large,     // the large captions of picture buttons
  Menu,      // the skinned menus
  List,      // list rows and their in-place editor
  Edit,      // the small number boxes
  Small,     // the progress dialog's line
  Field,     // text the user types (the Profile's name): the dialogs' own 8-point size
};

struct TextKindMetrics {
  int height;  // pixels at 96 DPI, as CreateFont takes them (negative: the letters' height without leading)
  int weight;
};
TextKindMetrics MetricsOf(TextKind kind);

// The face the program draws with when a language names none (a system alias every Windows resolves).
inline constexpr const wchar_t* kDefaultFontFace = L"MS Shell Dlg";

class FontSet {
 public:
  FontSet() : FontSet(kDefaultFontFace) {}
  explicit FontSet(std::wstring face) : face_(std::move(face)) {}
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;
  FontSet(FontSet&&) = default;
  FontSet& operator=(FontSet&&) = default;

  const std::wstring& Face() const { return face_; }
  // Borrowed; valid until Release() or the set's end. Null only when GDI could make no font at all.
  HFONT Get(TextKind kind, int dpi = USER_DEFAULT_SCREEN_DPI) const;
  // Lets every font go (a window that hides holds none); the next Get makes them again.
  void Release() { fonts_.clear(); }
  // Lets the fonts made for one DPI go (a window that moved to another scale no longer draws with them);
  // like the fonts made on demand, a matter of the set's cache, so it may be asked of a shared set.
  void ReleaseDpi(int dpi) const { std::erase_if(fonts_, [dpi](const auto& entry) { return entry.first.second == dpi; }); }
  std::size_t Count() const { return fonts_.size(); }

 private:
  std::wstring face_;
  mutable std::map<std::pair<TextKind, int>, Font> fonts_;
};

// For a control that draws text: the set its owner gives it (`fonts`), or else one of its own in the default
// face (a control made outside the program, as in the tests' gallery).
class UsesFonts {
 public:
  const FontSet* fonts = nullptr;

 protected:
  const FontSet& Fonts() const { return fonts ? *fonts : own_; }

 private:
  FontSet own_;
};

// The one rule for a text too wide for its box (a long translation, a large scale): it stays on one line in
// a smaller size of its font, one pixel at a time down to kSmallestFitPercent of its height; what is still too
// wide then is cut with an ellipsis, which the fit check allows for no shipped text.
inline constexpr int kSmallestFitPercent = 75;
// The font to draw `text` with in `width` pixels on `dc`: `font` itself when the text fits, else the largest
// smaller one of the same face that fits (kept in `holder`), at most down to the smallest the rule allows.
HFONT FittingFont(HDC dc, HFONT font, std::wstring_view text, int width, Font& holder);
// The text's width in `font` on `dc`, in pixels.
int TextWidth(HDC dc, HFONT font, std::wstring_view text);

// A font of face at a pixel height and weight (Swiss family, the charset left to the face).
Font CreateFaceFont(const std::wstring& face, int height, int weight);

// The characters of text (controls and line breaks aside) that font has no glyph for, in order of first
// appearance, each once. Font linking is not counted: GDI+ and a measurement by one font never use it.
std::wstring MissingGlyphs(HFONT font, std::wstring_view text);

// The face to draw texts with: the first of preferred whose font has a glyph for every character of texts;
// else the first installed family that has (families in name order, vertical ones skipped); else the
// candidate that misses the fewest. Empty preferred entries are skipped; with none left, the default face.
std::wstring ChooseFontFace(const std::vector<std::wstring>& preferred, std::wstring_view texts);

}  // namespace tarn::win
