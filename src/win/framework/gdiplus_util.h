#pragma once
// GDI+ for the PNG pictures of the skin: one process-wide session, started on first use.

#include <windows.h>
#include <objidl.h>
// GDI+ headers expect min and max, which NOMINMAX takes away.
#include <algorithm>
namespace Gdiplus {
using std::max;
using std::min;
}  // namespace Gdiplus
#include <gdiplus.h>

#include <memory>
#include <string>

#include "win/framework/gdi.h"

namespace tarn::win {

// Starts GDI+ once for the process; true while it runs.
bool EnsureGdiplus();

// The picture of a PNG (or any GDI+ readable) file; null when it cannot be read.
std::unique_ptr<Gdiplus::Bitmap> LoadPicture(const std::wstring& path);

// The picture of a PNG resource of this module (or of the given one) made for a display scale, with its
// transparency, decoded into a picture of its own (it keeps no hold on the resource's bytes); null when
// missing or unreadable.
std::unique_ptr<Gdiplus::Bitmap> LoadResourcePicture(int id, HINSTANCE module = nullptr, int percent = 100);

// The picture drawn over an opaque background colour, as a GDI bitmap of its size.
Bitmap PictureToBitmap(Gdiplus::Bitmap& picture, COLORREF background);

}  // namespace tarn::win
