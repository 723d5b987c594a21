#pragma once
// The skin's colours, one name for each role. The windows take them as COLORREF (win/framework/win_util.h) and
// skingen paints the pictures from the same values, so text drawn over a picture matches what the picture shows.
// No Windows header here.

namespace tarn::layout {

struct Rgb {
  unsigned char r, g, b;
};

namespace palette {

// The grey text of the skin: painted labels, captions at rest, list rows, the profile name.
inline constexpr Rgb kText{83, 97, 103};
// The main window's own painted labels, a touch less blue than kText.
inline constexpr Rgb kMainLabel{83, 97, 100};
// The lighter grey of the texts painted on the pages and the small dialogs.
inline constexpr Rgb kPageText{88, 99, 105};
// The number boxes' digits.
inline constexpr Rgb kBoxText{88, 95, 103};
// The progress window's message.
inline constexpr Rgb kProgressText{128, 128, 128};
// Captions under the cursor or pressed.
inline constexpr Rgb kLit{255, 255, 255};
// The blue of the skin: selected rows, typed values, a hovered colour box.
inline constexpr Rgb kAccent{21, 140, 185};
// The frame of a colour box at rest, and the light edges of skingen's frames.
inline constexpr Rgb kFrame{64, 74, 82};
inline constexpr Rgb kBlack{0, 0, 0};

// Fields: the profile name's ground, the macro page's edits' ground.
inline constexpr Rgb kNameField{6, 6, 6};
inline constexpr Rgb kEditField{15, 15, 15};
// The macro page's selected row, and the macro picker's rows, selected row and ground.
inline constexpr Rgb kListSelection{20, 20, 20};
inline constexpr Rgb kPickerText{46, 55, 65};
inline constexpr Rgb kPickerSelection{17, 17, 17};
inline constexpr Rgb kPickerField{1, 1, 1};

// A skinned button's captions until its owner sets them, and its disabled caption.
inline constexpr Rgb kCaptionDefault{189, 189, 200};
inline constexpr Rgb kCaptionDefaultPressed{38, 29, 5};
inline constexpr Rgb kCaptionDisabled{38, 42, 39};

// The tray menu: its ground, the selected item's ground and text (other text is black).
inline constexpr Rgb kMenuFill{219, 216, 209};
inline constexpr Rgb kMenuSelectedFill{177, 185, 207};
inline constexpr Rgb kMenuSelectedText{0, 60, 145};

}  // namespace palette

}  // namespace tarn::layout
