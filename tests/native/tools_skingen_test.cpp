// skingen renders every picture from the layout tables: sizes, formats, determinism, and that the controls'
// looks differ exactly where the windows cut their buttons.

#include <cairo.h>
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/layout/button_mouse.h"
#include "core/layout/dialogs.h"
#include "core/layout/main_window.h"
#include "core/layout/pages.h"
#include "core/layout/scale.h"
#include "core/layout/skin_files.h"
#include "core/util/png.h"
#include "win/res/event_icons.h"
#include "win/res/picture_looks.h"
#include "win/res/resource.h"

namespace fs = std::filesystem;
namespace L = tarn::layout;

namespace {

std::vector<uint8_t> ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  std::vector<uint8_t> bytes(in ? static_cast<size_t>(in.tellg()) : 0);
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return bytes;
}
uint32_t U32BigEndian(const std::vector<uint8_t>& b, size_t at) {
  return (static_cast<uint32_t>(b[at]) << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3];
}

// A resource picture as skingen writes it, read back with cairo: an opaque PNG, or with a base (a hover or
// pressed look) an RGBA PNG of the pixels where it differs, laid over its base as the program does.
struct Picture {
  int width = 0, height = 0, bits = 0;
  std::vector<uint8_t> bytes;  // the file
  std::vector<uint32_t> pixels;
  std::vector<bool> own;  // the pixel is the picture's own (not its base's)
  explicit Picture(const fs::path& path, const Picture* base = nullptr) : bytes(ReadAll(path)) {
    if (bytes.size() < 26 || bytes[1] != 'P') return;
    // 8 bits per channel; colour type 2 (RGB, no alpha): 24 bits a pixel; 6 (RGBA): 32.
    bits = bytes[25] == 2 ? 3 * bytes[24] : bytes[25] == 6 ? 4 * bytes[24] : 0;
    cairo_surface_t* surface = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS) {
      width = cairo_image_surface_get_width(surface);
      height = cairo_image_surface_get_height(surface);
      const int stride = cairo_image_surface_get_stride(surface);
      const unsigned char* data = cairo_image_surface_get_data(surface);
      for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
          const uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + 4 * x);
          const bool opaque = (p >> 24) == 0xFF;
          own.push_back(!base || opaque);
          pixels.push_back(base && !opaque && base->width == width ? base->Pixel(x, y) : p & 0xFFFFFF);
        }
    }
    cairo_surface_destroy(surface);
  }
  // 0xRRGGBB
  uint32_t Pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
  bool Own(int x, int y) const { return own[static_cast<size_t>(y) * width + x]; }
  // Mean difference per channel between two pictures inside a rectangle.
  double Difference(const Picture& other, const L::Rect& r) const {
    double sum = 0;
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        uint32_t a = Pixel(x, y), b = other.Pixel(x, y);
        for (int s = 0; s < 24; s += 8) sum += std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF));
      }
    return sum / (3.0 * r.Width() * r.Height());
  }
};

class Skingen : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    root = fs::temp_directory_path() / "tarn-skingen-test";
    fs::remove_all(root);
    ASSERT_EQ(Run(root / "a"), 0);
  }
  static int Run(const fs::path& out) {
    std::string command = std::string(TARN_SKINGEN) + " '" + (out / "res").string() + "' '" + out.string() + "'";
    return std::system(command.c_str());
  }
  // A resource bitmap at a scale, a look laid over its base.
  static const Picture& Bitmap(int id, int percent = 100) {
    static std::map<std::pair<int, int>, Picture> cache;
    auto found = cache.find({id, percent});
    if (found == cache.end()) {
      const int baseId = tarn::resources::LookBaseOf(id);
      const Picture* base = baseId ? &Bitmap(baseId, percent) : nullptr;
      found = cache.emplace(std::pair{id, percent}, Picture(Resources(percent) / ("bitmap" + std::to_string(id) + ".png"), base)).first;
    }
    return found->second;
  }
  static fs::path Resources(int percent) {
    return percent == 100 ? root / "a" / "res" : root / "a" / "res" / std::to_string(percent);
  }
  static fs::path root;
};
fs::path Skingen::root;

