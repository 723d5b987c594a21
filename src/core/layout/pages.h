#pragma once
// Geometry of the button, performance and lighting pages (822 x 342 each) and of the macro page (822 x 458).

#include "core/layout/rect.h"

namespace tarn::layout {

namespace button_page {
inline constexpr Size kSize{822, 342};
// Index = control index 0..6.
inline constexpr Rect kLabels[7] = {{132, 57, 263, 82},   {132, 87, 263, 112},  {132, 115, 263, 141},
                                    {132, 156, 263, 182}, {132, 185, 263, 211}, {132, 230, 263, 256},
                                    {132, 260, 263, 286}};
inline constexpr Rect kHotSpots[7] = {{396, 187, 427, 218}, {356, 143, 386, 171}, {433, 122, 463, 152},
                                      {533, 179, 565, 214}, {600, 149, 635, 180}, {397, 143, 428, 173},
                                      {475, 105, 507, 131}};
// The frame around the labels, and the column left of each label that shows its number.
inline constexpr Rect kLabelGroup{110, 40, 285, 300};
inline constexpr int kNumberLeft = 116, kNumberRight = 130;
// The mouse drawn under the hot spots is in button_mouse.h.

// Each control's leader line runs from just right of its label, at the label's middle, through its bends to the
// middle of its hot spot, in horizontal, vertical and 45-degree runs. Only the last run lies over the mouse: it
// comes in from the body's edge. The labels' order is not the controls' order around the mouse (the left
// button's label is above the right button's, and the side buttons' labels lie between the wheel's), so a few
// lines must cross; they cross at right angles beside the mouse, never on it.
struct LeaderPoint {
  double x, y;
};
struct LeaderBends {
  LeaderPoint points[4];
  int count;
};
inline constexpr LeaderBends kLeaderBends[7] = {
    // Down beside the labels, under the cable's root and in at the left button's lower edge.
    {{{307.5, 69.5}, {307.5, 197.5}, {362, 252}}, 3},
    {{{313.5, 99.5}}, 1},
    // Beside the left button's line, then along under the mouse and up to the wheel.
    {{{301.5, 128}, {301.5, 199.5}, {368, 266}, {448, 266}}, 4},
    // The side buttons' lines pass under the mouse, outside the others, and rise to the buttons' lower edge.
    {{{295.5, 169}, {295.5, 280}, {549, 280}}, 3},
    {{{289.5, 198}, {289.5, 287}, {617.5, 287}}, 3},
    {{{327.5, 243}}, 1},
    {{{491, 273}}, 1},
};
struct LeaderLine {
  LeaderPoint points[6];
  int count;
};
constexpr LeaderLine Leader(int control) {
  const Rect& label = kLabels[control];
  const Rect& spot = kHotSpots[control];
  const LeaderBends& bends = kLeaderBends[control];
  LeaderLine line{{{label.right + 2.0, (label.top + label.bottom) / 2.0}}, 1};
  for (int i = 0; i < bends.count; ++i) line.points[line.count++] = bends.points[i];
  line.points[line.count++] = {(spot.left + spot.right) / 2.0, (spot.top + spot.bottom) / 2.0};
  return line;
}

// The height of the rows of the function menu a label opens (Flyout.dll draws them).
inline constexpr int kMenuItemHeight = 26;
}  // namespace button_page

namespace performance_page {
inline constexpr Size kSize{822, 342};
inline constexpr int kSensitivityValues[8] = {250, 500, 1000, 1250, 1500, 2000, 2500, 3000};
inline constexpr Rect kSensitivityBoxes[8] = {{131, 124, 181, 139}, {206, 124, 253, 139}, {277, 124, 323, 139},
                                              {352, 124, 397, 139}, {427, 124, 475, 139}, {502, 124, 549, 139},
                                              {576, 124, 625, 139}, {651, 124, 699, 139}};
// 125Hz, 500Hz, 1000Hz.
inline constexpr Rect kRates[3] = {{436, 252, 493, 273}, {505, 252, 565, 273}, {572, 252, 637, 273}};
inline constexpr const char* kRateLabels[3] = {"125Hz", "500Hz", "1000Hz"};
inline constexpr Rect kPrecisionBox{135, 271, 150, 286};
inline constexpr Rect kSpeedSlider{144, 249, 351, 266};
inline constexpr int kSpeedClickLeft = 140, kSpeedClickRight = 360;
inline constexpr int kSpeedMinimum = 1, kSpeedMaximum = 20;
inline constexpr Rect kDpiTitle{132, 83, 352, 103};
inline constexpr Rect kSpeedTitle{132, 220, 292, 240};
inline constexpr Rect kPrecisionLabel{157, 270, 339, 290};
inline constexpr Rect kRateTitle{440, 220, 583, 236};
// Sensitivity, pointer speed and report rate.
inline constexpr Rect kGroups[3] = {{115, 78, 715, 160}, {115, 212, 400, 300}, {420, 212, 715, 300}};
// The rail under the sensitivity boxes, one pixel high.
inline constexpr Rect kSensitivityRail{140, 150, 690, 151};
}  // namespace performance_page

namespace lighting_page {
inline constexpr Size kSize{822, 342};
inline constexpr Rect kPresetChoice{95, 30, 118, 52};
inline constexpr Rect kCustomChoice{423, 30, 445, 52};
// The swatches fill rows of this many, left to right.
inline constexpr int kSwatchColumns = 8;
constexpr Rect Swatch(int k) {
  constexpr int tops[4] = {62, 95, 127, 158}, bottoms[4] = {92, 125, 157, 191};
  const int column = k % kSwatchColumns, row = k / kSwatchColumns;
  return Rect{108 + 32 * column, tops[row], 141 + 32 * column, bottoms[row]};
}
inline constexpr int kSwatchCount = 26;
// COLORREF values 0x00BBGGRR of the swatches.
inline constexpr unsigned kPresetColours[kSwatchCount] = {
    0x007E05FA, 0x000012FA, 0x000179F8, 0x0000EDF9, 0x0009F0C1, 0x0000F927, 0x002AA418, 0x0093E713, 0x00DFE90D,
    0x00FAC101, 0x00FA8E05, 0x00F96F00, 0x00F80024, 0x00E3185A, 0x00E21B7F, 0x00E218C1, 0x0054FAE6, 0x0030B900,
    0x007D63FA, 0x00233BC4, 0x001603DE, 0x00AD7A17, 0x0012B900, 0x00C05A4A, 0x00EE4E6F, 0x00B95401};
inline constexpr Rect kColourBox{448, 80, 469, 101};
// Red, green, blue.
inline constexpr Rect kSliders[3] = {{496, 73, 662, 88}, {496, 101, 662, 116}, {496, 129, 662, 144}};
inline constexpr Rect kColourEdits[3] = {{670, 73, 695, 88}, {670, 101, 695, 116}, {670, 129, 695, 144}};
inline constexpr int kSliderClickLeft = 500, kSliderClickRight = 657;
inline constexpr Rect kSpectrum{504, 162, 695, 178};
// The spectrum's colour at a column: pure hues from red (its left edge) through green and blue, as red,
// green and blue fractions. The page reads picked colours back from the picture painted with these.
struct Hue {
  double red, green, blue;
};
constexpr Hue SpectrumHue(int x) {
  const double h = static_cast<double>(x - kSpectrum.left) / kSpectrum.Width();
  auto channel = [](double v) { return v < 0 ? 0.0 : (v > 1 ? 1.0 : v); };
  auto distance = [](double v) { return v < 0 ? -v : v; };
  return Hue{channel(distance(h * 6 - 3) - 1), channel(2 - distance(h * 6 - 2)), channel(2 - distance(h * 6 - 4))};
}
// Modes 1, 2, 4, 3 in creation order; kModeValues gives each one's mode.
inline constexpr Rect kModes[4] = {{145, 255, 165, 275}, {442, 255, 461, 275}, {145, 280, 165, 305},
                                   {442, 280, 461, 305}};
inline constexpr int kModeValues[4] = {1, 2, 4, 3};
inline constexpr Rect kBrightnessEdit{325, 258, 342, 270};
inline constexpr Rect kBrightnessUp{344, 255, 359, 265};
inline constexpr Rect kBrightnessDown{344, 265, 359, 275};
inline constexpr Rect kSpeedEdit{640, 258, 655, 270};
inline constexpr Rect kSpeedUp{657, 255, 672, 265};
inline constexpr Rect kSpeedDown{657, 265, 672, 275};
// Texts painted on the page.
inline constexpr Rect kPresetTitle{125, 35, 305, 50};
inline constexpr Rect kCustomTitle{450, 35, 658, 50};
inline constexpr Rect kModeTitle{145, 231, 280, 257};
// Beside the mode buttons, in their creation order (modes 1, 2, 4, 3).
inline constexpr Rect kModeLabels[4] = {{175, 251, 250, 276}, {467, 251, 555, 276}, {175, 281, 291, 301},
                                        {467, 281, 585, 301}};
inline constexpr Rect kBrightnessLabel{240, 251, 318, 277};
inline constexpr Rect kSpeedLabel{511, 251, 630, 277};
// Preset colours, custom colour, and the modes with brightness and speed.
inline constexpr Rect kGroups[3] = {{88, 24, 395, 200}, {415, 24, 712, 200}, {130, 222, 712, 312}};
}  // namespace lighting_page

namespace macro_page {
inline constexpr Size kSize{822, 458};
inline constexpr Rect kRecord{563, 71, 688, 98};
inline constexpr Rect kNewMacro{97, 302, 123, 327};
inline constexpr Rect kDeleteMacro{124, 302, 150, 327};
inline constexpr Rect kInsertEvent{317, 302, 343, 327};
inline constexpr Rect kDeleteEvent{344, 302, 370, 327};
inline constexpr Rect kModifyEvent{371, 302, 397, 327};
inline constexpr Rect kNoDelayCheck{563, 111, 576, 124};
inline constexpr Rect kKeyChoice{560, 160, 580, 185};
inline constexpr Rect kDelayChoice{560, 191, 580, 207};
inline constexpr Rect kUpperPanel{532, 160, 775, 208};
inline constexpr Rect kLowerPanel{532, 209, 775, 300};
inline constexpr Rect kLoopEdit{645, 128, 686, 145};
inline constexpr Rect kValueEdit{585, 235, 667, 256};
inline constexpr Rect kOk{672, 233, 724, 259};
inline constexpr Rect kMacroList{98, 44, 307, 288};
inline constexpr Rect kEventList{318, 44, 527, 288};
// The height of the two lists' rows.
inline constexpr int kListRowHeight = 18;
inline constexpr Rect kMacroListTitle{95, 17, 309, 39};
inline constexpr Rect kEventListTitle{316, 17, 529, 39};
// Texts painted on the page beside their controls.
inline constexpr Rect kNoDelayLabel{584, 112, 774, 123};
inline constexpr Rect kKeyChoiceLabel{584, 170, 755, 186};
inline constexpr Rect kDelayChoiceLabel{584, 190, 755, 207};
inline constexpr Rect kLoopLabel{564, 131, 640, 143};
inline constexpr Rect kHint{564, 214, 773, 226};
// The two lists, and the recording and event editor.
inline constexpr Rect kGroups[2] = {{88, 12, 540, 336}, {550, 60, 785, 305}};
}  // namespace macro_page

}  // namespace tarn::layout
