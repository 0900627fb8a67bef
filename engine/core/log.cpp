/*
 * Sends each line either to the newest live capture or to stdout or stderr, under one mutex.
 * Captures form a linked list through previous_, headed by active_capture, and that head may only
 * be touched with the lock held.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <mutex>

namespace eng {

namespace {
// Lines may come from the network thread too; one lock keeps them whole.
std::mutex& log_mutex() {
    // Built on first use, so logging works even during the start-up of other static objects.
    static std::mutex m;
    return m;
}
Log::Capture*& active_capture() {
    static Log::Capture* c = nullptr;
    return c;
}
}  // namespace

void Log::info(std::string_view text) {
    emit(Channel::Info, text);
}
void Log::warning(std::string_view text) {
    emit(Channel::Warning, text);
}

void Log::emit(Channel channel, std::string_view text) {
    std::lock_guard lock(log_mutex());
    if (Capture* c = active_capture()) {
        // add takes no lock itself: emit already holds it, and locking a std::mutex twice on one
        // thread is undefined.
        c->add({channel, std::string(text)});
        return;
    }
    std::FILE* out = channel == Channel::Warning ? stderr : stdout;
    if (channel == Channel::Warning) std::fputs("WARNING: ", out);
    std::fwrite(text.data(), 1, text.size(), out);
    std::fputc('\n', out);
    std::fflush(out);
}

Log::Capture::Capture() {
    std::lock_guard lock(log_mutex());
    previous_ = active_capture();
    active_capture() = this;
}

Log::Capture::~Capture() {
    std::lock_guard lock(log_mutex());
    if (active_capture() == this) {
        active_capture() = previous_;
        return;
    }
    // A capture destroyed out of order is unlinked from the middle, so no newer one keeps a
    // dangling previous_.
    for (Capture* c = active_capture(); c; c = c->previous_) {
        if (c->previous_ == this) {
            c->previous_ = previous_;
            return;
        }
    }
}

void Log::Capture::add(Line line) {
    lines_.push_back(std::move(line));
}

// Returns a copy, which stays valid while other threads go on logging.
std::vector<Log::Line> Log::Capture::lines() const {
    std::lock_guard lock(log_mutex());
    return lines_;
}

std::vector<std::string> Log::Capture::texts(Channel channel) const {
    std::lock_guard lock(log_mutex());
    std::vector<std::string> out;
    for (const auto& l : lines_)
        if (l.channel == channel) out.push_back(l.text);
    return out;
}

bool Log::Capture::contains(std::string_view fragment) const {
    std::lock_guard lock(log_mutex());
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

void Log::Capture::clear() {
    std::lock_guard lock(log_mutex());
    lines_.clear();
}

}  // namespace eng