TEST_F(Skingen, EveryResourceBitmapHasItsScaledSizeAndFormatAtEveryScale) {
  struct Case { std::vector<int> ids; L::Size size; };
  const Case cases[] = {
      {{IDB_MAIN_PRESSED, IDB_MAIN_NORMAL, IDB_MAIN_HOVER}, L::main_window::kSize},
      {{IDB_BUTTON_PAGE_HOVER, IDB_BUTTON_PAGE_PRESSED, IDB_BUTTON_PAGE_NORMAL}, L::button_page::kSize},
      {{IDB_PERFORMANCE_HOVER, IDB_PERFORMANCE_PRESSED, IDB_PERFORMANCE_NORMAL}, L::performance_page::kSize},
      {{IDB_LIGHTING_HOVER, IDB_LIGHTING_PRESSED, IDB_LIGHTING_NORMAL}, L::lighting_page::kSize},
      {{IDB_INFO_ONE_HOVER, IDB_INFO_TWO_PRESSED, IDB_INFO_ONE_PRESSED, IDB_INFO_TWO_NORMAL, IDB_INFO_ONE_NORMAL,
        IDB_INFO_TWO_HOVER},
       L::info_box::kSize},
      {{IDB_MACRO_PAGE_HOVER, IDB_MACRO_PAGE_PRESSED, IDB_MACRO_PAGE_NORMAL}, L::macro_page::kSize},
      {{IDB_COMBO_HOVER, IDB_COMBO_PRESSED, IDB_COMBO_NORMAL}, L::combo_dialog::kSize},
      {{IDB_PICKER_HOVER, IDB_PICKER_PRESSED, IDB_PICKER_NORMAL}, L::macro_picker::kSize}};
  // Normal looks opaque (24 bits); hover and pressed looks keep their own pixels only (RGBA).
  for (int percent : L::kPictureScales) {
    const L::Scale scale{percent};
    for (const Case& c : cases) {
      for (int id : c.ids) {
        // The PNG header is enough here: width, height, bit depth and colour type (2 RGB, 6 RGBA).
        const auto bytes = ReadAll(Resources(percent) / ("bitmap" + std::to_string(id) + ".png"));
        ASSERT_GE(bytes.size(), 26u) << id << " at " << percent;
        EXPECT_EQ(static_cast<int>(U32BigEndian(bytes, 16)), scale(c.size.width)) << id << " at " << percent;
        EXPECT_EQ(static_cast<int>(U32BigEndian(bytes, 20)), scale(c.size.height)) << id << " at " << percent;
        EXPECT_EQ(bytes[24], 8) << id << " at " << percent;
        EXPECT_EQ(bytes[25], tarn::resources::LookBaseOf(id) ? 6 : 2) << id << " at " << percent;
      }
    }
  }
  // The resource compiler's list names every picture of every scale, each scale under its own type.
  std::ifstream listFile(root / "a" / "res" / "pictures.rc");
  const std::string list((std::istreambuf_iterator<char>(listFile)), std::istreambuf_iterator<char>());
  EXPECT_NE(list.find("\n130 PNG \"bitmap130.png\"\n"), std::string::npos);
  EXPECT_NE(list.find("\n130 PNG150 \"150/bitmap130.png\"\n"), std::string::npos);
  EXPECT_NE(list.find("\n171 PNG300 \"300/bitmap171.png\"\n"), std::string::npos);
  // The installer's welcome and finish pages take a 24-bit BMP, bottom-up.
  const auto wizard = ReadAll(root / "a" / "res" / "setup-wizard.bmp");
  ASSERT_GE(wizard.size(), 54u);
  EXPECT_EQ(wizard[0], 'B');
  EXPECT_EQ(wizard[18] | (wizard[19] << 8), 164);
  EXPECT_EQ(wizard[22] | (wizard[23] << 8), 314);
  EXPECT_EQ(wizard[28], 24);
  for (int id : {IDI_MAIN, IDI_TRAY_EXIT, IDI_TRAY_CONFIG}) {
    auto icon = ReadAll(root / "a" / "res" / ("icon" + std::to_string(id) + ".ico"));
    ASSERT_GE(icon.size(), 6u) << id;
    EXPECT_EQ(icon[2] | (icon[3] << 8), 1) << "an icon resource " << id;
    // The small icon at 100 to 200 %, the large one (the program's own at every scale), the Explorer views.
    const std::vector<int> sizes = id == IDI_MAIN ? std::vector<int>{16, 20, 24, 28, 32, 40, 48, 56, 64, 0}
                                                  : std::vector<int>{16, 20, 24, 28, 32, 48, 0};  // 256 as 0
    const int count = static_cast<int>(sizes.size());
    ASSERT_EQ(icon[4] | (icon[5] << 8), count) << id;
    for (int i = 0; i < count; ++i) EXPECT_EQ(icon[6 + 16 * i], sizes[std::size_t(i)]) << id;
    // The largest frame is a PNG, as Windows reads it since Vista; the others 32-bit bitmaps.
    const int last = 6 + 16 * (count - 1);
    const uint32_t offset = icon[last + 12] | (icon[last + 13] << 8) | (icon[last + 14] << 16);
    ASSERT_LT(offset + 4, icon.size()) << id;
    EXPECT_EQ(icon[offset + 1], 'P') << id;
    EXPECT_EQ(icon[6 + 12] | (icon[6 + 13] << 8), 6 + 16 * count) << id;
  }
}

