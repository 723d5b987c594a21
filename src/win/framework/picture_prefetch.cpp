#include "win/framework/picture_prefetch.h"

#include <map>
#include <utility>

#include "win/platform/thread_stack.h"
#include "win/res/picture_looks.h"

namespace tarn::win {
namespace {

// The prefetch SharedResourceBitmap asks; user-interface thread only.
PicturePrefetch*& Running() {
  static PicturePrefetch* running = nullptr;
  return running;
}

}  // namespace

void PicturePrefetch::Start(std::vector<int> ids, int percent) {
  if (Running() || thread_.joinable() || ids.empty()) return;
  items_.clear();
  for (const int id : ids) items_.push_back(Item{id, nullptr, false});
  percent_ = percent;
  stop_ = false;
  thread_ = std::thread([this] { Decode(); });
  Running() = this;
}

void PicturePrefetch::End() {
  if (Running() == this) Running() = nullptr;
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  thread_.join();
  items_.clear();
}

std::shared_ptr<const Bitmap> PicturePrefetch::Take(int id, int percent) {
  std::unique_lock lock(mutex_);
  if (percent != percent_) return nullptr;
  for (Item& item : items_) {
    if (item.id != id) continue;
    decoded_.wait(lock, [&item] { return item.done; });
    return std::move(item.picture);
  }
  return nullptr;
}

void PicturePrefetch::Decode() {
  // The normal looks decoded here, for the looks laid over them; held by this thread until it ends.
  std::map<int, std::shared_ptr<const Bitmap>> bases;
  for (std::size_t i = 0;; ++i) {
    int id = 0;
    {
      std::lock_guard lock(mutex_);
      if (stop_ || i >= items_.size()) break;
      id = items_[i].id;
    }
    Bitmap bitmap;
    const int base = resources::LookBaseOf(id);
    if (const auto found = bases.find(base); base && found != bases.end() && found->second) {
      bitmap = LoadResourceLook(id, *found->second, nullptr, percent_);
    } else {
      bitmap = LoadResourceBitmap(id, nullptr, percent_);
    }
    auto picture = bitmap ? std::make_shared<const Bitmap>(std::move(bitmap)) : nullptr;
    if (!base) bases[id] = picture;
    {
      std::lock_guard lock(mutex_);
      items_[i].picture = std::move(picture);
      items_[i].done = true;
    }
    decoded_.notify_all();
  }
  {
    // Stopped early: what was not decoded is not waited for (End comes from the only thread that waits).
    std::lock_guard lock(mutex_);
    for (Item& item : items_) item.done = true;
  }
  decoded_.notify_all();
  ReleaseStackBelowUse();
}

std::shared_ptr<const Bitmap> TakePrefetched(int id, int percent) {
  return Running() ? Running()->Take(id, percent) : nullptr;
}

}  // namespace tarn::win
