#pragma once
// What each kind of skinned control tells a screen reader. The owner gives the name (a language text, or
// for a picture the text it stands for) as a function, asked each time, so a caption that changes is
// heard as it is now.

#include <windows.h>

#include <functional>
#include <string>

#include "win/controls/png_slider.h"
#include "win/controls/skin_button.h"

namespace tarn::win {

using TextSource = std::function<std::wstring()>;

enum class ButtonRole {
  Push,      // does something when clicked
  CheckBox,  // on or off (its check mark)
  Radio,     // one of a group, the checked one chosen
  PageTab,   // chooses the page or Profile shown, the checked one selected
  Picture,   // shows something without meaning of its own: hidden from readers, no keyboard stop
};

// Its default action is the click its owner hears; its state says checked (or selected) and pressed.
void DescribeButton(HWND button, ButtonRole role, TextSource name, TextSource description = {});
void DescribeButton(CSkinButton& button, ButtonRole role, TextSource name, TextSource description = {});
// A slider: its name, and its value as the number it stands at.
void DescribeSlider(CPngHSliderBar& slider, TextSource name);
// A list box whose rows are its items, each named by its text.
void DescribeList(HWND list, TextSource name);
// An edit: its name and, as its value, what it holds.
void DescribeField(HWND edit, TextSource name);

// A popup: its title as its name (its window object's too), what it says or asks as its description, and
// what it holds so far as its value (the combination dialog's key). Its window title stays the fixed one it
// is found by.
void DescribeDialog(HWND dialog, TextSource name, TextSource description = {}, TextSource value = {});

// A name from a fixed text.
inline TextSource FixedText(std::wstring text) {
  return [text = std::move(text)] { return text; };
}

}  // namespace tarn::win
