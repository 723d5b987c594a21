#include "core/app/start_options.h"

#include "core/device/device_presence.h"

namespace tarn {

StartOptions ParseStartOptions(std::u16string_view commandLine) {
  StartOptions options;
  std::size_t i = 0;
  while (i < commandLine.size()) {
    while (i < commandLine.size() && (commandLine[i] == u' ' || commandLine[i] == u'\t')) ++i;
    std::u16string word;
    bool quoted = false;
    for (; i < commandLine.size(); ++i) {
      const char16_t c = commandLine[i];
      if (c == u'"') {
        quoted = !quoted;
      } else if (!quoted && (c == u' ' || c == u'\t')) {
        break;
      } else {
        word += c;
      }
    }
    const std::u16string_view name = u"tray";
    if (word.size() == name.size() + 1 && (word[0] == u'/' || word[0] == u'-') &&
        ContainsIgnoringCase(word, name))
      options.tray = true;
  }
  return options;
}

}  // namespace tarn
