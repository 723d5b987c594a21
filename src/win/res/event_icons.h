#pragma once
// The macro lists' event icons as resources, by row kind as layout::skin_files::kEventIcons names their files.
// No Windows header: skingen renders them under these ids.

#include "win/res/resource.h"

namespace tarn::resources {

// Key release (2), key press (3), delay (4); normal and selected.
inline constexpr int kEventIconIds[3][2] = {{IDB_EVENT_UP_NORMAL, IDB_EVENT_UP_SELECTED},
                                            {IDB_EVENT_DOWN_NORMAL, IDB_EVENT_DOWN_SELECTED},
                                            {IDB_EVENT_DELAY_NORMAL, IDB_EVENT_DELAY_SELECTED}};

}  // namespace tarn::resources
