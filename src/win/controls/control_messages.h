#pragma once
// Window messages the skinned controls send to their owners.

#include <windows.h>

namespace tarn::win {

// wParam = the new value, lParam = the slider bar's control id.
inline constexpr UINT SliderChangeMessage = WM_USER + 1024;  // 0x800
// wParam = the edit's window handle, lParam = its control id.
inline constexpr UINT EditChangeMessage = WM_USER + 1026;  // 0x802
// wParam = the list's control id, lParam = the row under the cursor.
inline constexpr UINT ListSelChangeMessage = WM_USER + 101;  // 0x465
// wParam = the list's control id, lParam = the renamed row.
inline constexpr UINT ListRenameMessage = WM_USER + 112;  // 0x470

}  // namespace tarn::win
