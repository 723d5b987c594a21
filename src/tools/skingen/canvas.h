#pragma once
// A small drawing kit over cairo for the skin pictures, and the writers of the file formats they go into.

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/layout/palette.h"
#include "core/layout/rect.h"
#include "core/layout/scale.h"

namespace skingen {

using tarn::layout::Look;
using tarn::layout::Rect;

struct Colour {
  double r, g, b, a = 1.0;
};
constexpr Colour Rgb(int r, int g, int b, double a = 1.0) { return Colour{r / 255.0, g / 255.0, b / 255.0, a}; }
// A colour the windows use too, so the pictures and what is drawn over them agree.
constexpr Colour Shared(tarn::layout::Rgb c, double a = 1.0) { return Rgb(c.r, c.g, c.b, a); }
// A Windows COLORREF (0x00BBGGRR).
constexpr Colour FromColorRef(unsigned ref) { return Rgb(ref & 0xFF, (ref >> 8) & 0xFF, (ref >> 16) & 0xFF); }

// A point in the painting code's 100 % units.
struct Vertex {
  double x, y;
};

// The theme: near-black panels, the text grey and the accent blue of the program.
namespace theme {
inline constexpr Colour kPanelTop = Rgb(24, 27, 31), kPanelBottom = Rgb(10, 11, 13);
inline constexpr Colour kFrame = Rgb(44, 51, 57), kFrameLight = Shared(tarn::layout::palette::kFrame);
inline constexpr Colour kField = Rgb(14, 16, 18), kFieldHover = Rgb(28, 38, 46);
inline constexpr Colour kText = Shared(tarn::layout::palette::kText), kTextBright = Rgb(190, 200, 206),
                        kWhite = Shared(tarn::layout::palette::kLit);
inline constexpr Colour kAccent = Shared(tarn::layout::palette::kAccent), kAccentDark = Rgb(12, 84, 112), kAccentLight = Rgb(80, 190, 230);
}  // namespace theme

// Painting code works in the layout's 100 % units; a canvas made for another scale holds the scaled number of
// pixels and draws everything scaled. Rectangles and straight lines land on the pixels the windows' own
// scaling gives them (layout::Scale), so edges stay as sharp as at 100 % and line up with the controls.
class Canvas {
 public:
  Canvas(int width, int height, bool transparent = false, tarn::layout::Scale scale = {});
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  cairo_t* Cr() const { return cr_; }
  // In 100 % units, as the painting code draws.
  int Width() const { return width_; }
  int Height() const { return height_; }
  // In pixels.
  int PixelWidth() const { return pixelWidth_; }
  int PixelHeight() const { return pixelHeight_; }
  tarn::layout::Scale Scale() const { return scale_; }

  void Fill(const Rect& r, Colour c);
  void FillRounded(const Rect& r, double radius, Colour c);
  void StrokeRounded(const Rect& r, double radius, Colour c, double width = 1.0);
  void VerticalGradient(const Rect& r, Colour top, Colour bottom, double radius = 0);
  void Line(double x0, double y0, double x1, double y1, Colour c, double width = 1.0);
  void Circle(double cx, double cy, double radius, Colour c, bool fill, double width = 1.0);
  // Straight lines through each list of points, stroked as one shape: where lines cross or meet, a see-through
  // colour is no stronger. The points land where Line puts a horizontal or vertical line through them, so such
  // runs stay as sharp as Line's at every scale and the corners meet.
  void Polylines(const std::vector<std::vector<Vertex>>& lines, Colour c, double width = 1.0);
  enum class Align { kLeft, kCentre, kRight };
  void Text(const std::string& text, const Rect& r, double size, Colour c, Align align = Align::kCentre,
            bool bold = false);

  // Makes every pixel that equals the same pixel of `base` (a canvas of the same size) fully transparent.
  void ClearWhereSame(const Canvas& base);
  // Pixel (x, y), in pixels, as 0xAARRGGBB (premultiplied as cairo keeps it).
  unsigned Pixel(int x, int y) const;
  bool WriteBmp24(const std::string& path) const;
  bool WritePng(const std::string& path) const;
  // The picture as a PNG file's bytes; empty when cairo could not encode it.
  std::vector<uint8_t> PngBytes() const;

 private:
  // Runs draw with the scale undone, for drawing in whole pixels.
  template <class Draw>
  void InPixels(Draw draw);
  double Factor() const { return scale_.percent / 100.0; }
  // A line width in whole pixels, at least one.
  double PixelWidthOf(double width) const;

  int width_, height_;
  tarn::layout::Scale scale_;
  int pixelWidth_, pixelHeight_;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

// A .ico holding one 32-bit image per canvas (sizes up to 48 as bitmaps, 256 as PNG).
bool WriteIcon(const std::string& path, const std::vector<const Canvas*>& images);

}  // namespace skingen
