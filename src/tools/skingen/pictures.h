#pragma once
// Every picture of the program: the resource bitmaps by number, the icons, and the skin-folder files.

#include <functional>
#include <string>
#include <vector>

#include "tools/skingen/canvas.h"

namespace skingen {

struct BitmapPicture {
  int id;
  int width, height;
  std::function<void(Canvas&)> paint;
};
std::vector<BitmapPicture> ResourceBitmaps();

struct IconPicture {
  int id;
  std::function<void(Canvas&)> paint;  // drawn at each icon size
};
std::vector<IconPicture> ResourceIcons();

struct SkinFile {
  std::string folder, name;
  int width, height;
  bool bmp;  // else PNG with transparency
  std::function<void(Canvas&)> paint;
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
