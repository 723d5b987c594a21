// Every staged binary carries the build's version, and each program its manifest with the rights it asks
// for: the configurator an administrator (its places are machine-wide), everything else the user's own.

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "windows/components_stage.h"

namespace {

// Copies each byte into one wide character, so only plain ASCII text such as the version string
// comes through unchanged.
std::wstring Widened(const char* ascii) { return std::wstring(ascii, ascii + strlen(ascii)); }

struct Binary {
  const wchar_t* file;
  const char* level;  // requested execution level, nullptr for a library (no manifest)
};

// A level means a program: it must be typed VFT_APP and carry a manifest asking for that level;
// nullptr means a library, typed VFT_DLL and with no manifest resource at all.
constexpr Binary kBinaries[] = {
    {L"TarnConfig.exe", "requireAdministrator"},
    {L"TarnConfigVirtual.exe", "asInvoker"},
    {L"TarnLaunch.exe", "asInvoker"},
    {L"ScreenGrab.exe", "asInvoker"},
    {L"tarnctl.exe", "asInvoker"},
    {L"vmouse.exe", "asInvoker"},
    {L"control_gallery.exe", "asInvoker"},
    {L"Harpin.dll", nullptr},
    {L"Flyout.dll", nullptr},
    {L"Portis.dll", nullptr},
};

// Reads from the 040904B0 string table (US English, Unicode). A missing value and an empty one
// both come back as an empty string.
std::wstring StringValue(std::vector<BYTE>& info, const wchar_t* name) {
  void* value = nullptr;
  UINT length = 0;
  const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
  if (!VerQueryValueW(info.data(), path.c_str(), &value, &length) || length == 0) return {};
  return std::wstring(static_cast<const wchar_t*>(value));
}

// Loaded only as data and as an image resource, so none of the binary's code runs. Manifest
// resource ID 1 is looked up, and a file that fails to load or has no such resource gives an empty
// string.
std::string ManifestOf(const std::wstring& path) {
  HMODULE module = LoadLibraryExW(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!module) return {};
  std::string text;
  if (HRSRC resource = FindResourceW(module, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24) /* RT_MANIFEST */)) {
    if (HGLOBAL loaded = LoadResource(module, resource))
      text.assign(static_cast<const char*>(LockResource(loaded)), SizeofResource(module, resource));
  }
  FreeLibrary(module);
  return text;
}

}  // namespace

TEST(VersionResources, EveryBinaryCarriesTheBuildsVersion) {
  const std::wstring version = Widened(TARN_VERSION);
  unsigned major = 0, minor = 0, patch = 0;
  // Exactly three unsigned numbers are required. For example, "2.5.7" gives major 2, minor 5 and
  // patch 7.
  ASSERT_EQ(sscanf(TARN_VERSION, "%u.%u.%u", &major, &minor, &patch), 3);
  for (const Binary& binary : kBinaries) {
    SCOPED_TRACE(std::string(binary.file, binary.file + wcslen(binary.file)));
    const std::wstring path = StagedFile(binary.file);
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &ignored);
    // A size of zero means the binary has no version resource, so the queries below would have
    // nothing to read.
    ASSERT_GT(size, 0u);
    std::vector<BYTE> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, info.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    ASSERT_GE(length, sizeof(VS_FIXEDFILEINFO));
    // MAKELONG(low, high) puts major in the high word, so 2.5 becomes 0x00020005.
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(minor, major));
    // Patch goes in the high word and a fourth part of 0 in the low word, so 7 becomes 0x00070000.
    EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(0, patch));
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(minor, major));
    EXPECT_EQ(fixed->dwFileType, binary.level ? DWORD(VFT_APP) : DWORD(VFT_DLL));
    EXPECT_EQ(StringValue(info, L"FileVersion"), version);
    EXPECT_EQ(StringValue(info, L"ProductVersion"), version);
    EXPECT_EQ(StringValue(info, L"ProductName"), L"Kelvo Tarn Mouse");
    EXPECT_EQ(StringValue(info, L"CompanyName"), L"Kelvo");
    EXPECT_EQ(StringValue(info, L"OriginalFilename"), binary.file);
    EXPECT_FALSE(StringValue(info, L"FileDescription").empty());
  }
}

TEST(VersionResources, ProgramsAskForTheirRightsInTheirManifest) {
  for (const Binary& binary : kBinaries) {
    SCOPED_TRACE(std::string(binary.file, binary.file + wcslen(binary.file)));
    const std::string manifest = ManifestOf(StagedFile(binary.file));
    if (!binary.level) {
      EXPECT_EQ(manifest, "");
      continue;
    }
    // Plain substring searches: the attribute must appear with exactly this quoting.
    EXPECT_NE(manifest.find(std::string("requestedExecutionLevel level=\"") + binary.level + "\""), std::string::npos)
        << manifest;
    EXPECT_NE(manifest.find("uiAccess=\"false\""), std::string::npos);
    // Common controls 6: the skinned controls and the system dialogs look as on the desktop around them.
    EXPECT_NE(manifest.find("Microsoft.Windows.Common-Controls"), std::string::npos);
    EXPECT_NE(manifest.find(std::string("version=\"") + TARN_VERSION + ".0\""), std::string::npos);
  }
}
