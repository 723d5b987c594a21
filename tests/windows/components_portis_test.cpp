// Portis.dll, the HID helper: no handle while the mouse is absent, and the request it reads from its
// arguments.

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>

#include "components/portis/hid_request.h"
#include "windows/components_stage.h"

namespace {

using OpenHidDeviceFunction = HANDLE (*)(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                         std::uint32_t, std::uint32_t, std::uint32_t);

TEST(PortisLibrary, AnswersNoHandleWhenTheMouseIsAbsent) {
  StagedLibrary library(L"Portis.dll");
  ASSERT_NE(library.get(), nullptr);
  auto open = library.Get<OpenHidDeviceFunction>("OpenHidDevice");
  ASSERT_NE(open, nullptr);
  // The configurator's own call; Wine has no such device.
  EXPECT_EQ(open(0xFF01, 1, 0, 0, 0, 0, 1, 0x40000000), nullptr);
  // Any collection of a device that does not exist.
  EXPECT_EQ(open(0, 0, 0x1234, 0x5678, GENERIC_READ, 0, FILE_SHARE_READ, 0), nullptr);
}

TEST(PortisRequest, ReadsTheEightArguments) {
  const auto request = portis::HidRequestFromArguments({0xFF01, 1, 0, 0, 0, 0, 1, 0x40000000});
  EXPECT_EQ(request.usagePage, 0xFF01u);
  EXPECT_EQ(request.usage, 1u);
  EXPECT_EQ(request.vendorId, portis::kMouseVendorId);
  EXPECT_EQ(request.productId, portis::kMouseProductId);
  EXPECT_EQ(request.desiredAccess, 0u);
  EXPECT_EQ(request.matchIndex, 0u);
  EXPECT_EQ(request.shareMode, DWORD(FILE_SHARE_READ));
  EXPECT_EQ(request.flagsAndAttributes, DWORD(FILE_FLAG_OVERLAPPED));

  const auto other = portis::HidRequestFromArguments({0, 0, 0x1234, 0x5678, 7, 2, 3, 0});
  EXPECT_EQ(other.vendorId, 0x1234u);
  EXPECT_EQ(other.productId, 0x5678u);
  EXPECT_EQ(other.desiredAccess, 7u);
  EXPECT_EQ(other.matchIndex, 2u);
}

TEST(PortisRequest, PicksTheVendorCollectionOfTheMouse) {
  const auto request = portis::HidRequestFromArguments({0xFF01, 1, 0, 0, 0, 0, 1, 0x40000000});
  const auto any = portis::HidRequestFromArguments({0, 0, 0, 0, 0, 0, 0, 0});
  struct Case {
    const char* what;
    portis::HidInterfaceInfo info;
    bool vendorCollection;
    bool anyCollection;
  };
  const Case cases[] = {
      {"the vendor collection", {0x5D1B, 0x7203, 0xFF01, 1}, true, true},
      {"the mouse collection of the same device", {0x5D1B, 0x7203, 0x0001, 2}, false, true},
      {"another usage in the vendor page", {0x5D1B, 0x7203, 0xFF01, 2}, false, true},
      {"another product", {0x5D1B, 0x7204, 0xFF01, 1}, false, false},
      {"another vendor", {0x046D, 0x7203, 0xFF01, 1}, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(portis::MatchesDevice(request, c.info) && portis::MatchesCollection(request, c.info), c.vendorCollection);
    EXPECT_EQ(portis::MatchesDevice(any, c.info) && portis::MatchesCollection(any, c.info), c.anyCollection);
  }
}

}  // namespace
