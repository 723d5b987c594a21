#include "components/screengrab/options.h"

#include <cwchar>

namespace screengrab {

std::optional<Options> ParseArguments(const std::vector<std::wstring>& arguments) {
  Options options;
  bool haveTarget = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::wstring& argument = arguments[i];
    if (argument == L"-p") {
      if (options.savePicture) return std::nullopt;
      options.savePicture = true;
    } else if (argument == L"-t") {
      if (haveTarget || i + 1 == arguments.size()) return std::nullopt;
      const std::wstring& value = arguments[++i];
      if (value == L"desktop") {
        options.target = Target::Desktop;
      } else if (value == L"window") {
        options.target = Target::Window;
      } else if (value == L"region") {
        options.target = Target::Region;
      } else {
        return std::nullopt;
      }
      haveTarget = true;
    } else {
      return std::nullopt;
    }
  }
  if (!haveTarget) return std::nullopt;
  return options;
}

std::wstring PictureFileName(const Timestamp& time, int attempt) {
  wchar_t name[80];
  std::swprintf(name, std::size(name), L"Screenshot %04d-%02d-%02d %02d.%02d.%02d", time.year, time.month, time.day,
                time.hour, time.minute, time.second);
  std::wstring result = name;
  if (attempt > 1) result += L" (" + std::to_wstring(attempt) + L")";
  return result + L".png";
}

}  // namespace screengrab
