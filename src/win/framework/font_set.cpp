#include "win/framework/font_set.h"

#include <algorithm>
#include <set>

namespace tarn::win {

TextKindMetrics MetricsOf(TextKind kind) {
  switch (kind) {
    case TextKind::Label: return {14, 300};
    case TextKind::Large: return {20, 300};
    case TextKind::Menu: return {14, 500};
    case TextKind::List: return {14, FW_NORMAL};
    case TextKind::Edit: return {12, 500};
    case TextKind::Small: return {11, FW_NORMAL};
    case TextKind::Field: return {-11, FW_NORMAL};
  }
  return {14, 300};
}

Font CreateFaceFont(const std::wstring& face, int height, int weight) {
  return Font(CreateFontW(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                          CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, face.c_str()));
}

HFONT FontSet::Get(TextKind kind, int dpi) const {
  if (dpi <= 0) dpi = USER_DEFAULT_SCREEN_DPI;
  const auto key = std::make_pair(kind, dpi);
  if (auto found = fonts_.find(key); found != fonts_.end()) return found->second.Get();
  const TextKindMetrics metrics = MetricsOf(kind);
  Font font = CreateFaceFont(face_, MulDiv(metrics.height, dpi, USER_DEFAULT_SCREEN_DPI), metrics.weight);
  if (!font) return nullptr;  // not kept: the next use tries again
  return fonts_.emplace(key, std::move(font)).first->second.Get();
}

namespace {

// Each character of text that is drawn (controls and line breaks aside), once, in order of first appearance.
std::wstring DistinctLetters(std::wstring_view text) {
  std::wstring distinct;
  for (wchar_t c : text)
    if (c >= 0x20 && c != 0x7F && distinct.find(c) == std::wstring::npos) distinct.push_back(c);
  return distinct;
}

// The characters of `distinct` that the font selected into dc has no glyph for; all of them when GDI fails.
std::wstring MissingIn(HDC dc, const std::wstring& distinct) {
  std::vector<WORD> glyphs(distinct.size());
  if (GetGlyphIndicesW(dc, distinct.c_str(), static_cast<int>(distinct.size()), glyphs.data(),
                       GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
    return distinct;
  std::wstring missing;
  for (std::size_t i = 0; i < distinct.size(); ++i)
    if (glyphs[i] == 0xFFFF) missing.push_back(distinct[i]);
  return missing;
}

// How many characters of `distinct` face lacks.
std::size_t CountMissing(HDC dc, const std::wstring& face, const std::wstring& distinct) {
  if (distinct.empty()) return 0;
  const TextKindMetrics metrics = MetricsOf(TextKind::Label);
  Font font = CreateFaceFont(face, metrics.height, metrics.weight);
  if (!font) return distinct.size();
  SelectScope select(dc, font.Get());
  return MissingIn(dc, distinct).size();
}

int CALLBACK AddFamily(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM names) {
  // Only outline fonts: bitmap faces exist at a few sizes and a vertical '@' face turns its letters.
  if ((type & TRUETYPE_FONTTYPE) && font->lfFaceName[0] != L'@')
    reinterpret_cast<std::set<std::wstring>*>(names)->insert(font->lfFaceName);
  return 1;
}

std::set<std::wstring> InstalledFamilies(HDC dc) {
  std::set<std::wstring> names;
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  EnumFontFamiliesExW(dc, &wanted, &AddFamily, reinterpret_cast<LPARAM>(&names), 0);
  return names;
}

}  // namespace

std::wstring MissingGlyphs(HFONT font, std::wstring_view text) {
  const std::wstring distinct = DistinctLetters(text);
  if (distinct.empty()) return distinct;
  // The screen's DC, not a memory one: a font first realised in a one-bit memory DC may keep that DC's
  // unsmoothed glyphs for every later use of the same font.
  ClientDc dc(nullptr);
  if (!dc.Get() || !font) return distinct;
  SelectScope select(dc.Get(), font);
  return MissingIn(dc.Get(), distinct);
}

std::wstring ChooseFontFace(const std::vector<std::wstring>& preferred, std::wstring_view texts) {
  std::vector<std::wstring> candidates;
  for (const std::wstring& face : preferred)
    if (!face.empty() && std::find(candidates.begin(), candidates.end(), face) == candidates.end())
      candidates.push_back(face);
  if (candidates.empty()) candidates.push_back(kDefaultFontFace);

  const std::wstring distinct = DistinctLetters(texts);
  ClientDc dc(nullptr);
  if (!dc.Get()) return candidates.front();

  std::wstring best = candidates.front();
  std::size_t fewest = CountMissing(dc.Get(), best, distinct);
  if (fewest == 0) return best;
  const auto consider = [&](const std::wstring& face) {
    const std::size_t missing = CountMissing(dc.Get(), face, distinct);
    if (missing < fewest) {
      fewest = missing;
      best = face;
    }
    return missing == 0;
  };
  for (std::size_t i = 1; i < candidates.size(); ++i)
    if (consider(candidates[i])) return best;
  // Neither face the language names draws all of it (a Windows without that script's fonts installed):
  // any installed family that does is better than boxes. Only reached then, so a start normally pays for
  // one or two look-ups and no enumeration.
  for (const std::wstring& face : InstalledFamilies(dc.Get()))
    if (consider(face)) return best;
  return best;
}

int TextWidth(HDC dc, HFONT font, std::wstring_view text) {
  const SelectScope select(dc, font);
  SIZE size{};
  if (!GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &size)) return 0;
  return size.cx;
}

HFONT FittingFont(HDC dc, HFONT font, std::wstring_view text, int width, Font& holder) {
  if (!font || text.empty() || TextWidth(dc, font, text) <= width) return font;
  LOGFONTW look{};
  if (!GetObjectW(font, sizeof(look), &look) || look.lfHeight == 0) return font;
  const int height = look.lfHeight < 0 ? -look.lfHeight : look.lfHeight;
  const int smallest = std::max(1, height * kSmallestFitPercent / 100);
  HFONT chosen = font;
  for (int size = height - 1; size >= smallest; --size) {
    look.lfHeight = look.lfHeight < 0 ? -size : size;
    Font smaller(CreateFontIndirectW(&look));
    if (!smaller) break;
    const bool fits = TextWidth(dc, smaller.Get(), text) <= width;
    holder = std::move(smaller);
    chosen = holder.Get();
    if (fits) break;
  }
  return chosen;
}

}  // namespace tarn::win
