#include "win/virtual/virtual_control.h"

#include <dbt.h>
#include <psapi.h>
#include <sddl.h>
#include <cstddef>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "core/device/device_commands.h"
#include "core/device/driver_request.h"
#include "win/platform/thread_stack.h"
#include "virtual_mouse/virtual_mouse.h"

#include <nlohmann/json.hpp>

namespace tarn::win {

namespace {

constexpr DWORD kBufferSize = 64 * 1024;
constexpr std::size_t kLoggedRequestsShown = 200;

// A security descriptor that lets only the current user (and the system) open the pipe; empty when it
// cannot be built, and the pipe then gets the default one.
std::vector<std::uint8_t> CurrentUserOnly() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
  DWORD size = 0;
  GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  std::vector<std::uint8_t> user(size);
  const bool got = size && GetTokenInformation(token, TokenUser, user.data(), size, &size);
  CloseHandle(token);
  wchar_t* sid = nullptr;
  if (!got || !ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER*>(user.data())->User.Sid, &sid)) return {};
  const std::wstring sddl = std::wstring(L"D:P(A;;GA;;;") + sid + L")(A;;GA;;;SY)";
  LocalFree(sid);
  PSECURITY_DESCRIPTOR made = nullptr;
  ULONG length = 0;
  if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &made, &length))
    return {};
  std::vector<std::uint8_t> descriptor(static_cast<const std::uint8_t*>(made),
                                       static_cast<const std::uint8_t*>(made) + length);
  LocalFree(made);
  return descriptor;
}

// The words of a command, one at a time, split at spaces and tabs. (No string streams here: they would
// bring the C++ library's locales into this build, half again its code, which the real program has not.)
class Words {
 public:
  explicit Words(std::string_view text) : rest_(text) {}
  std::string Next() {
    const std::size_t start = rest_.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) {
      rest_ = {};
      return {};
    }
    const std::size_t end = std::min(rest_.find_first_of(" \t\r\n", start), rest_.size());
    std::string word(rest_.substr(start, end - start));
    rest_.remove_prefix(end);
    return word;
  }

 private:
  std::string_view rest_;
};

bool ParseNumber(Words& in, unsigned long& value) {
  const std::string word = in.Next();
  if (word.empty() || word.size() > 9) return false;
  for (char c : word) {
    if (c < '0' || c > '9') return false;
  }
  value = std::stoul(word);
  return true;
}

// GDI objects of this process. Windows counts them for us; Wine's GetGuiResources is a stub that answers
// 0, so there the live entries of the process's GDI handle table are counted (a handle with a zero high
// word names its table entry whatever its generation).
DWORD GdiObjectCount() {
  SetLastError(ERROR_SUCCESS);
  const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
  if (counted != 0 || GetLastError() != ERROR_CALL_NOT_IMPLEMENTED) return counted;
  DWORD live = 0;
  for (ULONG_PTR index = 1; index <= 0xFFFF; ++index) {
    if (GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0) ++live;
  }
  return live;
}

// Every window of this process: top-level, child and message-only.
DWORD WindowCount() {
  struct Counter {
    DWORD process = GetCurrentProcessId();
    DWORD windows = 0;
  } counter;
  auto countTree = [](HWND window, LPARAM lParam) -> BOOL {
    auto& c = *reinterpret_cast<Counter*>(lParam);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    if (owner != c.process) return TRUE;
    ++c.windows;
    EnumChildWindows(window, +[](HWND, LPARAM p) -> BOOL {
      ++reinterpret_cast<Counter*>(p)->windows;
      return TRUE;
    }, lParam);
    return TRUE;
  };
  EnumWindows(countTree, reinterpret_cast<LPARAM>(&counter));
  for (HWND window = FindWindowExW(HWND_MESSAGE, nullptr, nullptr, nullptr); window;
       window = FindWindowExW(HWND_MESSAGE, window, nullptr, nullptr)) {
    countTree(window, reinterpret_cast<LPARAM>(&counter));
  }
  return counter.windows;
}

