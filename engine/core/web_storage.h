// The browser keeps the user's files in IndexedDB, which the page's file system writes to only when
// asked: every save asks, and hears back later whether the browser took it. Outside a browser files are
// on disk when written, so nothing is ever asked and no answer comes.
#pragma once

#include <functional>

namespace eng {

class WebStorage {
  public:
    // True only in the browser build, where saves need a flush.
    static bool present();
    // Starts writing the data folder to IndexedDB and returns at once; done(ok) follows from the
    // browser's event loop. Calls while one is running are joined into one more write after it.
    static void flush(std::function<void(bool ok)> done);
};

}  // namespace eng
