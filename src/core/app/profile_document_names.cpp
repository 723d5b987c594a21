/*
 * Holds the tables that the document's writing and reading share, each exposed only as a span,
 * along with small helpers for hex text, case-blind name matching and key names in both
 * directions. A key is written as its UTF-8 name from KeyNameLookup, or as two-digit hex when it
 * has no name. KeyOfText accepts either form back and refuses anything outside codes 1 to 0xFE.
 */
#include "core/app/profile_document_names.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "core/buttons/button_page.h"
#include "core/keys/key_names.h"
#include "core/settings/function_kind.h"
#include "core/util/text.h"

namespace tarn::profile_document {

namespace {

// Spans over these tables are what the writing and reading see.
constexpr FunctionName kFunctionNameTable[] = {
    {kKindLeftClick, "left click"},
    {kKindRightClick, "right click"},
    {kKindMiddleClick, "middle click"},
    {kKindCombination, "combination"},
    {kKindMacro, "macro"},
    {kKindForward, "forward"},
    {kKindScrollUp, "scroll up"},
    {kKindOneKeyStart, "one-key start"},
    {kKindBack, "back"},
    {kKindSoftwareAction, "software action"},
    {kKindScrollDown, "scroll down"},
    {kKindPlayPause, "play/pause"},
    {kKindStop, "stop"},
    {kKindPreviousTrack, "previous track"},
    {kKindNextTrack, "next track"},
    {kKindVolumeUp, "volume up"},
    {kKindVolumeDown, "volume down"},
    {kKindMute, "mute"},
    {kKindCut, "cut"},
    {kKindCopy, "copy"},
    {kKindPaste, "paste"},
    {kKindUndo, "undo"},
    {kKindSelectAll, "select all"},
    {kKindFind, "find"},
    {kKindNew, "new"},
    {kKindPrint, "print"},
    {kKindSave, "save"},
    {kKindCloseWindow, "close window"},
    {kKindLock, "lock computer"},
    {kKindRunDialog, "run dialog"},
    {kKindShowDesktop, "show desktop"},
    {kKindZoomIn, "zoom in"},
    {kKindZoomOut, "zoom out"},
    {kKindScreenshotScreen, "screenshot of screen"},
    {kKindScreenshotWindow, "screenshot of window"},
    {kKindScreenshotArea, "screenshot of area"},
    {kKindDisabled, "disabled"},
    {kKindWindowsKey, "windows key"},
    {kKindWindowsM, "windows+m"},
    {kKindAltTab, "alt+tab"},
    {kKindWindowsQ, "windows+q"},
    {kKindWindowsPlus, "windows+plus"},
    {kKindWindowsMinus, "windows+minus"},
    {kKindDoubleClick, "double click"},
    {kKindSensitivityDown, "sensitivity down"},
    {kKindSensitivityCycle, "sensitivity cycle"},
    {kKindSensitivityUp, "sensitivity up"},
};
// Only the counts are compared, so every function kind added to kFunctionKinds needs its own row
// here for the build to pass.
static_assert(std::size(kFunctionNameTable) == std::size(kFunctionKinds));

// Reading accepts a button entry's "control" only when it equals the name at that entry's index,
// so the list order decides which control each entry sets.
constexpr std::string_view kControlNameTable[kButtonCount] = {
    "left button", "right button", "wheel button", "back button", "forward button", "wheel up", "wheel down"};

// Reading matches a document's action type against these names without regard to case.
constexpr ActionName kActionNameTable[] = {{kActionPlaySound, "play sound"},
                                           {kActionRunProgram, "run program"},
                                           {kActionOpenFile, "open file"},
                                           {kActionOpenFolder, "open folder"}};

// Each row pairs the modifier's bit and document name with the indicator that reading toggles on a
// ComboKeyState.
constexpr ModifierName kModifierNameTable[] = {{kModifierCtrl, "Ctrl", ComboModifier::Ctrl},
                                               {kModifierShift, "Shift", ComboModifier::Shift},
                                               {kModifierAlt, "Alt", ComboModifier::Alt},
                                               {kModifierWin, "Win", ComboModifier::Win}};

// Pairs of report-rate code and rate in Hz; a document gives the Hz, so 500 is stored as code 2.
constexpr std::pair<std::uint32_t, std::uint32_t> kReportRateTable[] = {{1, 1000}, {2, 500}, {8, 125}};
// The values a sensitivity level may take; 0 stands for a level not in use.
constexpr std::uint32_t kDpiStepTable[] = {0, 250, 500, 1000, 1250, 1500, 2000, 2500, 3000};

}  // namespace

const std::span<const FunctionName> kFunctionNames = kFunctionNameTable;
const std::span<const std::string_view> kControlNames = kControlNameTable;
const std::span<const ActionName> kActionNames = kActionNameTable;
const std::span<const ModifierName> kModifierNames = kModifierNameTable;
const std::span<const std::pair<std::uint32_t, std::uint32_t>> kReportRates = kReportRateTable;
const std::span<const std::uint32_t> kDpiSteps = kDpiStepTable;

// Gives "0x" and then the value in uppercase hex, zero-padded to `digits`: Hex(0x2A, 8) is
// "0x0000002A", and Hex(0x1B, 2) is "0x1B".
std::string Hex(std::uint32_t value, int digits) {
  // 16 bytes hold "0x", the eight digits of any 32-bit value and the terminator.
  char text[16];
  std::snprintf(text, sizeof text, "0x%0*X", digits, value);
  return text;
}

// Requires equal lengths and compares byte by byte, folding only ASCII case; the cast keeps bytes
// above 0x7F non-negative for std::tolower.
bool SameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                    [](char x, char y) { return std::tolower(std::uint8_t(x)) == std::tolower(std::uint8_t(y)); });
}

// Only the low byte is looked up, but the hex fallback prints the whole value.
std::string KeyText(std::uint32_t virtualKey) {
  const auto name = KeyNameLookup(std::uint8_t(virtualKey));
  return name.empty() ? Hex(virtualKey, 2) : ToUtf8(name);
}

std::optional<std::uint8_t> KeyOfText(std::string_view text) {
  // The size test sends a bare "0x" to the name search instead of reading it as zero.
  if (text.size() > 2 && (text.starts_with("0x") || text.starts_with("0X"))) {
    unsigned value = 0;
    for (char c : text.substr(2)) {
      // Refusing once value is above 0xF keeps the result within a byte: "0x0041" reads as 0x41,
      // while "0x123" is refused at its third digit.
      if (!std::isxdigit(std::uint8_t(c)) || value > 0xF) return std::nullopt;
      value = value * 16 + unsigned(std::isdigit(std::uint8_t(c)) ? c - '0' : std::tolower(std::uint8_t(c)) - 'a' + 10);
    }
    // Zero and 0xFF are refused, which gives the same 1 to 0xFE range that the name search covers.
    if (value == 0 || value > 0xFE) return std::nullopt;
    return std::uint8_t(value);
  }
  // The lowest code whose name matches wins.
  for (unsigned code = 1; code < 0xFF; ++code) {
    const auto name = KeyNameLookup(std::uint8_t(code));
    if (!name.empty() && SameName(ToUtf8(name), text)) return std::uint8_t(code);
  }
  return std::nullopt;
}

// True when a fresh ComboKeyState, given the key, returns false from KeyReported and leaves
// lastKey at 0.
bool IsModifierKey(std::uint32_t virtualKey) {
  ComboKeyState probe;
  return !probe.KeyReported(virtualKey) && probe.lastKey() == 0;
}

}  // namespace tarn::profile_document