// USER objects of this process; under Wine (a stub GetGuiResources again) the windows stand for them.
DWORD UserObjectCount() {
  SetLastError(ERROR_SUCCESS);
  const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS);
  if (counted != 0 || GetLastError() != ERROR_CALL_NOT_IMPLEMENTED) return counted;
  return WindowCount();
}

// Handles of this process. Wine answers GetProcessHandleCount with 0; there the system's handle list is
// counted for this process instead.
DWORD HandleCount() {
  DWORD counted = 0;
  if (GetProcessHandleCount(GetCurrentProcess(), &counted) && counted != 0) return counted;
  struct Entry {  // SYSTEM_HANDLE_TABLE_ENTRY_INFO
    ULONG process;
    UCHAR type;
    UCHAR flags;
    USHORT value;
    PVOID object;
    ACCESS_MASK access;
  };
  using Query = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
  const auto query = reinterpret_cast<Query>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
  if (!query) return 0;
  constexpr ULONG kSystemHandleInformation = 16;
  std::vector<std::uint8_t> buffer(1 << 20);
  ULONG needed = 0;
  LONG status = 0;
  while ((status = query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed)) ==
             static_cast<LONG>(0xC0000004) &&  // STATUS_INFO_LENGTH_MISMATCH
         buffer.size() < (64u << 20)) {
    buffer.resize(buffer.size() * 2);
  }
  if (status != 0) return 0;
  ULONG entries = 0;
  std::memcpy(&entries, buffer.data(), sizeof(entries));
  const std::size_t first = sizeof(ULONG_PTR);  // the count, padded to the entries' alignment
  entries = static_cast<ULONG>(std::min<std::size_t>(entries, (buffer.size() - first) / sizeof(Entry)));
  const ULONG self = GetCurrentProcessId();
  for (ULONG i = 0; i < entries; ++i) {
    Entry entry;
    std::memcpy(&entry, buffer.data() + first + i * sizeof(Entry), sizeof(entry));
    if (entry.process == self) ++counted;
  }
  return counted;
}

}  // namespace

bool VirtualControl::Start() {
  if (thread_.joinable()) return true;
  // Only this user may open the pipe: another account on the machine must not drive the program's mouse.
  std::vector<std::uint8_t> descriptor = CurrentUserOnly();
  SECURITY_ATTRIBUTES security{sizeof(security), descriptor.empty() ? nullptr : descriptor.data(), FALSE};
  // The first copy owns the name; a second copy, about to end, must not take it over.
  pipe_ = CreateNamedPipeW(kVirtualMousePipe, PIPE_ACCESS_DUPLEX | FILE_FLAG_FIRST_PIPE_INSTANCE | FILE_FLAG_OVERLAPPED,
                           PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1,
                           kBufferSize, kBufferSize, 0, descriptor.empty() ? nullptr : &security);
  if (pipe_ == INVALID_HANDLE_VALUE) return false;
  stopEvent_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ioEvent_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  if (!stopEvent_ || !ioEvent_) {
    Stop();
    return false;
  }
  thread_ = std::thread([this] { Serve(); });
  return true;
}

void VirtualControl::Stop() {
  if (stopEvent_) SetEvent(stopEvent_);
  if (thread_.joinable()) thread_.join();
  for (HANDLE* handle : {&pipe_, &stopEvent_, &ioEvent_}) {
    if (*handle && *handle != INVALID_HANDLE_VALUE) CloseHandle(*handle);
  }
  pipe_ = INVALID_HANDLE_VALUE;
  stopEvent_ = ioEvent_ = nullptr;
}

bool VirtualControl::Finish(OVERLAPPED& overlapped, DWORD& transferred, DWORD timeout) {
  const HANDLE events[] = {stopEvent_, ioEvent_};
  if (WaitForMultipleObjects(2, events, FALSE, timeout) != WAIT_OBJECT_0 + 1) {
    CancelIo(pipe_);
    GetOverlappedResult(pipe_, &overlapped, &transferred, TRUE);  // the cancelled operation is over
    return false;
  }
  return GetOverlappedResult(pipe_, &overlapped, &transferred, FALSE) != FALSE;
}

