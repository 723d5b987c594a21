// The windows at the display's scale. The suite runs these at 96 DPI and again in processes that see 120, 144,
// 168 and 192 DPI (TARN_TEST_DPI names the DPI the run was started with): every control sits at its layout
// rectangle scaled by the one function, shows the pictures made for that scale, and the icons have a frame of
// the size Windows asks for.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "core/i18n/language_table.h"
#include "core/layout/dialogs.h"
#include "core/layout/main_window.h"
#include "core/layout/pages.h"
#include "core/layout/scale.h"
#include "win/controls/gdi_bitmap_btn.h"
#include "win/controls/irr_button.h"
#include "win/framework/font_set.h"
#include "win/framework/picture_prefetch.h"
#include "win/res/picture_looks.h"
#include "win/res/resource.h"
#include "win/shell/message_box.h"
#include "win/shell/skin_pictures.h"
#include "windows/ui_test_support.h"

namespace {

namespace L = tarn::layout;
using namespace tarn::win;

int ExpectedDpi() {
  const char* dpi = std::getenv("TARN_TEST_DPI");
  return dpi ? std::atoi(dpi) : L::kBaseDpi;
}

RECT InParent(HWND child) {
  RECT r{};
  GetWindowRect(child, &r);
  MapWindowPoints(nullptr, GetParent(child) ? GetParent(child) : GetWindow(child, GW_OWNER),
                  reinterpret_cast<POINT*>(&r), 2);
  return r;
}

void ExpectRect(const RECT& actual, const L::Rect& expected, const std::string& what) {
  EXPECT_EQ(actual.left, expected.left) << what;
  EXPECT_EQ(actual.top, expected.top) << what;
  EXPECT_EQ(actual.right, expected.right) << what;
  EXPECT_EQ(actual.bottom, expected.bottom) << what;
}

TEST(DisplayScaleAtSystemDpi, WindowsSeeTheDisplayDpiAndTakeItsPictureScale) {
  HostWindow host;
  ASSERT_TRUE(host.Open());
  const int dpi = ExpectedDpi();
  EXPECT_EQ(WindowDpi(host), dpi);
  struct Case { int dpi, percent; };
  const Case cases[] = {{96, 100}, {120, 125}, {144, 150}, {168, 175}, {192, 200}};
  for (const Case& c : cases) {
    if (c.dpi == dpi) {
      EXPECT_EQ(ScaleOf(host).percent, c.percent);
    }
  }
  host.DestroyWindow();
}

// Pixels of `button` drawn in `state` that differ from the area of `picture` under it.
int DifferingFromPicture(HWND host, HWND button, UINT state, HBITMAP picture, const L::Rect& at) {
  Canvas drawn(at.Width(), at.Height());
  RenderItem(host, button, state, drawn);
  MemoryDc source;
  SelectScope select(source.Get(), picture);
  int differing = 0;
  for (int y = 0; y < at.Height(); ++y)
    for (int x = 0; x < at.Width(); ++x) differing += drawn.Pixel(x, y) != GetPixel(source.Get(), at.left + x, at.top + y);
  return differing;
}

TEST(DisplayScaleAtSystemDpi, ButtonsSitAtTheScaledRectangleAndShowThePicturesOfTheScale) {
  const L::Scale scale = L::ScaleForDpi(ExpectedDpi());
  HostWindow host;
  ASSERT_TRUE(host.Open(scale(L::main_window::kSize.width), scale(L::main_window::kSize.height)));
  struct Case { const char* what; int normal, hover, pressed; L::Size size; L::Rect rect; };
  const Case cases[] = {
      {"apply", IDB_MAIN_NORMAL, IDB_MAIN_HOVER, IDB_MAIN_PRESSED, L::main_window::kSize, L::main_window::kApply},
      {"page tab", IDB_MAIN_NORMAL, IDB_MAIN_HOVER, IDB_MAIN_PRESSED, L::main_window::kSize,
       L::main_window::kPageTabs[2]},
      {"rate", IDB_PERFORMANCE_NORMAL, IDB_PERFORMANCE_HOVER, IDB_PERFORMANCE_PRESSED, L::performance_page::kSize,
       L::performance_page::kRates[1]},
      {"swatch", IDB_LIGHTING_NORMAL, IDB_LIGHTING_HOVER, IDB_LIGHTING_PRESSED, L::lighting_page::kSize,
       L::lighting_page::Swatch(12)},
  };
  for (const Case& c : cases) {
    const SkinPictures pictures = SkinPictures::Load(c.normal, c.hover, c.pressed, scale);
    // Pictures made for the scale: the window's size at that scale, no stretching anywhere.
    const SIZE size = BitmapSize(pictures.Normal());
    EXPECT_EQ(size.cx, scale(c.size.width)) << c.what;
    EXPECT_EQ(size.cy, scale(c.size.height)) << c.what;
    CGDIBitmapBtn button;
    ASSERT_TRUE(pictures.MakeButton(button, c.rect, host)) << c.what;
    const L::Rect at = scale(c.rect);
    ExpectRect(InParent(button), at, c.what);
    // Each look is the picture's area under the button, pixel for pixel.
    for (const auto& [state, picture] : {std::pair{UINT(0), pictures.normal}, std::pair{UINT(ODS_SELECTED), pictures.pressed}}) {
      EXPECT_EQ(DifferingFromPicture(host, button, state, picture->Get(), at), 0) << c.what << " in state " << state;
    }
    button.DestroyWindow();
  }
  host.DestroyWindow();
}

// A window about to show holds no hover picture, nor the pressed one when nothing of it shows checked then:
// its buttons show their normal look in place of a look left until the window, once painted, has them cut
// those looks; then each look is the picture's, the button showing one in its place repaints, and the
// pictures not held before are let go again.
TEST(DisplayScaleAtSystemDpi, LooksLeftForTheFirstPaintAreCutFromTheirPictures) {
  const L::Scale scale = L::ScaleForDpi(ExpectedDpi());
  HostWindow host;
  ASSERT_TRUE(host.Open(scale(L::main_window::kSize.width), scale(L::main_window::kSize.height)));
  const SkinPictures all = SkinPictures::Load(IDB_MAIN_NORMAL, IDB_MAIN_HOVER, IDB_MAIN_PRESSED, scale);
  // A page tab: near the window's corner, so on the screen (a repaint is asked only of what can be seen).
  const L::Rect& place = L::main_window::kPageTabs[1];
  const L::Rect at = scale(place);
  for (const bool pressedShows : {true, false}) {
    SCOPED_TRACE(pressedShows ? "pressed picture held" : "pressed picture left");
    SkinPictures pictures{IDB_MAIN_NORMAL, IDB_MAIN_HOVER, IDB_MAIN_PRESSED, nullptr, nullptr, nullptr, scale};
    pictures.HoldForFirstPaint(pressedShows);
    ASSERT_EQ(pictures.hover, nullptr);
    ASSERT_EQ(pictures.pressed != nullptr, pressedShows);
    ASSERT_TRUE(pictures.LooksLeft());
    CGDIBitmapBtn button;
    ASSERT_TRUE(pictures.MakeButton(button, place, host));
    pictures.ReleaseLooks();
    SendMessageW(button, WM_MOUSEMOVE, 0, Point(3, 3));
    ASSERT_TRUE(button.IsHover());
    EXPECT_EQ(DifferingFromPicture(host, button, ODS_SELECTED, (pressedShows ? all.pressed : all.normal)->Get(), at), 0)
        << "pressed: its look when cut, else the normal one";
    EXPECT_EQ(DifferingFromPicture(host, button, 0, all.normal->Get(), at), 0) << "not cut yet: the normal look";
    ValidateRect(button, nullptr);
    pictures.CutLooksLeft(host);
    EXPECT_FALSE(pictures.LooksLeft());
    EXPECT_EQ(pictures.hover, nullptr) << "the hover picture goes again";
    EXPECT_EQ(pictures.pressed, nullptr) << "the pressed picture is not held after the looks were cut";
    EXPECT_TRUE(GetUpdateRect(button, nullptr, FALSE)) << "it showed the normal look in a look's place: it repaints";
    EXPECT_EQ(DifferingFromPicture(host, button, 0, all.hover->Get(), at), 0) << "cut: the hover look";
    EXPECT_EQ(DifferingFromPicture(host, button, ODS_SELECTED, all.pressed->Get(), at), 0) << "cut: the pressed look";
    EXPECT_GT(DifferingFromPicture(host, button, 0, all.normal->Get(), at), 0) << "the looks differ at the place";
    // Nothing is left twice: a second cut finds nothing to do.
    ValidateRect(button, nullptr);
    pictures.CutLooksLeft(host);
    EXPECT_FALSE(GetUpdateRect(button, nullptr, FALSE));
    button.DestroyWindow();
  }
  host.DestroyWindow();
}

// The main window keeps only its background around the part its pages cover: drawn, that is the picture's
// pixels everywhere else, nothing is drawn under the pages, and the whole picture is let go.
TEST(DisplayScaleAtSystemDpi, BackgroundKeptAroundThePagesDrawsThePictureThere) {
  const L::Scale scale = L::ScaleForDpi(ExpectedDpi());
  const SkinPictures whole = SkinPictures::Load(IDB_MAIN_NORMAL, IDB_MAIN_HOVER, IDB_MAIN_PRESSED, scale);
  ASSERT_TRUE(whole.normal && *whole.normal);
  SkinPictures pictures{.normalId = IDB_MAIN_NORMAL,
                        .hoverId = IDB_MAIN_HOVER,
                        .pressedId = IDB_MAIN_PRESSED,
                        .scale = scale,
                        .covered = L::main_window::kUnderEveryPage};
  pictures.HoldBackground();
  const SIZE size = pictures.Size(L::main_window::kSize);
  pictures.KeepBackgroundAround();
  EXPECT_EQ(pictures.normal, nullptr) << "the whole picture is let go";
  EXPECT_FALSE(pictures.around.empty());
  const SIZE kept = pictures.Size(L::main_window::kSize);
  EXPECT_EQ(kept.cx, size.cx);
  EXPECT_EQ(kept.cy, size.cy);
  pictures.HoldBackground();
  EXPECT_EQ(pictures.normal, nullptr) << "held around the pages, the whole picture is not taken again";

  Canvas drawn(size.cx, size.cy);
  const COLORREF unpainted = RGB(255, 0, 255);
  Brush fill(CreateSolidBrush(unpainted));
  const RECT all{0, 0, size.cx, size.cy};
  FillRect(drawn.Dc(), &all, fill.Get());
  pictures.DrawBackground(drawn.Dc());
  MemoryDc source;
  SelectScope select(source.Get(), whole.normal->Get());
  const L::Rect hole = scale(L::main_window::kUnderEveryPage);
  int wrong = 0, paintedUnderPages = 0;
  // Every second pixel in each direction: enough to catch a piece misplaced or missing.
  for (int y = 0; y < size.cy; y += 2) {
    for (int x = 0; x < size.cx; x += 2) {
      const bool under = x >= hole.left && x < hole.right && y >= hole.top && y < hole.bottom;
      if (under) {
        paintedUnderPages += drawn.Pixel(x, y) != unpainted;
      } else {
        wrong += drawn.Pixel(x, y) != GetPixel(source.Get(), x, y);
      }
    }
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(paintedUnderPages, 0);
  pictures.Release();
  EXPECT_TRUE(pictures.around.empty());
  pictures.HoldBackground();
  EXPECT_NE(pictures.normal, nullptr) << "after a release the whole picture is taken again";
}

std::string PixelBytes(const Bitmap& bitmap) {
  DIBSECTION section{};
  if (!bitmap || !GetObjectW(bitmap.Get(), sizeof(section), &section) || !section.dsBm.bmBits) return std::string();
  GdiFlush();
  return std::string(static_cast<const char*>(section.dsBm.bmBits),
                     std::size_t(section.dsBm.bmWidthBytes) * std::size_t(section.dsBm.bmHeight));
}

// A look laid over the shared normal picture is the look decoded on its own, byte for byte, for every look of
// every window at the scale.
TEST(DisplayScaleAtSystemDpi, ALookLaidOverItsSharedNormalPictureIsTheLookItself) {
  const L::Scale scale = L::ScaleForDpi(ExpectedDpi());
  const auto bytes = PixelBytes;
  for (const tarn::resources::LookBase& look : tarn::resources::kLookBases) {
    const Bitmap base = LoadResourceBitmap(look.base, nullptr, scale.percent);
    const std::string alone = bytes(LoadResourceBitmap(look.look, nullptr, scale.percent));
    ASSERT_FALSE(alone.empty()) << look.look;
    EXPECT_TRUE(bytes(LoadResourceLook(look.look, base, nullptr, scale.percent)) == alone) << look.look;
    // The base itself is left as it was.
    EXPECT_TRUE(bytes(base) == bytes(LoadResourceBitmap(look.base, nullptr, scale.percent))) << look.look;
  }
  // Without a base there is no look.
  EXPECT_FALSE(LoadResourceLook(IDB_MAIN_HOVER, Bitmap(), nullptr, scale.percent));
}

// The window's first pictures decoded ahead on another thread are those decoded in turn, byte for byte (a
// look laid over the normal picture decoded before it); each is taken once, through the shared pictures too;
// one asked for at another scale or not in the list is not taken; what no one took goes at the end.
TEST(DisplayScaleAtSystemDpi, PicturesDecodedAheadAreThoseDecodedInTurn) {
  const L::Scale scale = L::ScaleForDpi(ExpectedDpi());
  const int other = scale.percent == 100 ? 200 : 100;
  PicturePrefetch prefetch;
  prefetch.Start({IDB_MAIN_NORMAL, IDB_MAIN_PRESSED, IDB_BUTTON_PAGE_NORMAL, IDB_BUTTON_PAGE_HOVER}, scale.percent);
  ASSERT_TRUE(prefetch.Started());
  EXPECT_EQ(prefetch.Take(IDB_MAIN_NORMAL, other), nullptr) << "another scale";
  EXPECT_EQ(prefetch.Take(IDB_LIGHTING_NORMAL, scale.percent), nullptr) << "not in the list";
  {
    PicturePrefetch second;
    second.Start({IDB_LIGHTING_NORMAL}, scale.percent);
    EXPECT_FALSE(second.Started()) << "one prefetch at a time";
  }
  // The pressed look first: the thread laid it over the normal picture it decoded before.
  const auto pressed = SharedResourceBitmap(IDB_MAIN_PRESSED, scale.percent);
  ASSERT_TRUE(pressed && *pressed);
  EXPECT_TRUE(PixelBytes(*pressed) == PixelBytes(LoadResourceBitmap(IDB_MAIN_PRESSED, nullptr, scale.percent)));
  EXPECT_EQ(prefetch.Take(IDB_MAIN_PRESSED, scale.percent), nullptr) << "taken once";
  const auto normal = prefetch.Take(IDB_MAIN_NORMAL, scale.percent);
  ASSERT_TRUE(normal && *normal);
  EXPECT_TRUE(PixelBytes(*normal) == PixelBytes(LoadResourceBitmap(IDB_MAIN_NORMAL, nullptr, scale.percent)));
  const SIZE size = BitmapSize(normal->Get());
  EXPECT_EQ(size.cx, scale(L::main_window::kSize.width));
  // The page's hover look was laid over a page background decoded for it, though that was not taken.
  const auto hover = prefetch.Take(IDB_BUTTON_PAGE_HOVER, scale.percent);
  ASSERT_TRUE(hover && *hover);
  EXPECT_TRUE(PixelBytes(*hover) == PixelBytes(LoadResourceBitmap(IDB_BUTTON_PAGE_HOVER, nullptr, scale.percent)));
  prefetch.End();
  EXPECT_FALSE(prefetch.Started());
  EXPECT_EQ(prefetch.Take(IDB_BUTTON_PAGE_NORMAL, scale.percent), nullptr) << "let go at the end";
  // Ended, it is asked no longer: the shared pictures decode on their own.
  const auto page = SharedResourceBitmap(IDB_BUTTON_PAGE_NORMAL, scale.percent);
  ASSERT_TRUE(page && *page);
  EXPECT_TRUE(PixelBytes(*page) == PixelBytes(LoadResourceBitmap(IDB_BUTTON_PAGE_NORMAL, nullptr, scale.percent)));
}

TEST(DisplayScaleAtSystemDpi, ProfileTabOutlinesAreTheLayoutsScaled) {
  const L::Scale scale = L::ScaleForDpi(ExpectedDpi());
  HostWindow host;
  ASSERT_TRUE(host.Open(scale(L::main_window::kSize.width), scale(L::main_window::kSize.height)));
  for (int i = 0; i < 5; ++i) {
    const auto& outline = L::main_window::kProfileTabs[i];
    Region shape = PolygonRegion(outline.points, outline.count, scale);
    CIrrButton tab;
    ASSERT_TRUE(tab.Create(L"", shape.Get(), host)) << i;
    // The outline's bounding box, each point scaled.
    L::Rect box{1 << 20, 1 << 20, -(1 << 20), -(1 << 20)};
    for (int k = 0; k < outline.count; ++k) {
      const L::Point p = scale(outline.points[k]);
      box = L::Rect{std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x), std::max(box.bottom, p.y)};
    }
    // GDI fills a polygon by its pixels' centres: each edge of the region within a pixel of the outline's.
    const RECT region = tab.RegionBox();
    EXPECT_NEAR(region.left, box.left, 1) << i;
    EXPECT_NEAR(region.top, box.top, 1) << i;
    EXPECT_NEAR(region.right, box.right, 1) << i;
    EXPECT_NEAR(region.bottom, box.bottom, 1) << i;
    tab.DestroyWindow();
  }
  host.DestroyWindow();
}

// The message box takes its owner's scale: its size and its buttons' places.
TEST(DisplayScaleAtSystemDpi, TheMessageBoxIsLaidOutAtItsOwnersScale) {
  const L::Scale scale = L::ScaleForDpi(ExpectedDpi());
  static RECT client, ok, close;
  static bool seen;
  seen = false;
  SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR timer, DWORD) {
    HWND box = FindWindowW(nullptr, kInfoDlgTitle);
    if (!box) return;
    KillTimer(nullptr, timer);
    GetClientRect(box, &client);
    RECT rects[2]{};
    int n = 0;
    for (HWND child = GetWindow(box, GW_CHILD); child && n < 2; child = GetWindow(child, GW_HWNDNEXT)) {
      GetWindowRect(child, &rects[n]);
      MapWindowPoints(nullptr, box, reinterpret_cast<POINT*>(&rects[n]), 2);
      ++n;
    }
    close = rects[0];
    ok = rects[1];
    seen = true;
    PostMessageW(box, WM_KEYDOWN, VK_RETURN, 0);
  });
  const auto language = tarn::LanguageTable::FromMap({{"str_ok", u"OK"}, {"str_tips", u"Tips"}});
  FontSet fonts;
  ShowInfoBox(TestStage(), language, fonts, u"A message", tarn::InfoBoxMode::OkOnly);
  ASSERT_TRUE(seen);
  EXPECT_EQ(client.right, scale(L::info_box::kSize.width));
  EXPECT_EQ(client.bottom, scale(L::info_box::kSize.height));
  ExpectRect(close, scale(L::info_box::kClose), "close");
  ExpectRect(ok, scale(L::info_box::kOkAlone), "OK");
}