TEST_F(Skingen, SkinFolderFilesExistWithTheirSizes) {
  namespace F = L::skin_files;
  auto png = [](const fs::path& path, int width, int height, bool transparent = true) {
    auto bytes = ReadAll(path);
    ASSERT_GE(bytes.size(), 26u) << path;
    EXPECT_EQ(bytes[1], 'P') << path;
    EXPECT_EQ(static_cast<int>(U32BigEndian(bytes, 16)), width) << path;
    EXPECT_EQ(static_cast<int>(U32BigEndian(bytes, 20)), height) << path;
    if (transparent) {
      EXPECT_EQ(bytes[25], 6) << "RGBA, so transparency survives " << path;
    }
  };
  fs::path skins = root / "a" / F::kRoot;
  png(skins / F::kIconFolder / F::kSliderThumb, F::kSliderThumbSize.width, F::kSliderThumbSize.height);
  png(skins / F::kProgressFolder / F::kProgressNormal, L::progress::kSize.width, L::progress::kSize.height, false);
  png(skins / F::kProgressFolder / F::kProgressOver, L::progress::kSize.width, L::progress::kSize.height, false);
  for (const auto& pair : F::kEventIcons)
    for (const char* name : pair)
      png(skins / F::kMacroEditorFolder / name, F::kEventIconSize.width, F::kEventIconSize.height);
  for (const char* name : F::kMenuPictures) {
    // The menu's pictures stay 24-bit BMP files.
    const auto bytes = ReadAll(skins / F::kMenuFolder / name);
    ASSERT_GE(bytes.size(), 54u) << name;
    EXPECT_EQ(bytes[0], 'B') << name;
    EXPECT_EQ(static_cast<int>(bytes[18] | (bytes[19] << 8)), F::kMenuPictureSize.width) << name;
    EXPECT_EQ(bytes[28] | (bytes[29] << 8), 24) << name;
  }
  // Every other scale: the same files in the folder's <percent> sub-folder at the scaled size; the menu's as
  // narrow PNG files.
  for (int percent : L::kPictureScales) {
    if (percent == 100) continue;
    const L::Scale s{percent};
    const std::string sub = std::to_string(percent);
    png(skins / F::kIconFolder / sub / F::kSliderThumb, s(F::kSliderThumbSize.width), s(F::kSliderThumbSize.height));
    png(skins / F::kProgressFolder / sub / F::kProgressOver, s(L::progress::kSize.width), s(L::progress::kSize.height),
        false);
    png(skins / F::kMacroEditorFolder / sub / F::kEventIcons[2][1], s(F::kEventIconSize.width),
        s(F::kEventIconSize.height));
    for (const char* name : F::kScaledMenuPictures)
      png(skins / F::kMenuFolder / sub / name, s(F::kScaledMenuPictureWidth), s(F::kMenuPictureSize.height), false);
  }
}

// The lists draw their event icons from the resources: the same pictures, transparency included, as the
// skin folder's files.
TEST_F(Skingen, EventIconResourcesAreTheSkinFolderIcons) {
  namespace F = L::skin_files;
  for (int kind = 0; kind < 3; ++kind) {
    for (int selected = 0; selected < 2; ++selected) {
      const int id = tarn::resources::kEventIconIds[kind][selected];
      const auto resource = ReadAll(root / "a" / "res" / ("bitmap" + std::to_string(id) + ".png"));
      ASSERT_GE(resource.size(), 26u) << id;
      EXPECT_EQ(resource[25], 6) << "RGBA " << id;
      EXPECT_EQ(resource, ReadAll(root / "a" / F::kRoot / F::kMacroEditorFolder / F::kEventIcons[kind][selected]))
          << id;
    }
  }
}

TEST_F(Skingen, OutputIsTheSameOnEveryRun) {
  ASSERT_EQ(Run(root / "b"), 0);
  size_t compared = 0;
  for (const auto& entry : fs::recursive_directory_iterator(root / "a")) {
    if (!entry.is_regular_file()) continue;
    fs::path twin = root / "b" / fs::relative(entry.path(), root / "a");
    EXPECT_EQ(ReadAll(entry.path()), ReadAll(twin)) << entry.path();
    ++compared;
  }
  // At each scale: bitmaps, event icons, skin files; once: the list, the icons, the installer's picture.
  EXPECT_EQ(compared, L::kPictureScales.size() * (27u + 6u + 15u) + 1u + 3u + 1u);
}

