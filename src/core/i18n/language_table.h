#pragma once
// The program's visible texts, one per key, in the order the language file is read.

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tarn {

inline constexpr std::size_t kLanguageKeyCount = 160;

inline constexpr std::array<std::string_view, kLanguageKeyCount> kLanguageKeys = {
    // program and tray
    "str_program_title", "str_company", "str_config", "str_about", "str_exit",
    // page tabs
    "str_mouse_page", "str_performance_page", "str_led_page", "str_macro_page",
    // messages
    "str_msg1", "str_msg2", "str_msg3", "str_msg4", "str_msg5", "str_msg6", "str_msg7", "str_resetinfo",
    // common buttons
    "str_reset", "str_ok", "str_cancel", "str_apply", "str_help",
    // combination-key dialog
    "str_combo_tips", "str_combo_title",
    // macros
    "str_macro_manager", "str_macro_msg1", "str_macro_msg2", "str_macro_msg4", "str_macro_msg6",
    "str_macro_msg7", "str_macro_msg8", "str_macro_end", "str_macro_start", "str_new_macro",
    "str_del_macro", "str_macro_loop", "str_macro_delay", "str_macro_modify", "str_macro_list",
    "str_macro_editor", "str_macro_new", "str_macro_del", "str_macro_event",
    // button functions
    "str_click", "str_menu", "str_middle", "str_dbclick", "str_mac_def", "str_base_fun", "str_combokey",
    "str_advance", "str_media", "str_pre", "str_back", "str_scrollup", "str_scrolldw", "str_PL",
    "str_stop", "str_pre_media", "str_next_media", "str_vol_up", "str_vol_dw", "str_mute", "str_close",
    "str_lock", "str_run", "str_show", "str_zoomin", "str_zoomout", "str_cut", "str_copy", "str_past",
    "str_all", "str_find", "str_new", "str_print", "str_save", "str_undo",
    // performance
    "str_dpititle", "str_rate", "str_sheight",
    // progress
    "str_probar_title", "str_probar_msg1",
    // profiles
    "str_profile_title", "str_autopath", "str_autoswitch", "str_defaultname", "str_proname",
    // lighting
    "str_led_title", "str_led_off", "str_led_preSet", "str_led_diySet", "str_led_brealways",
    "str_led_norbre", "str_led_apmbre", "str_led_ledcycle",
    // software actions
    "str_advanced_open", "str_advanced_sound", "str_advanced_exe", "str_advanced_file",
    "str_advanced_dir", "str_advanced_web", "str_advanced_address", "str_onekeystart",
    // screenshots
    "str_screenshot", "str_screenshot_screen", "str_screenshot_win", "str_screenshot_area",
    // system functions
    "str_mousefun", "str_win8", "str_disable", "str_win8_start", "str_win8_classic", "str_win8_switch",
    "str_win8_find", "str_win8_winp", "str_win8_winm",
    // profile names
    "str_profile1", "str_profile2", "str_profile3", "str_profile4", "str_profile5",
    // levels
    "str_level1", "str_level2", "str_level3", "str_level4",
    // miscellaneous
    "str_tips", "str_soft_version", "str_more", "str_pointer_speed_title", "str_pointer_improve",
    "str_led_brightness_adjustment", "str_led_speed_adjustment", "str_dpi_up", "str_dpi_down",
    "str_dpi_cycle", "str_dpi_menutitle",
    // added later: the lighting page's notice of a number out of range (the program has an English text
    // for a language file without it)
    "str_led_range",
    // profile documents (tray menu)
    "str_export_profile", "str_import_profile", "str_export_failed", "str_import_failed",
    // a write that did not reach the mouse
    "str_write_absent", "str_write_no_driver", "str_write_refused", "str_write_busy",
    // tray menu: choosing the language
    "str_language", "str_language_failed",
    // a start while a copy runs for another user
    "str_other_user",
    // names that screen readers say for controls shown only as pictures
    "str_minimise", "str_control_left", "str_control_right", "str_control_wheel", "str_control_back",
    "str_control_forward", "str_control_wheel_up", "str_control_wheel_down", "str_red", "str_green", "str_blue",
};

// Index of a key in kLanguageKeys, or nothing for a name that is not a key.
std::optional<std::size_t> LanguageKeyIndex(std::string_view key);

// Every text starts empty; the loader fills the table once and it is only read afterwards.
class LanguageTable {
 public:
  LanguageTable() = default;

  // For tests and tools: a table from key/text pairs (names that are not keys are ignored).
  static LanguageTable FromMap(const std::map<std::string, std::u16string>& texts);

  // The text of a key; the empty text for a key the file lacked or a name that is not a key.
  const std::u16string& Text(std::string_view key) const;
  const std::u16string& Text(std::size_t index) const { return texts_.at(index); }
  // The text of a key added after the first language files, or the program's own English text when the
  // file has none.
  std::u16string_view TextOr(std::string_view key, std::u16string_view english) const {
    const std::u16string& text = Text(key);
    return text.empty() ? english : std::u16string_view(text);
  }

  // Used while loading. Returns false for a name that is not a key.
  bool Set(std::string_view key, std::u16string text);

  // What the file says of itself on its root element: the language's own name and tag, and the font
  // family its script needs with a fall-back where that family is missing (empty when the file names
  // none: the program's own font then).
  struct About {
    std::u16string name;
    std::u16string tag;
    std::u16string font;
    std::u16string fallbackFont;
  };
  const About& Language() const { return about_; }
  void SetLanguage(About about) { about_ = std::move(about); }

 private:
  std::array<std::u16string, kLanguageKeyCount> texts_{};
  About about_;
};

}  // namespace tarn
