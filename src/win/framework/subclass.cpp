#include "win/framework/subclass.h"

#include <vector>

namespace tarn::win {
namespace {

// Found by its name while someone else's procedure sits in front of ours (rare: the fast way is the user
// data, once the window procedure says the chain is ours).
constexpr wchar_t kChainProperty[] = L"TarnSubclassChain";

struct Link {
  SubclassHandler handler;
  UINT_PTR id;
  DWORD_PTR data;
  bool removed;
};

struct Chain {
  WNDPROC original = nullptr;
  // Oldest first; a message goes from the back to the front.
  std::vector<Link> links;
  // The link the next pass reaches (an index into links); -1: the window's own procedure.
  int next = -1;
  // Messages of this window being handled, one inside the other; links are only erased when none is.
  int depth = 0;
  bool destroyed = false;
};

LRESULT CALLBACK ChainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

bool OfThisProcess(HWND window) {
  DWORD process = 0;
  return GetWindowThreadProcessId(window, &process) != 0 && process == GetCurrentProcessId();
}

Chain* ChainOf(HWND window) {
  if (!window || !OfThisProcess(window)) return nullptr;
  const LONG_PTR data = GetWindowLongPtrW(window, GWLP_USERDATA);
  if (GetWindowLongPtrW(window, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&ChainProc)) {
    return reinterpret_cast<Chain*>(data);
  }
  // Without user data the window has no chain (a window being made, or one never given a handler).
  return data != 0 ? static_cast<Chain*>(GetPropW(window, kChainProperty)) : nullptr;
}

// The chain's record leaves the window and is freed.
void Forget(HWND window, Chain* chain) {
  SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  RemovePropW(window, kChainProperty);
  delete chain;
}

// The chain leaves the window: its procedure back as it was when nobody came after us, else it stays a
// pass-through that the later procedure still calls.
void Retire(HWND window, Chain* chain) {
  if (GetWindowLongPtrW(window, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(&ChainProc)) return;
  SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(chain->original));
  Forget(window, chain);
}

// The live link of `handler` with `id`, or null.
Link* LiveLink(Chain& chain, SubclassHandler handler, UINT_PTR id) {
  for (Link& link : chain.links) {
    if (!link.removed && link.handler == handler && link.id == id) return &link;
  }
  return nullptr;
}

void Tidy(HWND window, Chain* chain) {
  if (chain->depth != 0) return;
  std::erase_if(chain->links, [](const Link& link) { return link.removed; });
  if (chain->links.empty()) Retire(window, chain);
}

LRESULT PassOn(Chain* chain, HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  while (chain->next >= 0) {
    const Link link = chain->links[static_cast<std::size_t>(chain->next--)];
    if (!link.removed) return link.handler(window, message, wParam, lParam, link.id, link.data);
  }
  return CallWindowProcW(chain->original, window, message, wParam, lParam);
}

LRESULT CALLBACK ChainProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Chain* chain = ChainOf(window);
  if (!chain) return DefWindowProcW(window, message, wParam, lParam);
  const int outer = chain->next;
  chain->next = static_cast<int>(chain->links.size()) - 1;
  ++chain->depth;
  const LRESULT result = PassOn(chain, window, message, wParam, lParam);
  --chain->depth;
  chain->next = outer;
  if (message == WM_NCDESTROY) chain->destroyed = true;
  if (chain->depth == 0 && chain->destroyed) {
    // The window is gone: whatever procedure is in front, nothing calls this chain again.
    Forget(window, chain);
  } else {
    Tidy(window, chain);
  }
  return result;
}

}  // namespace

bool AddSubclass(HWND window, SubclassHandler handler, UINT_PTR id, DWORD_PTR data) {
  if (!window || !handler || !OfThisProcess(window)) return false;
  if (Chain* chain = ChainOf(window)) {
    if (Link* same = LiveLink(*chain, handler, id)) {
      same->data = data;
    } else {
      chain->links.push_back(Link{handler, id, data, false});
    }
    return true;
  }
  if (GetWindowLongPtrW(window, GWLP_USERDATA) != 0) return false;
  auto* chain = new Chain;
  chain->links.push_back(Link{handler, id, data, false});
  if (!SetPropW(window, kChainProperty, chain)) {
    delete chain;
    return false;
  }
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(chain));
  chain->original = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ChainProc)));
  if (!chain->original) {
    Forget(window, chain);
    return false;
  }
  return true;
}

void RemoveSubclass(HWND window, SubclassHandler handler, UINT_PTR id) {
  Chain* chain = ChainOf(window);
  if (!chain) return;
  for (Link& link : chain->links) {
    if (link.handler == handler && link.id == id) link.removed = true;
  }
  Tidy(window, chain);
}

bool FindSubclass(HWND window, SubclassHandler handler, UINT_PTR id, DWORD_PTR* data) {
  Chain* chain = ChainOf(window);
  const Link* link = chain ? LiveLink(*chain, handler, id) : nullptr;
  if (link && data) *data = link->data;
  return link != nullptr;
}

LRESULT NextSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Chain* chain = ChainOf(window);
  if (!chain) return DefWindowProcW(window, message, wParam, lParam);
  return PassOn(chain, window, message, wParam, lParam);
}

}  // namespace tarn::win
