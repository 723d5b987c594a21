/*
 * Wraps a cairo ARGB32 surface so skin pictures are drawn in 100 % units at any scale, and writes
 * the result as a 24-bit BMP, a PNG or a multi-image ICO. Shapes that must stay sharp map their
 * rectangle through layout::Scale and are drawn inside InPixels with cairo's scale undone.
 * Circles, diagonal lines and text go through cairo's own scaling. The writers read pixels back
 * through Pixel, which flushes cairo first.
 */
#include "tools/skingen/canvas.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace skingen {

namespace {

void PutU16(std::vector<uint8_t>& out, unsigned v) {
  out.push_back(v & 0xFF);
  out.push_back((v >> 8) & 0xFF);
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 0xFF);
}
// A write that fails only on close also counts as a failure, so fclose's result is checked along
// with fwrite's count.
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && ok;
}
void SetColour(cairo_t* cr, Colour c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }
// Traces the four corner arcs clockwise from the top right; a radius of zero or less gives a plain
// rectangle.
void RoundedPath(cairo_t* cr, double x, double y, double w, double h, double r) {
  if (r <= 0) {
    cairo_rectangle(cr, x, y, w, h);
    return;
  }
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
  cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
  cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
  cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
  cairo_close_path(cr);
}

}  // namespace

