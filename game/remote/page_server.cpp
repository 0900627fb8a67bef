/*
 * Runs a small set of connections through two phases, reading a request head and then sending the
 * answer, with step() advancing each one once per drain(). The answered flag separates the phases,
 * and a false result from step() removes the connection from conns_.
 */
#include "game/remote/page_server.h"

#include <algorithm>

#include "game/remote/page_request.h"

namespace pf {

void PageServer::serve(eng::TcpListener& listener) {
    uint64_t now = now_ms_();
    for (eng::TcpStream& s : listener.accept_some(MAX_CONNECTIONS)) {
        std::string address = s.remote_address();
        // Connections added earlier in this loop are counted too, so one batch cannot exceed the
        // limit per address.
        size_t same = size_t(
            std::count_if(conns_.begin(), conns_.end(), [&](const Conn& c) { return c.address == address; }));
        if (conns_.size() >= MAX_CONNECTIONS || same >= MAX_PER_ADDRESS) {
            s.close();
            continue;
        }
        conns_.push_back(Conn{std::move(s), address, {}, now});
    }
    drain();
}

void PageServer::drain() {
    uint64_t now = now_ms_();
    std::erase_if(conns_, [&](Conn& c) { return !step(c, now); });
}

void PageServer::stop() {
    std::erase_if(conns_, [](Conn& c) {
        if (c.answered) return false;
        c.stream.close();
        return true;
    });
}

bool PageServer::step(Conn& c, uint64_t now) {
    c.stream.poll();
    if (c.answered) {
        // Input that stays unread would turn our close into a reset that can destroy the answer.
        std::string ignored;
        c.stream.read_available(ignored, 65536);
        if (c.stream.status() != eng::TcpStream::Status::connected) return false;
        if (c.sent_at == 0 && c.stream.queued_bytes() == 0) c.sent_at = now ? now : 1;
        bool lingered = c.sent_at != 0 && now - c.sent_at >= LINGER_MS;
        // An answer queued at 1000 ms and seen drained at 1200 closes from 1700 on; one still
        // queued is dropped after 11000.
        if (lingered || now - c.answered_at > WRITE_MS) {
            c.stream.close();
            return false;
        }
        return true;
    }
    // Room for one byte beyond the limit lets the size check below tell an oversized head from one
    // that fits exactly.
    size_t room = PAGE_REQUEST_MAX_BYTES + 1 - std::min(c.buf.size(), PAGE_REQUEST_MAX_BYTES + 1);
    if (room > 0) c.stream.read_available(c.buf, room);
    // Tested before the peer's close, so a client that sends its request and shuts its send side
    // still gets an answer.
    if (std::optional<std::string> path = page_request_path(c.buf)) {
        c.stream.set_no_delay(true);
        std::string info = content_.info ? content_.info() : "{}";
        std::string page = content_.page ? content_.page() : "";
        // The cap must grow before the write, as the whole answer is queued at once; the 4096
        // extra bytes leave space for the head.
        c.stream.set_queue_cap(std::max<size_t>(eng::TcpStream::DEFAULT_QUEUE_CAP, page.size() + 4096));
        c.stream.write(page_answer(*path, page, info));
        c.stream.shutdown_send();
        c.answered = true;
        c.answered_at = now;
        c.buf.clear();
        return true;
    }
    if (c.stream.status() != eng::TcpStream::Status::connected || c.stream.peer_closed()) {
        c.stream.close();
        return false;
    }
    // Time counts from the accept, so a head that trickles in gains no extra time.
    if (now - c.accepted > HEAD_MS || c.buf.size() > PAGE_REQUEST_MAX_BYTES) {
        c.stream.close();
        return false;
    }
    return true;
}

}  // namespace pf
