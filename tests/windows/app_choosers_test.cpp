// The software actions' choosers (sound, open file, folder) open and return the user's choice on a thread in
// the apartment the program gives its user-interface thread; the user is played by a second thread that
// answers the system dialog as it appears.

#include <gtest/gtest.h>
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <shlobj.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <optional>
#include <thread>

#include "core/buttons/button_page.h"
#include "core/i18n/language_table.h"
#include "win/app/com_apartment.h"
#include "win/platform/win_text.h"
#include "win/framework/font_set.h"
#include "win/shell/win_dialogs.h"

namespace {

namespace fs = std::filesystem;

BOOL CALLBACK FindDialog(HWND window, LPARAM found) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  if (IsWindowVisible(window) && std::wstring_view(name) == L"#32770") {
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
  }
  return TRUE;
}

// Waits on a thread of its own for the dialog that `threadId` shows, then answers it.
class DialogAnswerer {
 public:
  DialogAnswerer(DWORD threadId, std::function<void(HWND)> answer)
      : worker_([this, threadId, answer] {
          for (int i = 0; i < 300 && !stop_; ++i) {
            HWND dialog = nullptr;
            EnumThreadWindows(threadId, FindDialog, reinterpret_cast<LPARAM>(&dialog));
            if (dialog) {
              Sleep(500);  // the dialog fills its controls after it shows
              answer(dialog);
              seen_ = true;
              return;
            }
            Sleep(50);
          }
        }) {}
  ~DialogAnswerer() {
    stop_ = true;
    worker_.join();
  }
  bool Seen() const { return seen_; }

 private:
  std::atomic<bool> stop_{false}, seen_{false};
  std::thread worker_;
};

void PressOk(HWND dialog) { PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(GetDlgItem(dialog, IDOK))); }

// Types a full path as the file name and confirms.
std::function<void(HWND)> TypeFileName(const std::wstring& path) {
  return [path](HWND dialog) {
    // The name field: the combo box of the newer dialogs, the edit of the older ones.
    for (int id : {0x47C /* cmb13 */, 0x480 /* edt1 */}) {
      if (HWND field = GetDlgItem(dialog, id)) SendMessageW(field, WM_SETTEXT, 0, LPARAM(path.c_str()));
    }
    PressOk(dialog);
  };
}

// Runs `choose` on a new thread in the program's apartment while the answerer plays the user.
template <typename Choose>
std::optional<std::u16string> RunChooser(Choose choose, std::function<void(HWND)> answer, bool* seen) {
  std::optional<std::u16string> result;
  std::thread ui([&] {
    tarn::win::ComApartment com;
    EXPECT_TRUE(com.Entered());
    tarn::LanguageTable language;
    tarn::win::FontSet fonts;
    tarn::win::Win32Dialogs dialogs(nullptr, language, fonts);
    DialogAnswerer answerer(GetCurrentThreadId(), answer);
    result = choose(dialogs);
    *seen = answerer.Seen();
  });
  ui.join();
  return result;
}

class Choosers : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    folder = fs::path(temp) / L"tarn-choosers";
    fs::create_directories(folder);
    for (const wchar_t* name : {L"ding.wav", L"notes.txt"}) {
      HANDLE file = CreateFileW((folder / name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
      ASSERT_NE(file, INVALID_HANDLE_VALUE);
      CloseHandle(file);
    }
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  fs::path folder;
};

}  // namespace

TEST_F(Choosers, TheSoundAndOpenFileChoosersReturnTheChosenFile) {
  const struct {
    std::uint32_t item;
    const wchar_t* file;
  } cases[] = {{128, L"ding.wav"}, {130, L"notes.txt"}, {129, L"notes.txt"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    const std::wstring path = (folder / c.file).wstring();
    bool seen = false;
    const auto chosen = RunChooser(
        [&](tarn::win::Win32Dialogs& dialogs) { return dialogs.ChooseFile(tarn::ButtonPage::ChooserFor(c.item)); },
        TypeFileName(path), &seen);
    EXPECT_TRUE(seen) << "the chooser never showed";
    ASSERT_TRUE(chosen.has_value());
    EXPECT_EQ(fs::path(tarn::ToWide(*chosen)), fs::path(path));
  }
}

TEST_F(Choosers, TheFileChooserCancelledReturnsNothing) {
  bool seen = false;
  const auto chosen = RunChooser(
      [](tarn::win::Win32Dialogs& dialogs) { return dialogs.ChooseFile(tarn::ButtonPage::ChooserFor(128)); },
      [](HWND dialog) { PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); }, &seen);
  EXPECT_TRUE(seen);
  EXPECT_FALSE(chosen.has_value());
}

// A document chooser with no folder of its own opens in the user's Documents, wherever the program runs from.
TEST_F(Choosers, ADocumentChooserStartsInDocuments) {
  wchar_t documents[MAX_PATH] = {};
  ASSERT_EQ(SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, SHGFP_TYPE_CURRENT, documents), S_OK);
  // Wine makes the folder only when the user first needs it.
  fs::create_directories(documents);
  const struct {
    const char* name;
    tarn::FileChooser chooser;
    fs::path expected;
  } cases[] = {
      {"no folder: Documents", {u"Profile (*.json)|*.json|", u"", u"json", u"", true}, documents},
      {"the folder last used wins", {u"Profile (*.json)|*.json|", u"", u"json", tarn::FromWide(folder.wstring()), true},
       folder},
  };
  for (const auto& c : cases) {
    bool seen = false;
    std::wstring shown;
    const auto chosen = RunChooser([&](tarn::win::Win32Dialogs& dialogs) { return dialogs.ChooseFile(c.chooser); },
                                   [&](HWND dialog) {
                                     wchar_t path[MAX_PATH] = {};
                                     SendMessageW(dialog, CDM_GETFOLDERPATH, MAX_PATH, LPARAM(path));
                                     shown = path;
                                     PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                                   },
                                   &seen);
    EXPECT_TRUE(seen) << c.name;
    EXPECT_FALSE(chosen.has_value()) << c.name;
    EXPECT_EQ(fs::path(shown), c.expected) << c.name;
  }
}

TEST_F(Choosers, TheFolderPickerReturnsTheChosenFolder) {
  // The picker of today's Windows: the user types the folder's path into its name field and confirms.
  bool seen = false;
  const auto chosen = RunChooser([](tarn::win::Win32Dialogs& dialogs) { return dialogs.ChooseFolder(); },
                                 TypeFileName(folder.wstring()), &seen);
  EXPECT_TRUE(seen) << "the folder picker never showed";
  ASSERT_TRUE(chosen.has_value());
  EXPECT_EQ(fs::path(tarn::ToWide(*chosen)), folder);
}