// pixelWidth_ and pixelHeight_ must stay declared before surface_, because the surface is created
// at their scaled size during initialisation.
Canvas::Canvas(int width, int height, bool transparent, tarn::layout::Scale scale)
    : width_(width),
      height_(height),
      scale_(scale),
      pixelWidth_(scale(width)),
      pixelHeight_(scale(height)),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixelWidth_, pixelHeight_)),
      cr_(cairo_create(surface_)) {
  // Grey-scale antialiasing and no hinting keep the output the same from run to run and machine to machine.
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  cairo_set_font_options(cr_, options);
  cairo_font_options_destroy(options);
  if (!transparent) {
    cairo_set_source_rgb(cr_, 0, 0, 0);
    cairo_paint(cr_);
  }
  // From here on, coordinates given to cr_ are in 100 % units; InPixels is the way back to raw
  // pixels.
  cairo_scale(cr_, Factor(), Factor());
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

// save and restore bracket the identity matrix, so the source colour, line width, cap and join set
// inside draw do not carry over to later calls.
template <class Draw>
void Canvas::InPixels(Draw draw) {
  cairo_save(cr_);
  cairo_identity_matrix(cr_);
  draw();
  cairo_restore(cr_);
}

// Rounds to the nearest pixel: a width of 1 gives 2 pixels at 150 % (1.5 + 0.5 floors to 2) and 1
// pixel at 125 % (1.75 floors to 1).
double Canvas::PixelWidthOf(double width) const { return std::max(1.0, std::floor(width * Factor() + 0.5)); }

void Canvas::Fill(const Rect& r, Colour c) {
  // p is already in pixels, so it is filled inside InPixels; with cairo's scale still set it would
  // be scaled twice.
  const Rect p = scale_(r);
  InPixels([&] {
    SetColour(cr_, c);
    cairo_rectangle(cr_, p.left, p.top, p.Width(), p.Height());
    cairo_fill(cr_);
  });
}

void Canvas::FillRounded(const Rect& r, double radius, Colour c) {
  const Rect p = scale_(r);
  InPixels([&] {
    SetColour(cr_, c);
    RoundedPath(cr_, p.left, p.top, p.Width(), p.Height(), radius * Factor());
    cairo_fill(cr_);
  });
}

void Canvas::StrokeRounded(const Rect& r, double radius, Colour c, double width) {
  const Rect p = scale_(r);
  // cairo centres a stroke on its path, so the path is inset by half the line: for a rectangle 10
  // pixels wide and a 2-pixel line, the path is 8 wide from x + 1 and the stroke covers exactly
  // the 10 pixels.
  const double lineWidth = PixelWidthOf(width), inset = lineWidth / 2;
  InPixels([&] {
    SetColour(cr_, c);
    cairo_set_line_width(cr_, lineWidth);
    RoundedPath(cr_, p.left + inset, p.top + inset, p.Width() - lineWidth, p.Height() - lineWidth, radius * Factor());
    cairo_stroke(cr_);
  });
}

void Canvas::VerticalGradient(const Rect& r, Colour top, Colour bottom, double radius) {
  const Rect p = scale_(r);
  InPixels([&] {
    cairo_pattern_t* pattern = cairo_pattern_create_linear(0, p.top, 0, p.bottom);
    cairo_pattern_add_color_stop_rgba(pattern, 0, top.r, top.g, top.b, top.a);
    cairo_pattern_add_color_stop_rgba(pattern, 1, bottom.r, bottom.g, bottom.b, bottom.a);
    cairo_set_source(cr_, pattern);
    RoundedPath(cr_, p.left, p.top, p.Width(), p.Height(), radius * Factor());
    cairo_fill(cr_);
    cairo_pattern_destroy(pattern);
  });
}

void Canvas::Line(double x0, double y0, double x1, double y1, Colour c, double width) {
  const double f = Factor();
  auto pixel = [f](double v) { return std::floor(v * f + 0.5); };
  // Only horizontal and vertical lines are snapped to pixels; any other line is stroked in 100 %
  // units below and antialiased.
  if (x0 == x1 || y0 == y1) {
    // Across the line: a band of whole pixels; along it: from end to end, as butt caps end it.
    const double band = PixelWidthOf(width);
    const bool horizontal = y0 == y1;
    // Example at 150 %: a horizontal line at y = 10 with width 1 starts at floor(9.5 * 1.5 + 0.5)
    // = 14, and its band is 2 pixels, rows 14 and 15.
    const double across = pixel((horizontal ? y0 : x0) - width / 2);
    const double from = pixel(horizontal ? std::min(x0, x1) : std::min(y0, y1));
    const double to = pixel(horizontal ? std::max(x0, x1) : std::max(y0, y1));
    InPixels([&] {
      SetColour(cr_, c);
      if (horizontal) {
        cairo_rectangle(cr_, from, across, to - from, band);
      } else {
        cairo_rectangle(cr_, across, from, band, to - from);
      }
      cairo_fill(cr_);
    });
    return;
  }
  SetColour(cr_, c);
  cairo_set_line_width(cr_, width);
  cairo_move_to(cr_, x0, y0);
  cairo_line_to(cr_, x1, y1);
  cairo_stroke(cr_);
}

void Canvas::Polylines(const std::vector<std::vector<Vertex>>& lines, Colour c, double width) {
  const double f = Factor(), band = PixelWidthOf(width);
  // The middle of the band of whole pixels Line fills across a line through v.
  auto snap = [&](double v) { return std::floor((v - width / 2) * f + 0.5) + band / 2; };
  InPixels([&] {
    cairo_new_path(cr_);
    for (const auto& line : lines) {
      cairo_new_sub_path(cr_);
      for (const Vertex& v : line) cairo_line_to(cr_, snap(v.x), snap(v.y));
    }
    SetColour(cr_, c);
    cairo_set_line_width(cr_, band);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
    // Square ends reach the points' pixels in full, as Line's do.
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_SQUARE);
    cairo_stroke(cr_);
  });
}

// Drawn in 100 % units through cairo's scale, so the circle is antialiased rather than snapped to
// pixels.
void Canvas::Circle(double cx, double cy, double radius, Colour c, bool fill, double width) {
  SetColour(cr_, c);
  cairo_new_sub_path(cr_);
  cairo_arc(cr_, cx, cy, radius, 0, 2 * M_PI);
  if (fill) {
    cairo_fill(cr_);
  } else {
    cairo_set_line_width(cr_, width);
    cairo_stroke(cr_);
  }
}

