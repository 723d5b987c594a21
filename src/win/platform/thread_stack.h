#pragma once
// Gives back the part of the calling thread's stack that lies below what the thread uses.
//
// Wine clears the top 960 kB of every new thread's stack before the thread runs, which keeps that much
// memory resident for the thread's whole life, although a thread that waits (the driver's events, a pipe,
// the key hook) uses a few kilobytes of it. Windows commits a stack page only when the thread first
// touches it, so there the walk below finds only the pages in use, above the margin, and changes nothing.
// Header-only: the key-hook library calls it too.

#include <windows.h>

#include <cstdint>

namespace tarn::win {

// Gives back the committed read-write pages of the stack holding `position` that lie more than the margin
// below it. The caller makes sure no running code uses them: they are its own thread's, or the thread is
// held still.
inline void ReleaseStackBelow(std::uintptr_t position) {
  // Kept below the position: the frames of the calls made from there (a few hundred bytes down to the
  // system call) are there while the pages below are given back. What lies further down is no frame's.
  constexpr std::uintptr_t kMargin = 16 * 1024;
  MEMORY_BASIC_INFORMATION info{};
  if (!VirtualQuery(reinterpret_cast<void*>(position), &info, sizeof info)) return;
  const auto low = reinterpret_cast<std::uintptr_t>(info.AllocationBase);
  if (position - low <= kMargin) return;
  const std::uintptr_t top = (position - kMargin) & ~std::uintptr_t{0xFFF};
  for (std::uintptr_t at = low; at < top;) {
    if (!VirtualQuery(reinterpret_cast<void*>(at), &info, sizeof info)) return;
    const std::uintptr_t end = reinterpret_cast<std::uintptr_t>(info.BaseAddress) + info.RegionSize;
    const std::uintptr_t until = end < top ? end : top;
    // Only plain read-write pages: the guard page Windows (and Wine) keeps below the stack stays as it is.
    if (info.State == MEM_COMMIT && info.Protect == PAGE_READWRITE)
      VirtualAlloc(reinterpret_cast<void*>(at), until - at, MEM_RESET, PAGE_READWRITE);
    if (end <= at) return;
    at = until;
  }
}

// Called by a long-lived thread as it starts, and by a short-lived one as it ends (Wine frees an ended
// thread's stack only when another thread ends). The contents of the pages given back are discarded;
// a page touched again reads as zero.
inline void ReleaseStackBelowUse() {
  volatile char here = 0;
  ReleaseStackBelow(reinterpret_cast<std::uintptr_t>(&here));
}

// The same for every other thread of the process, from where each one stands: for the threads that the
// system's libraries start in the program (Wine's listener for device notifications), which never call the
// function above. Each thread is held still while its pages go, and only a stack its thread block names as
// its own is walked (never memory that a thread running on a stack of its own making would point into).
// Defined in thread_stack.cpp: the key-hook library has no use for it.
void ReleaseOtherThreadsStacks();

}  // namespace tarn::win
