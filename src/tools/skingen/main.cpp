// skingen: renders every picture of the program from the layout tables the windows use, once per display
// scale the program shows them at.
//   skingen RESOURCE_DIR PROGRAM_DIR
// writes RESOURCE_DIR/bitmap<id>.png (100 %) and RESOURCE_DIR/<percent>/bitmap<id>.png (the other scales) with
// RESOURCE_DIR/pictures.rc that names them for the resource compiler, icon<id>.ico, the installer's pictures
// (RESOURCE_DIR/setup-wizard.bmp), and the skin folder's files into PROGRAM_DIR/skins/<sub-folder>/<name>
// (and <sub-folder>/<percent>/<name>), where the program looks for them. The same input always gives the
// same bytes.

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/layout/scale.h"
#include "core/layout/skin_files.h"
#include "tools/skingen/pictures.h"
#include "win/res/picture_looks.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: skingen RESOURCE_DIR PROGRAM_DIR\n");
    return 2;
  }
  namespace fs = std::filesystem;
  const fs::path resources = argv[1], skins = fs::path(argv[2]) / tarn::layout::skin_files::kRoot;
  std::error_code error;
  fs::create_directories(resources, error);
  int failures = 0;
  auto report = [&failures](bool ok, const fs::path& path) {
    if (!ok) {
      std::fprintf(stderr, "skingen: cannot write %s\n", path.string().c_str());
      ++failures;
    }
  };

  // The resource type of a scale's pictures: PNG at 100 %, PNG<percent> at the others.
  std::string rc = "// Written by skingen: the skin pictures at every display scale.\n";
  for (int percent : tarn::layout::kPictureScales) {
    const std::string folder = percent == 100 ? "" : std::to_string(percent) + "/";
    const std::string type = percent == 100 ? "PNG" : "PNG" + std::to_string(percent);
    fs::create_directories(resources / folder, error);
    // Normal looks first: a hover or pressed look keeps only the pixels where it differs from its normal one.
    std::map<int, std::unique_ptr<skingen::Canvas>> painted;
    auto paint = [&](const skingen::BitmapPicture& picture) -> skingen::Canvas& {
      auto canvas = std::make_unique<skingen::Canvas>(picture.size.width, picture.size.height, picture.transparent,
                                                      tarn::layout::Scale{percent});
      picture.paint(*canvas);
      return *(painted[picture.id] = std::move(canvas));
    };
    const auto pictures = skingen::ResourceBitmaps();
    for (const auto& picture : pictures)
      if (!tarn::resources::LookBaseOf(picture.id)) paint(picture);
    for (const auto& picture : pictures) {
      const int base = tarn::resources::LookBaseOf(picture.id);
      skingen::Canvas& canvas = base ? paint(picture) : *painted[picture.id];
      if (base) canvas.ClearWhereSame(*painted[base]);
      // Compressed in the program's resources; the program decodes them with GDI+.
      const std::string name = folder + "bitmap" + std::to_string(picture.id) + ".png";
      report(canvas.WritePng((resources / name).string()), resources / name);
      rc += std::to_string(picture.id) + " " + type + " \"" + name + "\"\n";
    }
  }
  {
    const fs::path path = resources / "pictures.rc";
    std::FILE* file = std::fopen(path.string().c_str(), "wb");
    const bool written = file && std::fwrite(rc.data(), 1, rc.size(), file) == rc.size();
    report(file && std::fclose(file) == 0 && written, path);
  }
  for (const auto& icon : skingen::ResourceIcons()) {
    // Every size Windows asks for: the small icon at 100 to 200 %, the large one (at every scale for the
    // window's icon), the Explorer views.
    std::vector<std::unique_ptr<skingen::Canvas>> frames;
    std::vector<const skingen::Canvas*> images;
    std::vector<int> sizes{16, 20, 24, 28, 32, 48, 256};
    if (icon.largeAtEveryScale) sizes = {16, 20, 24, 28, 32, 40, 48, 56, 64, 256};
    for (int size : sizes) {
      frames.push_back(std::make_unique<skingen::Canvas>(size, size, true));
      icon.paint(*frames.back());
      images.push_back(frames.back().get());
    }
    fs::path path = resources / ("icon" + std::to_string(icon.id) + ".ico");
    report(skingen::WriteIcon(path.string(), images), path);
  }
  for (const auto& picture : skingen::InstallerPictures()) {
    skingen::Canvas canvas(picture.width, picture.height);
    picture.paint(canvas);
    fs::path path = resources / (picture.name + ".bmp");
    report(canvas.WriteBmp24(path.string()), path);
  }
  for (int percent : tarn::layout::kPictureScales) {
    for (const auto& file : skingen::SkinFiles()) {
      const fs::path folder = percent == 100 ? skins / file.folder : skins / file.folder / std::to_string(percent);
      fs::create_directories(folder, error);
      const bool scaled = percent != 100, png = !file.bmp || (scaled && !file.scaledPngName.empty());
      const int width = scaled && file.scaledWidth ? file.scaledWidth : file.width;
      skingen::Canvas canvas(width, file.height, !file.bmp, tarn::layout::Scale{percent});
      file.paint(canvas);
      const fs::path path = folder / (file.bmp && png ? file.scaledPngName : file.name);
      report(png ? canvas.WritePng(path.string()) : canvas.WriteBmp24(path.string()), path);
    }
  }
  return failures == 0 ? 0 : 1;
}
