/*
 * Opens files and starts programs through the shell, and plays sounds through a library loaded at
 * its first use. When an elevation check is set and answers true, a launch first goes to
 * Explorer's own shell automation object, reached from the desktop window, so that Explorer starts
 * the program. If that route is not taken or fails, ShellExecuteExW runs the launch from this
 * process. Open strips one pair of quotes around its target, and StartProgram cuts the program's
 * own path off a command line so that only its parameters remain.
 */
#include "win/platform/win_shell.h"

#include <windows.h>
// after windows.h, which they need
#include <exdisp.h>
#include <mmsystem.h>
#include <shellapi.h>
#include <shldisp.h>
#include <shlguid.h>
#include <shobjidl.h>

#include "win/platform/win_text.h"

namespace tarn {

namespace {

// Holds one COM interface and releases it.
template <class Interface>
class Com {
 public:
  Com() = default;
  ~Com() {
    if (p_) p_->Release();
  }
  Com(const Com&) = delete;
  Com& operator=(const Com&) = delete;
  Interface* operator->() const { return p_; }
  Interface** Out() { return &p_; }
  void** OutVoid() { return reinterpret_cast<void**>(&p_); }
  explicit operator bool() const { return p_ != nullptr; }

 private:
  Interface* p_ = nullptr;
};

// A BSTR owned for one call.
class Bstr {
 public:
  // The length is passed, so the text is copied whole; SysFreeString does nothing with a null BSTR
  // left by a failed allocation.
  explicit Bstr(const std::wstring& text) : b_(SysAllocStringLen(text.data(), UINT(text.size()))) {}
  ~Bstr() { SysFreeString(b_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  BSTR Get() const { return b_; }

 private:
  BSTR b_;
};

VARIANT StringVariant(BSTR text) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = text;  // borrowed: the Bstr frees it
  return v;
}

std::wstring Unquoted(std::wstring text) {
  // "C:\My File.txt" with its quotes becomes C:\My File.txt; a lone quote is kept, because the
  // size check needs at least two characters.
  if (text.size() >= 2 && text.front() == L'"' && text.back() == L'"') text = text.substr(1, text.size() - 2);
  return text;
}

}  // namespace

bool OwnLauncher::Launch(const std::wstring& file, const std::wstring& parameters) {
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  // With SEE_MASK_NOASYNC, the launch has finished when the call returns.
  info.fMask = SEE_MASK_NOASYNC;
  info.lpVerb = L"open";
  info.lpFile = file.c_str();
  info.lpParameters = parameters.empty() ? nullptr : parameters.c_str();
  info.nShow = SW_SHOWNORMAL;
  return ShellExecuteExW(&info) != FALSE;
}

bool DesktopLauncher::Launch(const std::wstring& file, const std::wstring& parameters) {
  // The desktop window's shell view, through the shell's list of its windows, leads to the shell's own
  // automation object; its ShellExecute runs inside Explorer.
  Com<IShellWindows> windows;
  // COM must already be initialized on this thread, or this fails and the launch falls back to the
  // program's own launcher.
  if (FAILED(CoCreateInstance(CLSID_ShellWindows, nullptr, CLSCTX_LOCAL_SERVER, IID_IShellWindows, windows.OutVoid())))
    return false;
  VARIANT none;
  VariantInit(&none);
  long desktopWindow = 0;
  Com<IDispatch> desktop;
  // An empty VARIANT stands for both location arguments. FindWindowSW returns S_FALSE when no
  // desktop window is found, so only S_OK counts as success.
  if (windows->FindWindowSW(&none, &none, SWC_DESKTOP, &desktopWindow, SWFO_NEEDDISPATCH, desktop.Out()) != S_OK ||
      !desktop)
    return false;
  Com<IServiceProvider> services;
  Com<IShellBrowser> browser;
  Com<IShellView> view;
  Com<IDispatch> background;
  Com<IShellFolderViewDual> folderView;
  Com<IDispatch> application;
  Com<IShellDispatch2> shell;
  // Each step needs the interface obtained by the one before it: desktop, top-level browser,
  // active view, the view's background, folder view, Application, then IShellDispatch2. The first
  // failure returns false, and the holders release whatever was obtained.
  if (FAILED(desktop->QueryInterface(IID_IServiceProvider, services.OutVoid())) ||
      FAILED(services->QueryService(SID_STopLevelBrowser, IID_IShellBrowser, browser.OutVoid())) ||
      FAILED(browser->QueryActiveShellView(view.Out())) ||
      FAILED(view->GetItemObject(SVGIO_BACKGROUND, IID_IDispatch, background.OutVoid())) ||
      FAILED(background->QueryInterface(IID_IShellFolderViewDual, folderView.OutVoid())) ||
      FAILED(folderView->get_Application(application.Out())) || !application ||
      FAILED(application->QueryInterface(IID_IShellDispatch2, shell.OutVoid())))
    return false;
  const Bstr fileText(file), parametersText(parameters), verb(L"open");
  VARIANT show;
  VariantInit(&show);
  show.vt = VT_I4;
  show.lVal = SW_SHOWNORMAL;
  // `none` passes an empty working folder. The VARIANTs borrow the BSTRs, which live until the
  // call returns.
  return SUCCEEDED(shell->ShellExecute(fileText.Get(), StringVariant(parametersText.Get()), none,
                                       StringVariant(verb.Get()), show));
}

bool ProcessElevated() {
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return false;
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  const bool elevated =
      GetTokenInformation(token, TokenElevation, &elevation, sizeof elevation, &size) && elevation.TokenIsElevated;
  CloseHandle(token);
  return elevated;
}

std::wstring ParametersOf(std::wstring_view commandLine, std::wstring_view programPath) {
  std::wstring_view rest = commandLine;
  const std::wstring quoted = L"\"" + std::wstring(programPath) + L"\"";
  // With programPath C:\Tools\app.exe, both "\"C:\Tools\app.exe\" -x" and "C:\Tools\app.exe -x"
  // give -x; a command line that starts otherwise is returned whole.
  if (rest.substr(0, quoted.size()) == quoted) {
    rest.remove_prefix(quoted.size());
  } else if (!programPath.empty() && rest.substr(0, programPath.size()) == programPath &&
             (rest.size() == programPath.size() || rest[programPath.size()] == L' ')) {
    rest.remove_prefix(programPath.size());
  } else {
    return std::wstring(commandLine);
  }
  while (!rest.empty() && rest.front() == L' ') rest.remove_prefix(1);
  return std::wstring(rest);
}

void Win32Shell::PlaySoundFile(std::u16string_view path) {
  // If the library or PlaySoundW is missing, no sound plays; with SND_ASYNC the call returns
  // without waiting for the sound.
  if (auto* play = sounds_.Function<decltype(PlaySoundW)>("PlaySoundW"))
    play(ToWide(path).c_str(), nullptr, SND_FILENAME | SND_ASYNC);
}

void Win32Shell::Launch(const std::wstring& file, const std::wstring& parameters) {
  // elevated_ is a callback that may be unset; the Explorer route is tried only when it is set and
  // answers true.
  if (elevated_ && elevated_() && desktop_.Launch(file, parameters)) return;
  own_.Launch(file, parameters);
}

void Win32Shell::Open(std::u16string_view target) {
  // A target with spaces comes quoted, as a command line has it; a file name never holds a quote.
  Launch(Unquoted(ToWide(target)), L"");
}

void Win32Shell::StartProgram(std::u16string_view programPath, std::u16string_view commandLine) {
  const std::wstring program = ToWide(programPath);
  Launch(program, ParametersOf(ToWide(commandLine), program));
}

}  // namespace tarn