void VirtualControl::Serve() {
  ReleaseStackBelowUse();
  std::vector<char> buffer(kBufferSize);
  while (WaitForSingleObject(stopEvent_, 0) != WAIT_OBJECT_0) {
    OVERLAPPED overlapped{};
    overlapped.hEvent = ioEvent_;
    ResetEvent(ioEvent_);
    DWORD unused = 0;
    bool connected = ConnectNamedPipe(pipe_, &overlapped) != FALSE;
    if (!connected && GetLastError() == ERROR_PIPE_CONNECTED) connected = true;
    else if (!connected && GetLastError() == ERROR_IO_PENDING) connected = Finish(overlapped, unused, INFINITE);
    if (connected) ServeClient(buffer);
    DisconnectNamedPipe(pipe_);
  }
}

void VirtualControl::ServeClient(std::vector<char>& buffer) {
  enum class Io { Failed, Done, MoreData };
  auto transfer = [&](bool write, char* data, DWORD size, DWORD& done) {
    OVERLAPPED overlapped{};
    overlapped.hEvent = ioEvent_;
    ResetEvent(ioEvent_);
    const BOOL started = write ? WriteFile(pipe_, data, size, nullptr, &overlapped)
                               : ReadFile(pipe_, data, size, nullptr, &overlapped);
    done = 0;
    if (!started && GetLastError() != ERROR_IO_PENDING && GetLastError() != ERROR_MORE_DATA) return Io::Failed;
    if (Finish(overlapped, done, kClientTimeout)) return Io::Done;
    return GetLastError() == ERROR_MORE_DATA ? Io::MoreData : Io::Failed;
  };
  DWORD read = 0;
  const Io command = transfer(false, buffer.data(), kBufferSize, read);
  if (command == Io::Failed) return;  // nothing came in time, or the client went
  std::string answer = command == Io::MoreData || read > kMaxCommand
                           ? "error: a command is one line of at most " + std::to_string(kMaxCommand) + " bytes"
                           : Execute(std::string(buffer.data(), read));
  DWORD written = 0;
  if (transfer(true, answer.data(), static_cast<DWORD>(answer.size()), written) != Io::Done) return;
  FlushFileBuffers(pipe_);
  // Disconnecting throws away an answer the client has not read yet, and Wine's flush does not wait for the
  // reader: wait (a bounded time) until the client has closed its end, reading whatever else it sends.
  while (transfer(false, buffer.data(), kBufferSize, read) != Io::Failed) {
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

std::string VirtualControl::ChangeDpi(int dpi) {
  HWND window = deviceWindow_.load();
  RECT now{};
  if (!window || !GetWindowRect(window, &now)) return "error: no window";
  // As Windows sends it when the window moves to a monitor of that DPI (or the scale changes): the DPI
  // in both words and a suggested rectangle, the window's own grown or shrunk by the ratio of the DPIs.
  const int old = static_cast<int>(GetDpiForWindow(window));
  const int from = old > 0 ? old : 96;
  RECT suggested{now.left, now.top, now.left + MulDiv(now.right - now.left, dpi, from),
                 now.top + MulDiv(now.bottom - now.top, dpi, from)};
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested),
                           SMTO_NORMAL, 30000, &result)) {
    return "error: the window did not answer";
  }
  RECT after{};
  GetWindowRect(window, &after);
  return "ok {\"left\": " + std::to_string(after.left) + ", \"top\": " + std::to_string(after.top) +
         ", \"width\": " + std::to_string(after.right - after.left) +
         ", \"height\": " + std::to_string(after.bottom - after.top) + "}";
}