// The notification area and the window's title ask for the small icon size at the DPI: the icon resource
// holds a frame of exactly that size, so none is stretched.
TEST(DisplayScaleAtSystemDpi, TheProgramIconHasAFrameOfEverySizeAskedFor) {
  const UINT dpi = static_cast<UINT>(ExpectedDpi());
  HMODULE module = GetModuleHandleW(nullptr);
  HRSRC group = FindResourceW(module, MAKEINTRESOURCEW(IDI_MAIN), RT_GROUP_ICON);
  ASSERT_NE(group, nullptr);
  auto* directory = static_cast<BYTE*>(LockResource(LoadResource(module, group)));
  ASSERT_NE(directory, nullptr);
  // The small icon (title bar, tray) and the large one (Alt+Tab, taskbar): a frame of exactly that size.
  for (const int metric : {SM_CXSMICON, SM_CXICON}) {
    const int size = GetSystemMetricsForDpi(metric, dpi);
    const int id = LookupIconIdFromDirectoryEx(directory, TRUE, size, size, LR_DEFAULTCOLOR);
    HRSRC frame = FindResourceW(module, MAKEINTRESOURCEW(id), RT_ICON);
    ASSERT_NE(frame, nullptr) << size;
    const auto* header = static_cast<const BITMAPINFOHEADER*>(LockResource(LoadResource(module, frame)));
    ASSERT_NE(header, nullptr) << size;
    EXPECT_EQ(header->biWidth, size) << "at " << dpi << " for metric " << metric;
  }
}

}  // namespace
