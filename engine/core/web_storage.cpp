/*
 * Joins save requests so that at most one write to IndexedDB runs at a time. flush adds its
 * callback to waiting, start_write turns that list into the running batch, and
 * pf_web_storage_done, called from JavaScript when the write ends, answers the batch and starts
 * another if callers queued up meanwhile. Outside the browser flush does nothing.
 */
#include "engine/core/web_storage.h"

#include <utility>
#include <vector>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

namespace {

// Two saves in one frame (settings and progress) would otherwise start two writes of the same folder.
struct Flushes {
    bool running = false;
    std::vector<std::function<void(bool)>> current, waiting;
};

Flushes& flushes() {
    static Flushes f;
    return f;
}

// clang-format off
EM_JS(void, pf_web_storage_write, (), {
    FS.syncfs(false, function(err) {
        if (err) console.warn('[files] browser storage write failed: ' + err);
        Module['_pf_web_storage_done'](err ? 0 : 1);
    });
});
// clang-format on

void start_write() {
    Flushes& f = flushes();
    f.running = true;
    f.current = std::move(f.waiting);
    f.waiting.clear();
    pf_web_storage_write();
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void pf_web_storage_done(int ok) {
    Flushes& f = flushes();
    // Taken out before start_write refills current; otherwise the next batch would be answered
    // with this write's result.
    auto done = std::move(f.current);
    f.current.clear();
    f.running = false;
    if (!f.waiting.empty()) start_write();
    for (auto& d : done)
        if (d) d(ok != 0);
}

namespace eng {

bool WebStorage::present() {
    return true;
}

void WebStorage::flush(std::function<void(bool ok)> done) {
    flushes().waiting.push_back(std::move(done));
    if (!flushes().running) start_write();
}

}  // namespace eng

#else

namespace eng {

bool WebStorage::present() {
    return false;
}

void WebStorage::flush(std::function<void(bool ok)>) {}

}  // namespace eng

#endif
