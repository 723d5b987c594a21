#pragma once
// Pictures a window will show first, decoded on a thread of their own while the window is being made: one
// core decodes while the other makes the window, so the wait for the window holds less of the decoding.

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "win/framework/gdi.h"

namespace tarn::win {

// While started, SharedResourceBitmap takes a picture from here, waiting for it if it is still being decoded.
// A look is laid over its normal look when that came before it in the list. One at a time in a process; used
// from the user-interface thread, which alone starts, ends and takes.
class PicturePrefetch {
 public:
  PicturePrefetch() = default;
  PicturePrefetch(const PicturePrefetch&) = delete;
  PicturePrefetch& operator=(const PicturePrefetch&) = delete;
  ~PicturePrefetch() { End(); }

  // Starts decoding `ids` at `percent`, in that order. Does nothing while another prefetch runs.
  void Start(std::vector<int> ids, int percent);
  // Stops the decoding and lets go what no one took; SharedResourceBitmap asks here no longer.
  void End();
  bool Started() const { return thread_.joinable(); }
  // The picture, taken out, when it is one of those started and not taken yet (waiting while it is being
  // decoded); null otherwise or when it could not be decoded.
  std::shared_ptr<const Bitmap> Take(int id, int percent);

 private:
  void Decode();

  struct Item {
    int id = 0;
    // Empty once taken.
    std::shared_ptr<const Bitmap> picture;
    bool done = false;
  };
  std::mutex mutex_;
  std::condition_variable decoded_;
  std::vector<Item> items_;
  int percent_ = 100;
  bool stop_ = false;
  std::thread thread_;
};

// What SharedResourceBitmap asks: the running prefetch's Take, or null when none runs.
std::shared_ptr<const Bitmap> TakePrefetched(int id, int percent);

}  // namespace tarn::win
