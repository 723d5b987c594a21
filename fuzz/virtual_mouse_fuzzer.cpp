// Any sequence of driver requests, plugs, unplugs, button presses and pauses against the virtual mouse:
// its request parser never crashes, reads or writes past the buffers it is given, or breaks its own
// state (a press is reported only to a registered handle, the log matches the requests).
//
// Input: a list of steps. Step byte s: s % 8 picks the step; a request step is followed by a 16-bit
// little-endian length and that many input bytes (cut at the end of the input); for code 3 the control
// code is the first four of them.

#include <vector>

#include "core/device/driver_request.h"
#include "core/platform/portable/fake_clock.h"
#include "core/platform/portable/portable_semaphores.h"
#include "fuzz_check.h"
#include "targets.h"
#include "virtual_mouse/virtual_mouse.h"

namespace tarn::fuzz {

int VirtualMouseRequests(const std::uint8_t* data, std::size_t size) {
  FakeClock clock(1000);
  PortableSemaphores semaphores;
  VirtualMouse mouse(clock, semaphores);
  DriverHandle handle = mouse.Open(kDriverDevicePath);
  std::size_t requests = 0;

  std::size_t at = 0;
  auto next = [&]() -> std::uint8_t { return at < size ? data[at++] : 0; };
  while (at < size) {
    const std::uint8_t step = next();
    switch (step % 8) {
      case 0: case 1: case 2: case 3: {
        std::size_t length = next();
        length |= std::size_t(next()) << 8;
        length = std::min(length, size - at);
        std::vector<std::uint8_t> in(data + at, data + at + length);  // exactly the size given
        at += length;
        std::uint32_t code = step % 4 == 0 ? kControlRequest : step % 4 == 1 ? kControlFetchEvent : kControlStart;
        if (step % 4 == 3) code = in.size() >= 4 ? ReadU32(in, 0) : 0;
        std::vector<std::uint8_t> out(step & 0x80 ? kDriverEventSize : (step >> 3) & 0x0F);
        mouse.Control(handle, code, in, out);
        ++requests;
        break;
      }
      case 4: (step & 0x10) ? mouse.Plug() : mouse.Unplug(); break;
      case 5: mouse.PressButton((step >> 3) & 0x0F); break;
      case 6: clock.Advance(step); break;
      case 7:
        mouse.Close(handle);
        handle = mouse.Open(kDriverDevicePath);
        break;
    }
  }
  TARN_CHECK(mouse.Log().size() == requests);
  const VirtualMouse::State state = mouse.GetState();
  if (!mouse.Plugged()) TARN_CHECK(!state.registered);
  for (std::size_t slot = 0; slot < kMacroSlots; ++slot) (void)mouse.DecodeMacroSlot(slot);
  (void)mouse.StateJson();
  mouse.Close(handle);
  TARN_CHECK(mouse.OpenHandleCount() == 0);
  return 0;
}

}  // namespace tarn::fuzz

TARN_FUZZ_ENTRY(tarn::fuzz::VirtualMouseRequests)