void Canvas::Text(const std::string& text, const Rect& r, double size, Colour c, Align align, bool bold) {
  cairo_select_font_face(cr_, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr_, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr_, text.c_str(), &extents);
  double x = r.left;
  if (align == Align::kCentre) x = r.left + (r.Width() - extents.x_advance) / 2;
  if (align == Align::kRight) x = r.right - extents.x_advance;
  // Centres the ink box vertically: y_bearing is the offset from the baseline up to the top of the
  // ink (negative), so subtracting it moves from the box's top down to the baseline.
  double y = r.top + (r.Height() - extents.height) / 2 - extents.y_bearing;
  // The baseline's start on a whole pixel, as at 100 %.
  cairo_user_to_device(cr_, &x, &y);
  x = std::round(x);
  y = std::round(y);
  cairo_device_to_user(cr_, &x, &y);
  SetColour(cr_, c);
  cairo_move_to(cr_, x, y);
  cairo_show_text(cr_, text.c_str());
}

void Canvas::ClearWhereSame(const Canvas& base) {
  // A base of another pixel size leaves this canvas unchanged.
  if (base.pixelWidth_ != pixelWidth_ || base.pixelHeight_ != pixelHeight_) return;
  // Both surfaces are flushed before their memory is read, and this one is marked dirty after the
  // writes so that cairo takes them into account.
  cairo_surface_flush(surface_);
  cairo_surface_flush(base.surface_);
  unsigned char* data = cairo_image_surface_get_data(surface_);
  const int stride = cairo_image_surface_get_stride(surface_);
  for (int y = 0; y < pixelHeight_; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < pixelWidth_; ++x)
      if (row[x] == base.Pixel(x, y)) row[x] = 0;
  }
  cairo_surface_mark_dirty(surface_);
}

unsigned Canvas::Pixel(int x, int y) const {
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  int stride = cairo_image_surface_get_stride(surface_);
  // Reads the ARGB32 word straight from the surface memory; x and y must lie within the pixel
  // size.
  return *reinterpret_cast<const uint32_t*>(data + y * stride + 4 * x);
}

bool Canvas::WriteBmp24(const std::string& path) const {
  const int width = pixelWidth_, height = pixelHeight_;
  // BMP rows are padded to a multiple of 4 bytes: a width of 5 takes 15 bytes and is stored as 16.
  const int rowBytes = (width * 3 + 3) & ~3;
  // 54 is the 14-byte file header plus the 40-byte BITMAPINFOHEADER.
  const uint32_t imageBytes = static_cast<uint32_t>(rowBytes * height);
  std::vector<uint8_t> out;
  out.reserve(54 + imageBytes);
  out.push_back('B');
  out.push_back('M');
  PutU32(out, 54 + imageBytes);
  PutU32(out, 0);
  PutU32(out, 54);
  PutU32(out, 40);  // BITMAPINFOHEADER
  PutU32(out, static_cast<uint32_t>(width));
  PutU32(out, static_cast<uint32_t>(height));  // bottom-up
  PutU16(out, 1);
  PutU16(out, 24);
  PutU32(out, 0);  // BI_RGB
  PutU32(out, imageBytes);
  PutU32(out, 2835);
  PutU32(out, 2835);
  PutU32(out, 0);
  PutU32(out, 0);
  // The positive height above makes the file bottom-up, so the last row goes first, each pixel
  // written as blue, green, red.
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      uint32_t p = Pixel(x, y);  // opaque pictures: premultiplication changes nothing
      out.push_back(p & 0xFF);
      out.push_back((p >> 8) & 0xFF);
      out.push_back((p >> 16) & 0xFF);
    }
    for (int pad = width * 3; pad < rowBytes; ++pad) out.push_back(0);
  }
  return WriteFile(path, out);
}