// The build recompresses skingen's PNG files (cmake/optimize-pictures) before the program and the skin folder
// get them: each keeps its header (size, bit depth, colour type) and every pixel, alpha included, and none
// grows. Checked on every picture at 100 %: opaque looks, looks with transparent pixels, the skin's files.
TEST_F(Skingen, RecompressionKeepsEveryPixelAndTheFormat) {
  // Straight 8-bit RGBA, as libpng reads any of skingen's files; empty when unreadable.
  auto rgba = [](const fs::path& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    std::vector<uint8_t> pixels;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return pixels;
    image.format = PNG_FORMAT_RGBA;
    pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) pixels.clear();
    return pixels;
  };
  auto programRgba = [](const std::vector<uint8_t>& png) {
    std::vector<uint8_t> pixels;
    const auto info = tarn::ReadPngInfo(png);
    if (!info) return pixels;
    const bool read = tarn::DecodePng(png, [&](uint32_t, const uint8_t* row) {
      for (uint32_t x = 0; x < info->width; ++x, row += info->channels)
        pixels.insert(pixels.end(), {row[0], row[1], row[2], info->channels == 4 ? row[3] : uint8_t(255)});
    });
    if (!read) pixels.clear();
    return pixels;
  };
  const fs::path from = root / "a", to = root / "recompressed";
  fs::remove_all(to);
  std::vector<fs::path> files;
  std::vector<fs::path> folders = {"res"};
  for (const auto& entry : fs::directory_iterator(from / L::skin_files::kRoot))
    folders.push_back(fs::relative(entry.path(), from));
  for (const fs::path& folder : folders) {
    fs::create_directories(to / folder);
    for (const auto& entry : fs::directory_iterator(from / folder)) {
      if (entry.path().extension() != ".png") continue;
      files.push_back(fs::relative(entry.path(), from));
      fs::copy_file(entry.path(), to / files.back());
    }
  }
  ASSERT_GE(files.size(), 27u + 6u + 9u);
  const std::string command = std::string(TARN_OPTIMIZE_PICTURES) + " '" + to.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  size_t before = 0, after = 0;
  for (const fs::path& file : files) {
    const auto original = ReadAll(from / file), recompressed = ReadAll(to / file);
    ASSERT_GE(recompressed.size(), 33u) << file;
    // The signature and the whole IHDR chunk: width, height, bit depth, colour type, interlacing.
    EXPECT_TRUE(std::equal(original.begin(), original.begin() + 33, recompressed.begin())) << file;
    const auto pixels = rgba(from / file);
    EXPECT_FALSE(pixels.empty()) << file;
    EXPECT_TRUE(pixels == rgba(to / file)) << file;
    // The program's own reader gives libpng's pixels, from skingen's filters and from optipng's.
    EXPECT_TRUE(pixels == programRgba(original)) << file;
    EXPECT_TRUE(pixels == programRgba(recompressed)) << file;
    EXPECT_LE(recompressed.size(), original.size()) << file;
    before += original.size();
    after += recompressed.size();
  }
  EXPECT_LT(after, before);
}

TEST_F(Skingen, SwatchesShowTheirPresetColoursAndTheSpectrumIsPureHue) {
  namespace G = L::lighting_page;
  const Picture& page = Bitmap(IDB_LIGHTING_NORMAL);
  for (int k = 0; k < G::kSwatchCount; ++k) {
    L::Rect r = G::Swatch(k);
    unsigned ref = G::kPresetColours[k];
    uint32_t rgb = ((ref & 0xFF) << 16) | (ref & 0xFF00) | ((ref >> 16) & 0xFF);
    EXPECT_EQ(page.Pixel((r.left + r.right) / 2, (r.top + r.bottom) / 2), rgb) << "swatch " << k;
  }
  // Every spectrum pixel is a saturated colour, and the hue turns from red through green and blue.
  const L::Rect& s = G::kSpectrum;
  for (int x = s.left; x < s.right; ++x) {
    uint32_t p = page.Pixel(x, (s.top + s.bottom) / 2);
    int r = p >> 16, g = (p >> 8) & 0xFF, b = p & 0xFF;
    EXPECT_EQ(std::max({r, g, b}), 255) << x;
    EXPECT_EQ(std::min({r, g, b}), 0) << x;
  }
  EXPECT_EQ(page.Pixel(s.left, s.top), 0xFF0000u);
  EXPECT_EQ(page.Pixel(s.left + s.Width() / 3, s.top) & 0x00FF00, 0x00FF00u);
  EXPECT_EQ(page.Pixel(s.left + 2 * s.Width() / 3, s.top) & 0x0000FF, 0x0000FFu);
}

