// The one network context of a scene tree. Sockets made from it progress only inside poll(), which the
// main loop calls once per frame (also while paused), so no network work ever runs on another thread.
// The context must outlive every socket made from it.
#pragma once

#include <cstddef>
#include <memory>

namespace eng {

namespace net_detail {
struct ContextImpl;
}

class NetContext {
  public:
    NetContext();
    ~NetContext();
    NetContext(const NetContext&) = delete;
    NetContext& operator=(const NetContext&) = delete;

    // Runs the completions that are ready, at most max_handlers of them, without waiting. Returns how
    // many ran.
    size_t poll(size_t max_handlers = 4096);

    net_detail::ContextImpl& impl() { return *impl_; }

  private:
    std::unique_ptr<net_detail::ContextImpl> impl_;
};

}  // namespace eng
