#include "win/virtual/virtual_control.h"

#include <dbt.h>
#include <cstddef>

#include <cstring>
#include <sstream>
#include <vector>

#include "virtual_mouse/virtual_mouse.h"

namespace tarn::win {

namespace {

constexpr DWORD kBufferSize = 64 * 1024;

bool ParseNumber(std::istringstream& in, unsigned long& value) {
  std::string word;
  if (!(in >> word) || word.empty() || word.size() > 9) return false;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
  }
  value = std::stoul(word);
  return true;
}

}  // namespace

bool VirtualControl::Start() {
  if (thread_.joinable()) return true;
  // The first copy owns the name; a second copy, about to end, must not take it over.
  pipe_ = CreateNamedPipeW(kVirtualMousePipe, PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE,
                           PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1,
                           kBufferSize, kBufferSize, 0, nullptr);
  if (pipe_ == INVALID_HANDLE_VALUE) return false;
  stop_ = false;
  thread_ = std::thread([this] { Serve(); });
  return true;
}

void VirtualControl::Stop() {
  if (!thread_.joinable()) return;
  stop_ = true;
  // Wake the thread from waiting for a client by being one.
  HANDLE wake = CreateFileW(kVirtualMousePipe, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (wake != INVALID_HANDLE_VALUE) CloseHandle(wake);
  thread_.join();
  CloseHandle(pipe_);
  pipe_ = INVALID_HANDLE_VALUE;
}

void VirtualControl::Serve() {
  std::vector<char> buffer(kBufferSize);
  while (!stop_) {
    const bool connected = ConnectNamedPipe(pipe_, nullptr) || GetLastError() == ERROR_PIPE_CONNECTED;
    if (stop_) break;
    DWORD read = 0;
    if (connected && ReadFile(pipe_, buffer.data(), kBufferSize, &read, nullptr) && read > 0) {
      const std::string answer = Execute(std::string(buffer.data(), read));
      DWORD written = 0;
      WriteFile(pipe_, answer.data(), static_cast<DWORD>(answer.size()), &written, nullptr);
      FlushFileBuffers(pipe_);
      // Disconnecting throws away an answer the client has not read yet, and Wine's flush does not wait
      // for the reader: wait until the client has closed its end (it sends nothing more).
      while (ReadFile(pipe_, buffer.data(), kBufferSize, &read, nullptr) || GetLastError() == ERROR_MORE_DATA) {
      }
    }
    DisconnectNamedPipe(pipe_);
  }
}

void VirtualControl::Notify(UINT event) {
  HWND window = deviceWindow_.load();
  if (!window) return;
  // A broadcast as Windows builds it: the header, the class and the interface name with its terminator.
  const std::size_t nameUnits = std::wcslen(kVirtualMouseInterface) + 1;
  const std::size_t size = offsetof(DEV_BROADCAST_DEVICEINTERFACE_W, dbcc_name) + nameUnits * sizeof(wchar_t);
  std::vector<std::uint8_t> bytes(size);
  auto* broadcast = reinterpret_cast<DEV_BROADCAST_DEVICEINTERFACE_W*>(bytes.data());
  broadcast->dbcc_size = static_cast<DWORD>(size);
  broadcast->dbcc_devicetype = DBT_DEVTYP_DEVICEINTERFACE;
  broadcast->dbcc_classguid = {0xA5DCBF10, 0x6530, 0x11D2, {0x90, 0x1F, 0x00, 0xC0, 0x4F, 0xB9, 0x51, 0xED}};
  std::memcpy(broadcast->dbcc_name, kVirtualMouseInterface, nameUnits * sizeof(wchar_t));
  DWORD_PTR result = 0;
  SendMessageTimeoutW(window, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(broadcast), SMTO_NORMAL, 30000,
                      &result);
}

std::string VirtualControl::Execute(const std::string& command) {
  std::istringstream in(command);
  std::string verb;
  in >> verb;
  unsigned long number = 0;
  if (verb == "plug") {
    mouse_.Plug();
    Notify(DBT_DEVICEARRIVAL);
    return "ok";
  }
  if (verb == "unplug") {
    mouse_.Unplug();
    Notify(DBT_DEVICEREMOVECOMPLETE);
    return "ok";
  }
  if (verb == "press") {
    if (!ParseNumber(in, number) || number > 15) return "error: press takes a button-table position 0 to 15";
    return mouse_.PressButton(number) ? "ok reported" : "ok not reported";
  }
  if (verb == "fail") {
    if (!ParseNumber(in, number) || number == 0) return "error: fail takes a request count of 1 or more";
    mouse_.FailRequest(static_cast<std::uint32_t>(number));
    return "ok";
  }
  if (verb == "state") return "ok " + mouse_.StateJson();
  return "error: unknown command \"" + verb + "\" (plug, unplug, press N, fail K, state)";
}

}  // namespace tarn::win
