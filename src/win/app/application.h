#pragma once
// The application object: prepares the process, refuses to start without the mouse or beside a running
// copy, loads the key-hook library and runs the main window until the user quits.

#include <windows.h>

#include <memory>
#include <string>

#include "core/app/start_options.h"
#include "core/i18n/language_table.h"
#include "core/settings/settings_store.h"
#include "win/app/single_instance.h"
#include "win/framework/font_set.h"
#include "win/framework/picture_prefetch.h"
#include "win/shell/app_context.h"
#include "win/shell/hook_library.h"

namespace tarn::win {

class CHalmMouseApp {
 public:
  explicit CHalmMouseApp(DevicePorts& device, StartOptions options = {}) : device_(device), options_(options) {}
  CHalmMouseApp(const CHalmMouseApp&) = delete;
  CHalmMouseApp& operator=(const CHalmMouseApp&) = delete;
  ~CHalmMouseApp();

  // The whole life of the program; the process ends when it returns.
  int Run();

  const std::u16string& AppDirectory() const { return appDirectory_; }

 private:
  bool InitInstance();

  DevicePorts& device_;
  StartOptions options_;
  std::u16string appDirectory_;
  LanguageTable language_;
  FontSet fonts_;
  SettingsState settings_;
  HookLibrary hooks_;
  std::unique_ptr<InstanceMark> instanceMark_;
  // The main window's first pictures, decoded while it is being made.
  PicturePrefetch prefetch_;
};

// The folder of a module path up to and including its last backslash, at most 259 characters; empty
// when the path has no backslash or the folder would not fit.
std::u16string FolderOfPath(std::u16string_view path);

}  // namespace tarn::win
