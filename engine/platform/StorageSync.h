#pragma once

namespace engine {

// Tells the platform that a file of the data folder has just been written. On the desktop the
// file system keeps it; in the browser the data folder is a copy in memory of one kept in
// IndexedDB, which is brought up to date at once, so a tab closed or killed loses nothing but
// the last moment.
struct StorageSync {
  static void Written();
};

}  // namespace engine