bool Canvas::WritePng(const std::string& path) const {
  cairo_surface_flush(surface_);
  return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

std::vector<uint8_t> Canvas::PngBytes() const {
  cairo_surface_flush(surface_);
  std::vector<uint8_t> bytes;
  // A lambda with no captures converts to the plain function pointer that cairo's stream writer
  // takes; the vector arrives through closure.
  auto append = [](void* closure, const unsigned char* data, unsigned int length) {
    auto* out = static_cast<std::vector<uint8_t>*>(closure);
    out->insert(out->end(), data, data + length);
    return CAIRO_STATUS_SUCCESS;
  };
  if (cairo_surface_write_to_png_stream(surface_, append, &bytes) != CAIRO_STATUS_SUCCESS) bytes.clear();
  return bytes;
}

bool WriteIcon(const std::string& path, const std::vector<const Canvas*>& images) {
  // All bodies are built first, because each directory entry needs the sizes of the earlier bodies
  // for its offset.
  std::vector<std::vector<uint8_t>> bodies;
  for (const Canvas* image : images) {
    const int w = image->PixelWidth(), h = image->PixelHeight();
    std::vector<uint8_t> body;
    if (w >= 256) {
      // A large frame is kept as PNG, as Windows reads it since Vista: a bitmap of it would be 256 KB.
      body = image->PngBytes();
      if (body.empty()) return false;
      bodies.push_back(std::move(body));
      continue;
    }
    // A BITMAPINFOHEADER for an uncompressed 32-bit image; the image size and the four fields
    // after it are left as 0.
    PutU32(body, 40);
    PutU32(body, static_cast<uint32_t>(w));
    PutU32(body, static_cast<uint32_t>(2 * h));  // colour and mask halves
    PutU16(body, 1);
    PutU16(body, 32);
    PutU32(body, 0);
    PutU32(body, 0);
    for (int i = 0; i < 4; ++i) PutU32(body, 0);
    for (int y = h - 1; y >= 0; --y) {
      for (int x = 0; x < w; ++x) {
        uint32_t p = image->Pixel(x, y);
        // Example: alpha 128 with a stored blue of 64 gives (64 * 255 + 64) / 128 = 128; fully
        // transparent pixels become 0.
        unsigned a = p >> 24;
        // Icons carry straight alpha; cairo keeps it premultiplied.
        auto unpremultiply = [a](unsigned v) { return a ? (v * 255 + a / 2) / a : 0; };
        body.push_back(static_cast<uint8_t>(unpremultiply(p & 0xFF)));
        body.push_back(static_cast<uint8_t>(unpremultiply((p >> 8) & 0xFF)));
        body.push_back(static_cast<uint8_t>(unpremultiply((p >> 16) & 0xFF)));
        body.push_back(static_cast<uint8_t>(a));
      }
    }
    // The AND mask has one bit per pixel, with rows padded to 4 bytes: a width of 48 needs 6 bytes
    // and is stored as 8.
    const int maskRow = ((w + 31) / 32) * 4;
    for (int y = 0; y < h; ++y) {
      for (int i = 0; i < maskRow; ++i) {
        uint8_t bits = 0;
        for (int b = 0; b < 8; ++b) {
          int x = i * 8 + b;
          // Bits go most significant first and are set where alpha is 0; y counts from the bottom,
          // like the colour rows.
          if (x < w && (image->Pixel(x, h - 1 - y) >> 24) == 0) bits |= 0x80 >> b;
        }
        body.push_back(bits);
      }
    }
    bodies.push_back(std::move(body));
  }
  std::vector<uint8_t> out;
  PutU16(out, 0);
  PutU16(out, 1);
  PutU16(out, static_cast<unsigned>(images.size()));
  // The bodies start after the 6-byte header and one 16-byte directory entry per image.
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    // 256 is written as 0.
    out.push_back(static_cast<uint8_t>(images[i]->PixelWidth() & 0xFF));
    out.push_back(static_cast<uint8_t>(images[i]->PixelHeight() & 0xFF));
    out.push_back(0);
    out.push_back(0);
    PutU16(out, 1);
    PutU16(out, 32);
    PutU32(out, static_cast<uint32_t>(bodies[i].size()));
    PutU32(out, offset);
    offset += static_cast<uint32_t>(bodies[i].size());
  }
  for (const auto& body : bodies) out.insert(out.end(), body.begin(), body.end());
  return WriteFile(path, out);
}

}  // namespace skingen
