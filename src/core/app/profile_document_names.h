#pragma once
// What the profile document's writing and reading share: the names a document gives functions, controls,
// actions and modifiers, the rates and steps it knows, key names both ways, and the one way a fault ends
// either. Only the profile document's own files include this.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "core/app/profile_document.h"
#include "core/buttons/combo_key.h"

namespace tarn::profile_document {

struct FunctionName {
  std::uint32_t kind;
  std::string_view name;
};
// The names a document gives the functions, one for every function kind; they never change, whatever
// language the program shows.
extern const std::span<const FunctionName> kFunctionNames;

// The seven controls in button-table order.
extern const std::span<const std::string_view> kControlNames;

struct ActionName {
  std::uint32_t type;
  std::string_view name;
};
extern const std::span<const ActionName> kActionNames;

struct ModifierName {
  std::uint8_t bit;
  std::string_view name;
  ComboModifier indicator;
};
extern const std::span<const ModifierName> kModifierNames;

// Report-rate codes and the rates they stand for.
extern const std::span<const std::pair<std::uint32_t, std::uint32_t>> kReportRates;
extern const std::span<const std::uint32_t> kDpiSteps;

inline constexpr std::uint32_t kMaxLedMode = 4;

// Ends reading or writing with the first fault; caught where the document's functions return.
struct Refused {
  DocumentError error;
};
[[noreturn]] inline void Refuse(const std::string& field, const std::string& message) {
  throw Refused{{field, message}};
}

std::string Hex(std::uint32_t value, int digits);
bool SameName(std::string_view a, std::string_view b);

// A key by the name the macro page shows it with, or by its virtual-key code in hex where it has none.
std::string KeyText(std::uint32_t virtualKey);
std::optional<std::uint8_t> KeyOfText(std::string_view text);
bool IsModifierKey(std::uint32_t virtualKey);

}  // namespace tarn::profile_document
