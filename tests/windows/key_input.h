#pragma once
// Keys typed through the system's input queue, as a keyboard would: low-level hooks see them.

#include <windows.h>

#include <utility>
#include <vector>

// Each pair is a virtual key and whether it is released; returns how many events were inserted.
inline UINT InjectKeys(const std::vector<std::pair<WORD, bool>>& keys) {
  std::vector<INPUT> inputs;
  for (auto [key, release] : keys) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.dwFlags = release ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(input);
  }
  return SendInput(UINT(inputs.size()), inputs.data(), sizeof(INPUT));
}