TEST_F(Skingen, NormalHoverAndPressedLooksDifferAtEveryButton) {
  struct Looks { int normal, hover, pressed; };
  const Looks window{IDB_MAIN_NORMAL, IDB_MAIN_HOVER, IDB_MAIN_PRESSED},
      buttons{IDB_BUTTON_PAGE_NORMAL, IDB_BUTTON_PAGE_HOVER, IDB_BUTTON_PAGE_PRESSED},
      performance{IDB_PERFORMANCE_NORMAL, IDB_PERFORMANCE_HOVER, IDB_PERFORMANCE_PRESSED},
      lighting{IDB_LIGHTING_NORMAL, IDB_LIGHTING_HOVER, IDB_LIGHTING_PRESSED},
      macros{IDB_MACRO_PAGE_NORMAL, IDB_MACRO_PAGE_HOVER, IDB_MACRO_PAGE_PRESSED},
      infoOne{IDB_INFO_ONE_NORMAL, IDB_INFO_ONE_HOVER, IDB_INFO_ONE_PRESSED},
      infoTwo{IDB_INFO_TWO_NORMAL, IDB_INFO_TWO_HOVER, IDB_INFO_TWO_PRESSED},
      combo{IDB_COMBO_NORMAL, IDB_COMBO_HOVER, IDB_COMBO_PRESSED},
      picker{IDB_PICKER_NORMAL, IDB_PICKER_HOVER, IDB_PICKER_PRESSED};
  struct Case { const char* what; Looks looks; L::Rect rect; };
  const Case cases[] = {
      {"apply", window, L::main_window::kApply},
      {"close", window, L::main_window::kClose},
      {"auto-switch box", window, L::main_window::kAutoSwitchBox},
      {"page tab", window, L::main_window::kPageTabs[2]},
      {"profile tab", window, L::Rect{200, 445, 300, 460}},
      {"label", buttons, L::button_page::kLabels[3]},
      {"hot spot", buttons, L::button_page::kHotSpots[4]},
      {"sensitivity box", performance, L::performance_page::kSensitivityBoxes[0]},
      {"rate", performance, L::performance_page::kRates[2]},
      {"swatch", lighting, L::lighting_page::Swatch(25)},
      {"mode", lighting, L::lighting_page::kModes[3]},
      {"record", macros, L::macro_page::kRecord},
      {"new macro", macros, L::macro_page::kNewMacro},
      {"info ok", infoOne, L::info_box::kOkAlone},
      {"info cancel", infoTwo, L::info_box::kCancel},
      {"ctrl indicator", combo, L::combo_dialog::kIndicators[0]},
      {"picker ok", picker, L::macro_picker::kOk},
  };
  // At each scale the looks differ inside the scaled rectangle the window cuts its button from.
  for (int percent : {100, 150, 175}) {
    const L::Scale scale{percent};
    for (const Case& c : cases) {
      const Picture &normal = Bitmap(c.looks.normal, percent), &hover = Bitmap(c.looks.hover, percent),
                    &pressed = Bitmap(c.looks.pressed, percent);
      const L::Rect r = scale(c.rect);
      EXPECT_GT(normal.Difference(hover, r), 4.0) << c.what << " at " << percent;
      EXPECT_GT(normal.Difference(pressed, r), 4.0) << c.what << " at " << percent;
      EXPECT_GT(hover.Difference(pressed, r), 4.0) << c.what << " at " << percent;
    }
    // Away from the controls the three pictures agree, so a button cut from any of them matches its
    // background; the looks' files hold nothing of their own there.
    const L::Rect away = scale(L::Rect{300, 200, 500, 300});
    EXPECT_LT(Bitmap(IDB_MAIN_NORMAL, percent).Difference(Bitmap(IDB_MAIN_HOVER, percent), away), 0.01);
    EXPECT_FALSE(Bitmap(IDB_MAIN_HOVER, percent).Own(away.left, away.top)) << percent;
  }
}

TEST_F(Skingen, ButtonPageLightsEachControlInsideItsHotSpotOnly) {
  namespace B = L::button_page;
  namespace M = L::button_mouse;
  const Picture &normal = Bitmap(IDB_BUTTON_PAGE_NORMAL), &hover = Bitmap(IDB_BUTTON_PAGE_HOVER),
                &pressed = Bitmap(IDB_BUTTON_PAGE_PRESSED);
  // Outside the labels and hot spots the three looks agree, so no cut picture shows a seam or a stray light.
  auto onControl = [](int x, int y) {
    for (const L::Rect& r : B::kLabels)
      if (r.Contains(x, y)) return true;
    for (const L::Rect& r : B::kHotSpots)
      if (r.Contains(x, y)) return true;
    return false;
  };
  int differing = 0;
  for (int y = 0; y < B::kSize.height; ++y)
    for (int x = 0; x < B::kSize.width; ++x)
      if (!onControl(x, y) && (normal.Pixel(x, y) != hover.Pixel(x, y) || normal.Pixel(x, y) != pressed.Pixel(x, y)))
        ++differing;
  EXPECT_EQ(differing, 0);
  // Near each spot's middle, on its control, the lit look is the accent blue and the look at rest is not.
  auto blue = [](uint32_t p) { return int(p & 0xFF) > 100 && int(p & 0xFF) > int(p >> 16) + 50; };
  for (int i = 0; i < 7; ++i) {
    const L::Rect& r = B::kHotSpots[i];
    const int x = static_cast<int>((r.left + r.right) / 2.0 + 7 * M::kBackX);
    const int y = static_cast<int>((r.top + r.bottom) / 2.0 + 7 * M::kBackY);
    EXPECT_TRUE(blue(pressed.Pixel(x, y))) << "control " << i << std::hex << " 0x" << pressed.Pixel(x, y);
    EXPECT_TRUE(blue(hover.Pixel(x, y))) << "control " << i << std::hex << " 0x" << hover.Pixel(x, y);
    EXPECT_FALSE(blue(normal.Pixel(x, y))) << "control " << i << std::hex << " 0x" << normal.Pixel(x, y);
  }
}

