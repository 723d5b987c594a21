#pragma once
// Every picture of the program: the resource bitmaps by their ids, the icons, and the skin-folder files.

#include <functional>
#include <string>
#include <vector>

#include "core/layout/rect.h"
#include "tools/skingen/canvas.h"

namespace skingen {

struct BitmapPicture {
  int id;  // the program's resource id (win/res/resource.h)
  tarn::layout::Size size;
  std::function<void(Canvas&)> paint;
  bool transparent = false;  // else opaque, 24 bits a pixel
};
std::vector<BitmapPicture> ResourceBitmaps();

struct IconPicture {
  int id;  // the program's resource id
  std::function<void(Canvas&)> paint;  // drawn at each icon size
  // Also the large icon's sizes at 125, 175 and 200 % (40, 56, 64): the window's icon (Alt+Tab, the taskbar).
  bool largeAtEveryScale = false;
};
std::vector<IconPicture> ResourceIcons();

struct SkinFile {
  std::string folder, name;
  int width, height;
  bool bmp;  // else PNG with transparency
  std::function<void(Canvas&)> paint;
  // At every scale but 100 %, when set: the width, and the name of a PNG file in place of a BMP.
  int scaledWidth = 0;
  std::string scaledPngName;
};
std::vector<SkinFile> SkinFiles();

// The installer's pictures, written beside the resource bitmaps as <name>.bmp: the side picture of its
// welcome and finish pages (164 x 314, the size the setup wizard shows).
struct InstallerPicture {
  std::string name;
  int width, height;
  std::function<void(Canvas&)> paint;
};
std::vector<InstallerPicture> InstallerPictures();

}  // namespace skingen
