/*
 * Shows the system message box with OK, or OK and Cancel. Any result other than IDCANCEL is
 * reported as Ok, including the zero of a failed call.
 */
#include "win/platform/win_notifications.h"

#include "win/platform/win_text.h"

namespace tarn {

MessageAnswer Win32Notifications::ShowMessage(std::u16string_view text, std::u16string_view caption,
                                              MessageButtons buttons) {
  const UINT type = buttons == MessageButtons::OkCancel ? MB_OKCANCEL : MB_OK;
  const int answer = MessageBoxW(owner_, ToWide(text).c_str(), ToWide(caption).c_str(), type);
  return answer == IDCANCEL ? MessageAnswer::Cancel : MessageAnswer::Ok;
}

}  // namespace tarn