TEST_F(Skingen, MacroPagePanelsShowTheBareGroup) {
  // The two panels show the hover picture while they cover the insert and modify editor: no control of the
  // editor may stand there, and the group's frame line runs on through them.
  const Picture &normal = Bitmap(IDB_MACRO_PAGE_NORMAL), &hover = Bitmap(IDB_MACRO_PAGE_HOVER);
  EXPECT_LT(normal.Difference(hover, L::Rect{532, 160, 556, 300}), 0.01) << "frame line";
  const L::Rect ok = L::macro_page::kOk;
  double difference = 0;  // the OK button's and value edit's places against the empty panel beside them
  for (int y = ok.top; y < ok.bottom; ++y)
    for (int x = ok.left; x < ok.right; ++x) {
      const std::uint32_t a = hover.Pixel(x, y), b = hover.Pixel(x - 100, y);
      for (int s = 0; s < 24; s += 8) difference += std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF));
    }
  EXPECT_LT(difference / (3.0 * ok.Width() * ok.Height()), 0.5);
}

// The drawing and the hot spots come from the same tables: each spot's middle, and a ring around it, lies on
// the part of the mouse that the spot's control is; the wheel's three controls on its front, middle and back.
TEST(ButtonPageMouse, EveryHotSpotLiesOnTheControlItNames) {
  namespace B = L::button_page;
  namespace M = L::button_mouse;
  for (int i = 0; i < 7; ++i) {
    const L::Rect& r = B::kHotSpots[i];
    const double cx = (r.left + r.right) / 2.0, cy = (r.top + r.bottom) / 2.0;
    for (int k = 0; k <= 8; ++k) {
      const double radius = k == 0 ? 0 : 4, angle = k * M_PI / 4;
      const auto p = M::ToFrame(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
      EXPECT_EQ(M::PartAt(p.x, p.y), M::kPartOfControl[i]) << "control " << i << " point " << k;
    }
  }
  auto middle = [](const L::Rect& r) { return M::ToFrame((r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0); };
  EXPECT_LT(middle(B::kHotSpots[5]).y, M::kWheel.top / 2.0) << "wheel up on the wheel's front";
  EXPECT_NEAR(middle(B::kHotSpots[2]).y, 0, M::kWheel.bottom / 4.0) << "wheel button in its middle";
  EXPECT_GT(middle(B::kHotSpots[6]).y, M::kWheel.bottom / 2.0) << "wheel down on its back";
  // The sensitivity button has no hot spot, so none lies on it.
  for (const L::Rect& r : B::kHotSpots) {
    for (int y = r.top; y < r.bottom; ++y)
      for (int x = r.left; x < r.right; ++x) {
        const auto p = M::ToFrame(x, y);
        EXPECT_FALSE(M::Inside(M::kSensitivityButton, p.x, p.y)) << x << "," << y;
      }
  }
}

TEST(ButtonPageMouse, TheFrameIsATurnAndTheMouseStaysOnThePageRightOfTheLabels) {
  namespace M = L::button_mouse;
  for (const auto& [x, y] : {std::pair{0.0, 0.0}, {100.0, 0.0}, {0.0, 100.0}, {-37.5, 210.25}}) {
    const auto page = M::ToPage(x, y);
    const auto back = M::ToFrame(page.x, page.y);
    EXPECT_NEAR(back.x, x, 1e-4);
    EXPECT_NEAR(back.y, y, 1e-4);
    EXPECT_NEAR(std::hypot(page.x - M::kOriginX, page.y - M::kOriginY), std::hypot(x, y), 1e-4);
  }
  for (int i = 0; i < M::kBody.count; ++i) {
    const auto p = M::ToPage(M::kBody.points[i].x, M::kBody.points[i].y);
    EXPECT_GT(p.x, L::button_page::kLabelGroup.right) << i;
    EXPECT_LT(p.x, L::button_page::kSize.width) << i;
    EXPECT_GT(p.y, 4) << i;
    EXPECT_LT(p.y, L::button_page::kSize.height) << i;
  }
}

// The leader lines, from their table: what a user follows from a label to its control.
struct LeaderRun {
  L::button_page::LeaderPoint from, to;
  double Length() const { return std::hypot(to.x - from.x, to.y - from.y); }
  // Points along the run, about half a pixel apart, both ends included.
  std::vector<L::button_page::LeaderPoint> Samples() const {
    const int steps = std::max(1, static_cast<int>(2 * Length()));
    std::vector<L::button_page::LeaderPoint> points;
    for (int k = 0; k <= steps; ++k)
      points.push_back({from.x + (to.x - from.x) * k / steps, from.y + (to.y - from.y) * k / steps});
    return points;
  }
};
std::vector<LeaderRun> LeaderRuns(int control) {
  const auto line = L::button_page::Leader(control);
  std::vector<LeaderRun> runs;
  for (int k = 1; k < line.count; ++k) runs.push_back({line.points[k - 1], line.points[k]});
  return runs;
}
bool OverBody(double x, double y) {
  const auto p = L::button_mouse::ToFrame(x, y);
  return L::button_mouse::Inside(L::button_mouse::kBody, p.x, p.y);
}
// Clear of the drawn body by a few pixels: the body is drawn as a smooth curve that swells up to two pixels
// beyond its outline's polygon.
bool ClearOfBody(L::button_page::LeaderPoint p) {
  for (int k = 0; k <= 8; ++k) {
    const double radius = k == 0 ? 0 : 4, angle = k * M_PI / 4;
    if (OverBody(p.x + radius * std::cos(angle), p.y + radius * std::sin(angle))) return false;
  }
  return true;
}
double Distance(L::button_page::LeaderPoint p, const LeaderRun& r) {
  const double dx = r.to.x - r.from.x, dy = r.to.y - r.from.y;
  const double t = std::clamp(((p.x - r.from.x) * dx + (p.y - r.from.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
  return std::hypot(p.x - r.from.x - t * dx, p.y - r.from.y - t * dy);
}
// Where two runs cross, if they do.
std::optional<L::button_page::LeaderPoint> Crossing(const LeaderRun& a, const LeaderRun& b) {
  auto side = [](L::button_page::LeaderPoint p, L::button_page::LeaderPoint q, L::button_page::LeaderPoint r) {
    return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
  };
  const double s1 = side(a.from, a.to, b.from), s2 = side(a.from, a.to, b.to);
  const double s3 = side(b.from, b.to, a.from), s4 = side(b.from, b.to, a.to);
  if ((s1 > 0) == (s2 > 0) || (s3 > 0) == (s4 > 0) || s1 == 0 || s2 == 0) return std::nullopt;
  const double t = s3 / (s3 - s4);
  return L::button_page::LeaderPoint{a.from.x + t * (a.to.x - a.from.x), a.from.y + t * (a.to.y - a.from.y)};
}

TEST(ButtonPageLeaders, RunLevelUprightOrDiagonalAndPassUnderNoLabel) {
  namespace B = L::button_page;
  for (int i = 0; i < 7; ++i) {
    const auto runs = LeaderRuns(i);
    EXPECT_EQ(runs.front().from.y, runs.front().to.y) << "control " << i << " leaves its label level";
    EXPECT_GT(runs.front().to.x, runs.front().from.x) << "control " << i << " leaves its label to the right";
    for (size_t k = 0; k < runs.size(); ++k) {
      const double dx = std::abs(runs[k].to.x - runs[k].from.x), dy = std::abs(runs[k].to.y - runs[k].from.y);
      EXPECT_GT(runs[k].Length(), 0) << "control " << i << " run " << k;
      EXPECT_TRUE(dx == 0 || dy == 0 || dx == dy) << "control " << i << " run " << k << ": " << dx << " by " << dy;
      for (const auto& p : runs[k].Samples()) {
        EXPECT_TRUE(p.x >= 0 && p.x < B::kSize.width && p.y >= 0 && p.y < B::kSize.height) << "control " << i;
        for (const L::Rect& label : B::kLabels)
          EXPECT_FALSE(p.x > label.left - 1 && p.x < label.right + 1 && p.y > label.top - 1 && p.y < label.bottom + 1)
              << "control " << i << " at " << p.x << "," << p.y << " under a label";
      }
    }
  }
}

// The line reaches the mouse only with its last run, which comes in once from the body's edge over the control
// itself or the bare shell; the wheel lies between the main buttons, so its lines cross them.
TEST(ButtonPageLeaders, OnlyTheLastRunLiesOverTheMouseAndItPassesNoOtherControl) {
  namespace B = L::button_page;
  namespace M = L::button_mouse;
  for (int i = 0; i < 7; ++i) {
    const auto runs = LeaderRuns(i);
    for (size_t k = 0; k + 1 < runs.size(); ++k)
      for (const auto& p : runs[k].Samples())
        EXPECT_TRUE(ClearOfBody(p)) << "control " << i << " run " << k << " at " << p.x << "," << p.y;
    EXPECT_TRUE(ClearOfBody(runs.back().from)) << "control " << i;
    const M::Part own = M::kPartOfControl[i];
    int entries = 0;
    bool over = false;
    for (const auto& p : runs.back().Samples()) {
      if (OverBody(p.x, p.y) != over) ++entries;
      over = OverBody(p.x, p.y);
      const auto f = M::ToFrame(p.x, p.y);
      const M::Part part = M::PartAt(f.x, f.y);
      const bool aroundWheel =
          own == M::Part::kWheel && (part == M::Part::kLeftButton || part == M::Part::kRightButton);
      EXPECT_TRUE(part == own || part == M::Part::kNone || aroundWheel)
          << "control " << i << " passes over part " << static_cast<int>(part) << " at " << p.x << "," << p.y;
    }
    EXPECT_EQ(entries, 1) << "control " << i << " enters the body once and stays";
    for (int j = 0; j < 7; ++j) {
      const L::Rect& spot = B::kHotSpots[j];
      for (const LeaderRun& run : runs)
        for (const auto& p : run.Samples())
          EXPECT_FALSE(j != i && p.x > spot.left - 2 && p.x < spot.right + 2 && p.y > spot.top - 2 &&
                       p.y < spot.bottom + 2)
              << "control " << i << " through the hot spot of " << j << " at " << p.x << "," << p.y;
    }
  }
}

// Two lines never run close enough to be taken for one. Where the labels' order makes two cross, they cross
// square, beside the mouse and away from the hot spots, so each can be followed through.
TEST(ButtonPageLeaders, LinesKeepApartAndCrossOnlySquareBesideTheMouse) {
  namespace B = L::button_page;
  for (int i = 0; i < 7; ++i)
    for (int j = i + 1; j < 7; ++j)
      for (const LeaderRun& a : LeaderRuns(i))
        for (const LeaderRun& b : LeaderRuns(j)) {
          const std::string which = "controls " + std::to_string(i) + " and " + std::to_string(j);
          if (const auto at = Crossing(a, b)) {
            const double dot = (a.to.x - a.from.x) * (b.to.x - b.from.x) + (a.to.y - a.from.y) * (b.to.y - b.from.y);
            EXPECT_NEAR(dot, 0, 1e-9) << which;
            EXPECT_TRUE(ClearOfBody(*at)) << which << " at " << at->x << "," << at->y;
            for (const L::Rect& spot : B::kHotSpots)
              EXPECT_FALSE(spot.Contains(static_cast<int>(at->x), static_cast<int>(at->y))) << which;
            continue;
          }
          const double apart =
              std::min({Distance(a.from, b), Distance(a.to, b), Distance(b.from, a), Distance(b.to, a)});
          EXPECT_GE(apart, 5) << which;
        }
}

// At every scale each straight run is drawn on the whole pixels a window's own line there would take, with no
// half-lit pixel beside it. Checked at the middle of the long runs, where no other line or edge is near.
TEST_F(Skingen, ButtonPageLeadersAreSharpAtEveryScale) {
  namespace B = L::button_page;
  int checked = 0;
  for (int percent : L::kPictureScales) {
    const Picture& page = Bitmap(IDB_BUTTON_PAGE_NORMAL, percent);
    const double f = percent / 100.0;
    const int band = std::max(1, static_cast<int>(std::floor(f + 0.5)));
    for (int i = 0; i < 7; ++i)
      for (const LeaderRun& run : LeaderRuns(i)) {
        const bool horizontal = run.from.y == run.to.y;
        if ((!horizontal && run.from.x != run.to.x) || run.Length() < 40) continue;
        const L::button_page::LeaderPoint middle{(run.from.x + run.to.x) / 2, (run.from.y + run.to.y) / 2};
        bool alone = middle.x > B::kLabelGroup.right + 6;
        for (int j = 0; j < 7; ++j)
          for (const LeaderRun& other : LeaderRuns(j))
            if (j != i && Distance(middle, other) < 6) alone = false;
        for (int d : {-6, 6})
          if (OverBody(middle.x + (horizontal ? 0 : d), middle.y + (horizontal ? d : 0)) !=
              OverBody(middle.x, middle.y))
            alone = false;
        if (!alone) continue;
        const int along = static_cast<int>(std::floor((horizontal ? middle.x : middle.y) * f));
        const int across = static_cast<int>(std::floor(((horizontal ? middle.y : middle.x) - 0.5) * f + 0.5));
        auto light = [&](int at) {
          const uint32_t p = horizontal ? page.Pixel(along, at) : page.Pixel(at, along);
          return static_cast<int>((p >> 16) + ((p >> 8) & 0xFF) + (p & 0xFF));
        };
        const std::string where = "control " + std::to_string(i) + " at " + std::to_string(percent) + " %";
        for (int k = 0; k < band; ++k) {
          EXPECT_GT(light(across + k), light(across - 3) + 40) << where;
          EXPECT_GT(light(across + k), light(across + band + 2) + 40) << where;
        }
        EXPECT_LE(std::abs(light(across - 1) - light(across - 3)), 8) << where;
        EXPECT_LE(std::abs(light(across + band) - light(across + band + 2)), 8) << where;
        ++checked;
      }
  }
  EXPECT_GE(checked, 7 * static_cast<int>(L::kPictureScales.size()));
}

TEST(SkingenUsage, WrongArgumentsAreRefused) {
  EXPECT_NE(std::system((std::string(TARN_SKINGEN) + " only-one 2>/dev/null").c_str()), 0);
}

}  // namespace
