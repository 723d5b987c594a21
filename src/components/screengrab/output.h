#pragma once
// Where a picture goes: the clipboard as a device-independent bitmap, and a PNG file.

#include <string>

#include "components/screengrab/capture.h"

namespace screengrab {

// Replaces the clipboard's content with the picture as CF_DIB (24 bits, bottom-up, as most programs expect).
bool PutOnClipboard(const Picture& picture);

// The user's Pictures folder, created when missing; empty when the system does not name one.
std::wstring PicturesFolder();

// Saves the picture as a new PNG file with a time-stamped name in `folder`; the path, or empty on failure.
std::wstring SaveNewPng(const Picture& picture, const std::wstring& folder);

}  // namespace screengrab
