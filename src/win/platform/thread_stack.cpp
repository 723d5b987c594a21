#include "win/platform/thread_stack.h"

#include <tlhelp32.h>
#include <winternl.h>

#include "win/platform/win_library.h"

namespace tarn::win {

namespace {

// What NtQueryInformationThread tells of a thread (ThreadBasicInformation): where its thread block is.
struct ThreadBasics {
  LONG exitStatus;
  PVOID threadBlock;
  CLIENT_ID client;
  ULONG_PTR affinity;
  LONG priority;
  LONG basePriority;
};
using QueryThread = LONG(NTAPI*)(HANDLE, int, PVOID, ULONG, PULONG);
constexpr int kThreadBasicInformation = 0;

// Gives back the stack of a thread held still, below where it stands; nothing when its stack pointer is not
// inside the stack its thread block names.
void ReleaseStackOf(HANDLE thread, QueryThread query) {
  ThreadBasics basics{};
  if (query(thread, kThreadBasicInformation, &basics, sizeof basics, nullptr) < 0 || !basics.threadBlock) return;
  CONTEXT context{};
  context.ContextFlags = CONTEXT_CONTROL;
  if (!GetThreadContext(thread, &context)) return;
  const auto* block = static_cast<const NT_TIB*>(basics.threadBlock);
  const auto base = reinterpret_cast<std::uintptr_t>(block->StackBase);
  const auto limit = reinterpret_cast<std::uintptr_t>(block->StackLimit);
  const std::uintptr_t position = context.Rsp;
  if (position < limit || position >= base) return;
  ReleaseStackBelow(position);
}

}  // namespace

void ReleaseOtherThreadsStacks() {
  const auto query = FindFunction<QueryThread>(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationThread");
  if (!query) return;
  HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return;
  const DWORD process = GetCurrentProcessId(), self = GetCurrentThreadId();
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
    if (entry.th32OwnerProcessID != process || entry.th32ThreadID == self) continue;
    HANDLE thread =
        OpenThread(THREAD_SUSPEND_RESUME | THREAD_GET_CONTEXT | THREAD_QUERY_INFORMATION, FALSE, entry.th32ThreadID);
    if (!thread) continue;
    // Held still while its pages go (GetThreadContext waits until the suspension took hold). Nothing done
    // meanwhile takes a lock the thread could hold: no heap, no loader, only the calls on memory pages.
    if (SuspendThread(thread) != static_cast<DWORD>(-1)) {
      ReleaseStackOf(thread, query);
      ResumeThread(thread);
    }
    CloseHandle(thread);
  }
  CloseHandle(snapshot);
}

}  // namespace tarn::win
