#pragma once
// What every fuzz target shares: a check that stops a libFuzzer run at the first broken invariant (so the
// input is kept), and reports to the native suite instead when it replays the corpus.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace tarn::fuzz {

using Target = int (*)(const std::uint8_t* data, std::size_t size);

// Set by the replaying test suite.
inline void (*onFailure)(const char* what) = nullptr;

inline void Check(bool condition, const char* what) {
  if (condition) return;
  if (onFailure) {
    onFailure(what);
    return;
  }
  std::fprintf(stderr, "invariant broken: %s\n", what);
  std::abort();
}

}  // namespace tarn::fuzz

#define TARN_CHECK(condition) ::tarn::fuzz::Check((condition), #condition)

// Each target defines tarn::fuzz::<Name> and, in a libFuzzer build, the entry point that runs it.
#ifdef TARN_FUZZ_REPLAY
#define TARN_FUZZ_ENTRY(function)
#else
#define TARN_FUZZ_ENTRY(function)                                                        \
  extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
    return function(data, size);                                                        \
  }
#endif
