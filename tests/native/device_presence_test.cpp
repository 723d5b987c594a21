// Whether the mouse is plugged in, from the first hardware id of each present USB device.

#include <gtest/gtest.h>

#include "core/device/device_presence.h"
#include "core/platform/portable/fake_clock.h"
#include "core/platform/portable/portable_semaphores.h"
#include "shared/listed_usb_devices.h"
#include "virtual_mouse/virtual_mouse.h"

using namespace tarn;

namespace {

// Each case is checked twice: once with the default id and once with this id passed explicitly,
// and the two must agree every time. Only the first id of each device is compared. The composite
// device lists the mouse's id second and still counts as absent. The lower-case entry shows that
// letter case is ignored.
TEST(DevicePresence, OnlyTheFirstIdOfTheMouseItselfCounts) {
  struct Case {
    const char* name;
    std::vector<std::vector<std::u16string>> devices;
    bool present;
  } cases[] = {
      {"the mouse, its id in lower case", {{u"USB\\ROOT_HUB30"}, {u"USB\\VID_5d1b&PID_7203&REV_0100", u"USB\\VID_5D1B&PID_7203"}}, true},
      {"another model of the maker", {{u"USB\\VID_5D1B&PID_7204&REV_0100"}}, false},
      {"the id only in a later entry", {{u"USB\\COMPOSITE", u"USB\\VID_5D1B&PID_7203&REV_0100"}}, false},
      {"no devices", {}, false},
      {"a device whose ids could not be read", {{}}, false},
  };
  // A device with an empty id list, as in the last case, has no first id, so it matches nothing.
  for (const auto& c : cases) {
    ListedUsbDevices usb;
    usb.devices = c.devices;
    EXPECT_EQ(IsMousePresent(usb), c.present) << c.name;
    EXPECT_EQ(IsMousePresent(usb, u"VID_5D1B&PID_7203"), c.present) << c.name;
  }
}

TEST(DevicePresence, CaseInsensitiveSearch) {
  EXPECT_TRUE(ContainsIgnoringCase(u"usb\\vid_5d1b&pid_7203", u"VID_5D1B&PID_7203"));
  // An empty needle is found in any text.
  EXPECT_TRUE(ContainsIgnoringCase(u"anything", u""));
  // A needle longer than the text is never found.
  EXPECT_FALSE(ContainsIgnoringCase(u"VID_5D1B", u"VID_5D1B&PID_7203"));
  EXPECT_FALSE(ContainsIgnoringCase(u"VID_5D1B\u00e9", u"VID_5D1B\u00c9"));  // ASCII letters only
}

TEST(DevicePresence, FirstStringOfAnIdList) {
  // Builds UTF-16 bytes low byte first, then drops the last cut bytes to make a truncated buffer.
  auto bytes = [](std::u16string_view text, std::size_t cut = 0) {
    Bytes b;
    for (char16_t c : text) b.push_back(std::uint8_t(c)), b.push_back(std::uint8_t(c >> 8));
    b.resize(b.size() - cut);
    return b;
  };
  // The length 13 is passed so the embedded NULs stay in the string: 5 characters, a NUL, 5 more
  // and two NULs. Reading stops at the first NUL.
  EXPECT_EQ(FirstStringOfList(bytes(std::u16string(u"USB\\A\0USB\\B\0\0", 13))), u"USB\\A");
  // Without any NUL, the whole buffer is the first string.
  EXPECT_EQ(FirstStringOfList(bytes(u"USB\\UNTERMINATED")), u"USB\\UNTERMINATED");
  // Six bytes minus one leave five: two whole characters and one dangling byte, which is dropped.
  EXPECT_EQ(FirstStringOfList(bytes(u"ABC", 1)), u"AB");  // an odd byte is not half read
  EXPECT_EQ(FirstStringOfList({}), u"");
}

TEST(DevicePresence, FollowsTheVirtualMousePlugs) {
  FakeClock clock;
  PortableSemaphores semaphores;
  VirtualMouse mouse(clock, semaphores);
  // The virtual mouse starts plugged in.
  EXPECT_TRUE(IsMousePresent(mouse));
  mouse.Unplug();
  EXPECT_FALSE(IsMousePresent(mouse));
  EXPECT_EQ(mouse.FirstHardwareIds().size(), 2u);  // the other devices stay
  mouse.Plug();
  EXPECT_TRUE(IsMousePresent(mouse));
}

}  // namespace
