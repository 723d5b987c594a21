#pragma once

namespace tarn::win {

// The virtual build's control pipe, served by the program and opened by vmouse.exe.
inline constexpr wchar_t kVirtualMousePipe[] = L"\\\\.\\pipe\\TarnVirtualMouse";

}  // namespace tarn::win
