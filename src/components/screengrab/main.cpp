// ScreenGrab.exe -t desktop|window|region [-p]
// Exit code 0: the picture was taken and delivered; 1: cancelled or failed; 2: the command line was wrong.

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

#include "components/screengrab/capture.h"
#include "components/screengrab/options.h"
#include "components/screengrab/output.h"
#include "components/screengrab/region_picker.h"

namespace {

std::vector<std::wstring> CommandLineArguments() {
  std::vector<std::wstring> arguments;
  int count = 0;
  wchar_t** list = CommandLineToArgvW(GetCommandLineW(), &count);
  if (list == nullptr) return arguments;
  for (int i = 1; i < count; ++i) arguments.emplace_back(list[i]);
  LocalFree(list);
  return arguments;
}

screengrab::Picture Take(screengrab::Target target) {
  const RECT screen = screengrab::VirtualScreen();
  switch (target) {
    case screengrab::Target::Desktop:
      return screengrab::CaptureScreen(screen);
    case screengrab::Target::Window: {
      RECT area;
      // Without a window in front there is nothing better to show than the whole screen.
      return screengrab::CaptureScreen(screengrab::ForegroundWindowArea(area) ? area : screen);
    }
    case screengrab::Target::Region: {
      const screengrab::Picture frozen = screengrab::CaptureScreen(screen);
      const auto area = screengrab::PickRegion(frozen, screen);
      if (!area) return {};
      return screengrab::Crop(frozen, *area);
    }
  }
  return {};
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
  // Physical pixels: a scaled desktop must not give a scaled-down picture.
  SetProcessDPIAware();

  const auto options = screengrab::ParseArguments(CommandLineArguments());
  if (!options) {
    const std::wstring usage(screengrab::kUsage);
    MessageBoxW(nullptr, usage.c_str(), L"ScreenGrab", MB_OK | MB_ICONINFORMATION);
    return 2;
  }

  const screengrab::Picture picture = Take(options->target);
  if (picture.empty()) return 1;
  bool delivered = screengrab::PutOnClipboard(picture);
  if (options->savePicture) {
    const bool saved = !screengrab::SaveNewPng(picture, screengrab::PicturesFolder()).empty();
    delivered = delivered && saved;
  }
  return delivered ? 0 : 1;
}
