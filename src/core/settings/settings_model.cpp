/*
 * Converts the settings model, its seven button assignments and the five-entry profile table to
 * and from fixed little-endian byte images, placing each field at its layout offset through the
 * bounds-checked helpers. Encoders allocate or clear the full record before writing fields.
 * Decoders first pad or cut their input to the record size with Padded, so input of any length
 * decodes. LoadDefaults fills a model with factory values and with labels taken from the language
 * table.
 */
#include "core/settings/settings_model.h"

#include <algorithm>

#include "core/i18n/language_table.h"
#include "core/settings/function_kind.h"

namespace tarn {

namespace {

// Decoding works on a zero-padded copy of exactly the record's size: short input reads as zeros.
Bytes Padded(ByteView image, std::size_t size) {
  Bytes padded(size, 0);
  // copy_n takes the smaller size: a 100-byte image leaves bytes 100 to the end as zero, and an
  // image longer than `size` loses its surplus.
  std::copy_n(image.begin(), std::min(image.size(), size), padded.begin());
  return padded;
}

}  // namespace

void EncodeButtonAssignment(const ButtonAssignment& b, MutableByteView out) {
  using namespace layout;
  // A target shorter than 3144 bytes is left untouched, and no error is reported.
  if (out.size() < kButtonAssignmentSize) return;
  // Clearing the whole record first makes its contents depend only on `b`, never on what `out`
  // held before.
  std::fill_n(out.begin(), kButtonAssignmentSize, std::uint8_t{0});
  WriteU32(out, kKind, b.kind);
  WriteU32(out, kMacroChoice, b.macroChoice);
  WriteU32(out, kComboModifiers, b.comboModifiers);
  WriteU32(out, kComboCode, b.comboCode);
  WriteU32(out, kActionCode, b.actionCode);
  WriteTextField(out, kActionTarget, b.actionTarget);
  WriteU32(out, kReservedWord, b.reservedWord);
  WriteTextField(out, kLabel, b.label);
  // The 2080-byte tail fills offsets 1064 to 3143 and so ends the record exactly; decode keeps it,
  // so a round trip writes it back unchanged.
  std::copy(b.reservedTail.begin(), b.reservedTail.end(), out.begin() + kReservedTail);
}

ButtonAssignment DecodeButtonAssignment(ByteView image) {
  using namespace layout;
  const Bytes bytes = Padded(image, kButtonAssignmentSize);
  ButtonAssignment b;
  b.kind = ReadU32(bytes, kKind);
  b.macroChoice = ReadU32(bytes, kMacroChoice);
  b.comboModifiers = ReadU32(bytes, kComboModifiers);
  b.comboCode = ReadU32(bytes, kComboCode);
  b.actionCode = ReadU32(bytes, kActionCode);
  b.actionTarget = ReadTextField(bytes, kActionTarget);
  b.reservedWord = ReadU32(bytes, kReservedWord);
  b.label = ReadTextField(bytes, kLabel);
  std::copy_n(bytes.begin() + kReservedTail, kReservedTailSize, b.reservedTail.begin());
  return b;
}

Bytes EncodeSettingsModel(const SettingsModel& m) {
  using namespace layout;
  // The tag sits at 0, then seven 3144-byte buttons run from 4 to 22011, so the DPI levels start
  // right after them at 22012.
  Bytes out(kSettingsModelSize, 0);
  WriteU32(out, 0, m.modelTag);
  for (std::size_t i = 0; i < kButtonCount; ++i)
    EncodeButtonAssignment(m.buttons[i], MutableByteView(out).subspan(ButtonOffset(i), kButtonAssignmentSize));
  // The three DPI words sit at 22012, 22016 and 22020, and the report rate follows at 22024.
  for (std::size_t i = 0; i < 3; ++i) WriteU32(out, kDpiLevels + 4 * i, m.dpiLevels[i]);
  WriteU32(out, kReportRate, m.reportRate);
  WriteTextField(out, kProfileName, m.profileName);
  WriteU32(out, kLedCustomColor, m.ledCustomColor);
  WriteU32(out, kLedPresetColor, m.ledPresetColor);
  WriteU32(out, kLedUseCustom, m.ledUseCustom);
  WriteU32(out, kLedPresetIndex, m.ledPresetIndex);
  WriteU32(out, kLedMode, m.ledMode);
  WriteU32(out, kPointerPrecision, m.pointerPrecision);
  WriteU32(out, kPointerSpeed, m.pointerSpeed);
  WriteU32(out, kLedBrightness, m.ledBrightness);
  WriteU32(out, kLedSpeed, m.ledSpeed);
  return out;
}

SettingsModel DecodeSettingsModel(ByteView image) {
  using namespace layout;
  // Empty or short input decodes to zeros, so a missing tag reads as 0.
  const Bytes bytes = Padded(image, kSettingsModelSize);
  SettingsModel m;
  m.modelTag = ReadU32(bytes, 0);
  for (std::size_t i = 0; i < kButtonCount; ++i)
    m.buttons[i] = DecodeButtonAssignment(ByteView(bytes).subspan(ButtonOffset(i), kButtonAssignmentSize));
  for (std::size_t i = 0; i < 3; ++i) m.dpiLevels[i] = ReadU32(bytes, kDpiLevels + 4 * i);
  m.reportRate = ReadU32(bytes, kReportRate);
  m.profileName = ReadTextField(bytes, kProfileName);
  m.ledCustomColor = ReadU32(bytes, kLedCustomColor);
  m.ledPresetColor = ReadU32(bytes, kLedPresetColor);
  m.ledUseCustom = ReadU32(bytes, kLedUseCustom);
  m.ledPresetIndex = ReadU32(bytes, kLedPresetIndex);
  m.ledMode = ReadU32(bytes, kLedMode);
  m.pointerPrecision = ReadU32(bytes, kPointerPrecision);
  m.pointerSpeed = ReadU32(bytes, kPointerSpeed);
  m.ledBrightness = ReadU32(bytes, kLedBrightness);
  m.ledSpeed = ReadU32(bytes, kLedSpeed);
  return m;
}

Bytes EncodeProfileTable(const ProfileTable& table) {
  using namespace layout;
  Bytes out(kProfileTableSize, 0);
  for (std::size_t k = 0; k < kProfileCount; ++k) {
    const ProfileEntry& e = table.entries[k];
    // Entries sit 1600 bytes apart (entry 4 at 6400), and the seven macro ids that start at 1572
    // end exactly at 1600.
    const std::size_t base = kProfileEntrySize * k;
    WriteU32(out, base + kEntryTagOffset, e.entryTag);
    WriteU32(out, base + kIsCurrent, e.isCurrent);
    WriteU32(out, base + kAutoSwitch, e.autoSwitch);
    WriteTextField(out, base + kDisplayName, e.displayName);
    WriteTextField(out, base + kFilePath, e.filePath);
    WriteTextField(out, base + kProgramPath, e.programPath);
    for (std::size_t i = 0; i < kButtonCount; ++i) WriteU32(out, base + kMacroIds + 4 * i, e.macroIds[i]);
  }
  return out;
}

ProfileTable DecodeProfileTable(ByteView image) {
  using namespace layout;
  const Bytes bytes = Padded(image, kProfileTableSize);
  ProfileTable table;
  for (std::size_t k = 0; k < kProfileCount; ++k) {
    ProfileEntry& e = table.entries[k];
    const std::size_t base = kProfileEntrySize * k;
    e.entryTag = ReadU32(bytes, base + kEntryTagOffset);
    e.isCurrent = ReadU32(bytes, base + kIsCurrent);
    e.autoSwitch = ReadU32(bytes, base + kAutoSwitch);
    e.displayName = ReadTextField(bytes, base + kDisplayName);
    e.filePath = ReadTextField(bytes, base + kFilePath);
    e.programPath = ReadTextField(bytes, base + kProgramPath);
    for (std::size_t i = 0; i < kButtonCount; ++i) e.macroIds[i] = ReadU32(bytes, base + kMacroIds + 4 * i);
  }
  return table;
}

void LoadDefaults(SettingsModel& model, const LanguageTable& language) {
  static constexpr std::uint32_t kDefaultKinds[kButtonCount] = {
      kKindLeftClick, kKindRightClick, kKindMiddleClick, kKindBack,
      kKindForward,   kKindScrollUp,   kKindScrollDown};
  // Assigning a value-initialised model first leaves every field not set below at zero or empty,
  // including profileName and each button's reserved words.
  model = SettingsModel{};
  model.modelTag = kModelTag;
  for (std::size_t i = 0; i < kButtonCount; ++i) {
    model.buttons[i].kind = kDefaultKinds[i];
    // Each default label is the display text of the button's kind, cut to 259 units to fit its
    // field.
    model.buttons[i].label = FitTextField(FunctionKindText(kDefaultKinds[i], language));
  }
  model.dpiLevels = {500, 1000, 2000};
  model.reportRate = 1;
  model.ledUseCustom = 1;
  model.ledBrightness = 5;
  model.ledSpeed = 3;
  model.pointerSpeed = 10;
  model.ledMode = 4;
  model.ledPresetColor = model.ledCustomColor = 0x000000FF;
  model.pointerPrecision = 0;
  model.ledPresetIndex = 0;
}

}  // namespace tarn
