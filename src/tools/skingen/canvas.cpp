#include "tools/skingen/canvas.h"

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
bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && ok;
}
void SetColour(cairo_t* cr, Colour c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }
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

Canvas::Canvas(int width, int height, bool transparent)
    : width_(width),
      height_(height),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height)),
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
}

Canvas::~Canvas() {
  cairo_destroy(cr_);
  cairo_surface_destroy(surface_);
}

void Canvas::Fill(const Rect& r, Colour c) {
  SetColour(cr_, c);
  cairo_rectangle(cr_, r.left, r.top, r.Width(), r.Height());
  cairo_fill(cr_);
}

void Canvas::FillRounded(const Rect& r, double radius, Colour c) {
  SetColour(cr_, c);
  RoundedPath(cr_, r.left, r.top, r.Width(), r.Height(), radius);
  cairo_fill(cr_);
}

void Canvas::StrokeRounded(const Rect& r, double radius, Colour c, double width) {
  SetColour(cr_, c);
  cairo_set_line_width(cr_, width);
  double inset = width / 2;
  RoundedPath(cr_, r.left + inset, r.top + inset, r.Width() - width, r.Height() - width, radius);
  cairo_stroke(cr_);
}

void Canvas::VerticalGradient(const Rect& r, Colour top, Colour bottom, double radius) {
  cairo_pattern_t* pattern = cairo_pattern_create_linear(0, r.top, 0, r.bottom);
  cairo_pattern_add_color_stop_rgba(pattern, 0, top.r, top.g, top.b, top.a);
  cairo_pattern_add_color_stop_rgba(pattern, 1, bottom.r, bottom.g, bottom.b, bottom.a);
  cairo_set_source(cr_, pattern);
  RoundedPath(cr_, r.left, r.top, r.Width(), r.Height(), radius);
  cairo_fill(cr_);
  cairo_pattern_destroy(pattern);
}

void Canvas::Line(double x0, double y0, double x1, double y1, Colour c, double width) {
  SetColour(cr_, c);
  cairo_set_line_width(cr_, width);
  cairo_move_to(cr_, x0, y0);
  cairo_line_to(cr_, x1, y1);
  cairo_stroke(cr_);
}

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
  double y = r.top + (r.Height() - extents.height) / 2 - extents.y_bearing;
  SetColour(cr_, c);
  cairo_move_to(cr_, std::round(x), std::round(y));
  cairo_show_text(cr_, text.c_str());
}

unsigned Canvas::Pixel(int x, int y) const {
  cairo_surface_flush(surface_);
  const unsigned char* data = cairo_image_surface_get_data(surface_);
  int stride = cairo_image_surface_get_stride(surface_);
  return *reinterpret_cast<const uint32_t*>(data + y * stride + 4 * x);
}

bool Canvas::WriteBmp24(const std::string& path) const {
  const int rowBytes = (width_ * 3 + 3) & ~3;
  const uint32_t imageBytes = static_cast<uint32_t>(rowBytes * height_);
  std::vector<uint8_t> out;
  out.reserve(54 + imageBytes);
  out.push_back('B');
  out.push_back('M');
  PutU32(out, 54 + imageBytes);
  PutU32(out, 0);
  PutU32(out, 54);
  PutU32(out, 40);  // BITMAPINFOHEADER
  PutU32(out, static_cast<uint32_t>(width_));
  PutU32(out, static_cast<uint32_t>(height_));  // bottom-up
  PutU16(out, 1);
  PutU16(out, 24);
  PutU32(out, 0);  // BI_RGB
  PutU32(out, imageBytes);
  PutU32(out, 2835);
  PutU32(out, 2835);
  PutU32(out, 0);
  PutU32(out, 0);
  for (int y = height_ - 1; y >= 0; --y) {
    for (int x = 0; x < width_; ++x) {
      uint32_t p = Pixel(x, y);  // opaque pictures: premultiplication changes nothing
      out.push_back(p & 0xFF);
      out.push_back((p >> 8) & 0xFF);
      out.push_back((p >> 16) & 0xFF);
    }
    for (int pad = width_ * 3; pad < rowBytes; ++pad) out.push_back(0);
  }
  return WriteFile(path, out);
}

bool Canvas::WritePng(const std::string& path) const {
  cairo_surface_flush(surface_);
  return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

bool WriteIcon(const std::string& path, const std::vector<const Canvas*>& images) {
  std::vector<std::vector<uint8_t>> bodies;
  for (const Canvas* image : images) {
    const int w = image->Width(), h = image->Height();
    std::vector<uint8_t> body;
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
        unsigned a = p >> 24;
        // Icons carry straight alpha; cairo keeps it premultiplied.
        auto unpremultiply = [a](unsigned v) { return a ? (v * 255 + a / 2) / a : 0; };
        body.push_back(static_cast<uint8_t>(unpremultiply(p & 0xFF)));
        body.push_back(static_cast<uint8_t>(unpremultiply((p >> 8) & 0xFF)));
        body.push_back(static_cast<uint8_t>(unpremultiply((p >> 16) & 0xFF)));
        body.push_back(static_cast<uint8_t>(a));
      }
    }
    const int maskRow = ((w + 31) / 32) * 4;
    for (int y = 0; y < h; ++y) {
      for (int i = 0; i < maskRow; ++i) {
        uint8_t bits = 0;
        for (int b = 0; b < 8; ++b) {
          int x = i * 8 + b;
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
  uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
  for (size_t i = 0; i < images.size(); ++i) {
    out.push_back(static_cast<uint8_t>(images[i]->Width() & 0xFF));
    out.push_back(static_cast<uint8_t>(images[i]->Height() & 0xFF));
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
