// skingen: renders every picture of the program from the layout tables the windows use.
//   skingen RESOURCE_DIR PROGRAM_DIR
// writes RESOURCE_DIR/bitmap<id>.png and icon<id>.ico for the resource compiler, the installer's pictures
// (RESOURCE_DIR/setup-wizard.bmp), and the skin folder's files into PROGRAM_DIR/skins/<sub-folder>/<name>,
// where the program looks for them. The same input always gives the same bytes.

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/layout/skin_files.h"
#include "tools/skingen/pictures.h"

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

  for (const auto& picture : skingen::ResourceBitmaps()) {
    skingen::Canvas canvas(picture.size.width, picture.size.height, picture.transparent);
    picture.paint(canvas);
    // Compressed in the program's resources; the program decodes them with GDI+.
    fs::path path = resources / ("bitmap" + std::to_string(picture.id) + ".png");
    report(canvas.WritePng(path.string()), path);
  }
  for (const auto& icon : skingen::ResourceIcons()) {
    skingen::Canvas small(16, 16, true), medium(32, 32, true), large(48, 48, true);
    icon.paint(small);
    icon.paint(medium);
    icon.paint(large);
    fs::path path = resources / ("icon" + std::to_string(icon.id) + ".ico");
    report(skingen::WriteIcon(path.string(), {&small, &medium, &large}), path);
  }
  for (const auto& picture : skingen::InstallerPictures()) {
    skingen::Canvas canvas(picture.width, picture.height);
    picture.paint(canvas);
    fs::path path = resources / (picture.name + ".bmp");
    report(canvas.WriteBmp24(path.string()), path);
  }
  for (const auto& file : skingen::SkinFiles()) {
    fs::create_directories(skins / file.folder, error);
    skingen::Canvas canvas(file.width, file.height, !file.bmp);
    file.paint(canvas);
    fs::path path = skins / file.folder / file.name;
    report(file.bmp ? canvas.WriteBmp24(path.string()) : canvas.WritePng(path.string()), path);
  }
  return failures == 0 ? 0 : 1;
}