void VirtualControl::SetLastApply(std::uint32_t elapsed, std::uint32_t paused, std::uint32_t closing) {
  std::lock_guard lock(timingLock_);
  lastApply_ = std::array<std::uint32_t, 3>{elapsed, paused, closing};
}

void VirtualControl::SetLastReopen(std::uint32_t elapsed) {
  std::lock_guard lock(timingLock_);
  lastReopen_ = elapsed;
}

std::string VirtualControl::Execute(const std::string& command) {
  Words in(command);
  const std::string verb = in.Next();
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
  if (verb == "driver") {
    // The driver installed (or allowed by Windows) or not, with the mouse on USB: no device notification.
    const std::string state = in.Next();
    if (state != "on" && state != "off") return "error: driver takes on or off";
    mouse_.SetDriverInstalled(state == "on");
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
  if (verb == "timing") {
    std::lock_guard lock(timingLock_);
    if (!lastApply_) return "error: no Apply yet";
    const auto& [elapsed, paused, closing] = *lastApply_;
    return "ok {\"elapsed_ms\": " + std::to_string(elapsed) + ", \"paused_ms\": " + std::to_string(paused) +
           ", \"closing_ms\": " + std::to_string(closing) + "}";
  }
  if (verb == "reopen") {
    std::lock_guard lock(timingLock_);
    // Answered once: a reader waiting for the next reopen is never handed this one again.
    const std::optional<std::uint32_t> reopen = std::exchange(lastReopen_, std::nullopt);
    if (!reopen) return "error: no reopen yet";
    return "ok {\"reopen_ms\": " + std::to_string(*reopen) + "}";
  }
  // The latest requests only: the answer stays far below the pipe's buffer.
  if (verb == "log") return "ok " + mouse_.LogJson(kLoggedRequestsShown);
  if (verb == "stats") return "ok " + Stats();
  if (verb == "dpi") {
    if (!ParseNumber(in, number) || number < 48 || number > 480) return "error: dpi takes a DPI of 48 to 480";
    return ChangeDpi(static_cast<int>(number));
  }
  return "error: unknown command \"" + verb +
         "\" (plug, unplug, driver on|off, press N, fail K, state, log, timing, reopen, stats, dpi N)";
}

std::string VirtualControl::Stats() {
  // What the mouse was sent since the last call: the report rates in the order written (one per write of
  // the settings), the button tables, and every protocol violation. The log is then cleared, so a long run
  // does not grow the program by its own test log.
  const std::vector<VirtualMouse::LoggedRequest> log = mouse_.Log();
  const std::vector<std::string> violations = mouse_.Violations();
  mouse_.ClearLog();
  const Report buttonTable = ButtonTableReport();
  nlohmann::ordered_json rates = nlohmann::ordered_json::array();
  std::size_t buttonTables = 0;
  for (const auto& request : log) {
    if (!request.succeeded || request.requestType != kReportRequest || request.payload.empty()) continue;
    if (request.payload[0] == 0x01 && request.payload.size() > 1) rates.push_back(request.payload[1]);
    if (std::equal(buttonTable.begin(), buttonTable.end(), request.payload.begin(), request.payload.end()))
      ++buttonTables;
  }
  PROCESS_MEMORY_COUNTERS_EX memory{};
  memory.cb = sizeof(memory);
  GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&memory), sizeof(memory));
  // Wine leaves PrivateUsage empty and counts the process's own pages in PagefileUsage, which Windows
  // gives the same value as PrivateUsage.
  const SIZE_T privateBytes = memory.PrivateUsage ? memory.PrivateUsage : memory.PagefileUsage;
  const nlohmann::ordered_json stats = {
      {"gdiObjects", GdiObjectCount()},
      {"userObjects", UserObjectCount()},
      {"windows", WindowCount()},
      {"handles", HandleCount()},
      {"privateBytes", privateBytes},
      {"requests", log.size()},
      {"buttonTables", buttonTables},
      {"rates", rates},
      {"violations", violations},
  };
  return stats.dump();
}

}  // namespace tarn::win
