// Every input kept for the fuzz targets (their seeds and any crash found and mended) runs again here, with
// the targets' own checks, on every test run.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "fuzz_check.h"
#include "targets.h"

namespace {

namespace fs = std::filesystem;

std::string current;

TEST(FuzzCorpora, EveryKeptInputPassesItsTargetsChecks) {
  struct Target {
    const char* folder;
    tarn::fuzz::Target run;
  };
  const Target targets[] = {
      {"markup", tarn::fuzz::Markup},
      {"macro", tarn::fuzz::Macro},
      {"settings", tarn::fuzz::Settings},
      {"language", tarn::fuzz::Language},
      {"virtual_mouse", tarn::fuzz::VirtualMouseRequests},
      {"profile_document", tarn::fuzz::ProfileDocument},
  };
  tarn::fuzz::onFailure = [](const char* what) { ADD_FAILURE() << current << ": " << what; };
  for (const Target& target : targets) {
    const fs::path folder = fs::path(TARN_SOURCE_DIR) / "fuzz" / "corpus" / target.folder;
    std::size_t replayed = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
      std::ifstream in(entry.path(), std::ios::binary);
      const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      current = entry.path().string();
      target.run(bytes.data(), bytes.size());
      ++replayed;
    }
    EXPECT_GT(replayed, 0u) << folder;
  }
  tarn::fuzz::onFailure = nullptr;
}

}  // namespace
