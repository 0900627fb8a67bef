/*
 * Wraps an ENet host so that the caller deals in handles instead of ENet's peer pointers. A slot
 * table runs parallel to ENet's peer array: connect() and service() open a new generation in a
 * slot, and the calls that take a handle resolve it through Impl::peer(), which refuses outdated
 * ones. Events come out of service(), which also moves the slots between their states and must
 * therefore be called regularly. Before a create call succeeds, and after destroy(), there is no
 * host, and the calls return empty or error results.
 */
#include "engine/net/enet_host.h"

#include <enet/enet.h>

#include <cerrno>
#include <mutex>

#include "engine/net/net_error.h"

namespace eng {

namespace {

// Starts the library once per process, even with several hosts or threads; the matching shutdown
// is registered only if the start succeeded.
void ensure_enet() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (enet_initialize() == 0) std::atexit(enet_deinitialize);
    });
}

// Our own view of a peer, kept beside ENet's state: it tells whether a handle was already given
// out and whether an event still concerns anyone.
enum class SlotState { idle, connecting, connected, disconnecting };

struct Slot {
    // Raised when a connection begins, not when it ends, so the first handle of a slot carries 1.
    uint32_t generation = 0;
    SlotState state = SlotState::idle;
};

}  // namespace

struct EnetHost::Impl {
    ENetHost* host = nullptr;
    std::vector<Slot> slots;
    EnetLimits limits;
    // Totals already taken from ENet. destroy() leaves them alone, so they run on if another host
    // is created in this object.
    uint64_t sent = 0;
    uint64_t received = 0;

    ~Impl() { destroy(); }

    void destroy() {
        if (!host) return;
        // Must come before the host is freed, or the bytes counted since the last take would be
        // lost.
        take_counters();
        enet_host_destroy(host);
        host = nullptr;
        slots.clear();
    }

    // ENet keeps 32-bit counters; move them into ours before they can wrap.
    void take_counters() {
        if (!host) return;
        sent += host->totalSentData;
        received += host->totalReceivedData;
        host->totalSentData = 0;
        host->totalReceivedData = 0;
    }

    // p must point into this host's peer array; the distance from its start is the slot number.
    uint32_t slot_of(const ENetPeer* p) const { return static_cast<uint32_t>(p - host->peers); }

    // Turns a handle into ENet's peer, or null if it is stale. If slot 2 has moved on to
    // generation 2, the handle {2, 1} fails the comparison; a slot that went idle refuses its last
    // handle even before it is reused.
    ENetPeer* peer(EnetPeerId id) const {
        if (!host || !id.valid() || id.slot >= slots.size()) return nullptr;
        const Slot& s = slots[id.slot];
        if (s.state == SlotState::idle || s.generation != id.generation) return nullptr;
        return &host->peers[id.slot];
    }

    // Claims a slot for a new connection. Raising the generation makes handles from earlier
    // connections in this slot fail in peer().
    EnetPeerId begin(ENetPeer* p) {
        Slot& s = slots[slot_of(p)];
        ++s.generation;
        s.state = SlotState::connecting;
        return {slot_of(p), s.generation};
    }

    std::error_code make(const ENetAddress* address, size_t peers, size_t channels, EnetLimits l) {
        // The old host goes first, which also frees its port for the new one; if creation then
        // fails, none is left.
        destroy();
        ensure_enet();
        // Cleared so that an error left by some earlier call isn't reported as the reason; if it
        // is still 0 after a failure, the general host_failed is returned.
        errno = 0;
        host = enet_host_create(address, peers, channels, 0, 0);
        if (!host) {
            int err = errno;
            return err ? std::error_code(err, std::system_category()) : make_error_code(NetErrc::host_failed);
        }
        limits = l;
        host->maximumPacketSize = l.max_packet;
        host->maximumWaitingData = l.max_waiting;
        // One slot per ENet peer, so that a slot number indexes both arrays.
        slots.assign(host->peerCount, {});
        return {};
    }
};

EnetHost::EnetHost() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, as the unique_ptr needs for deleting it. A moved-from
// object has no Impl, so it may only be assigned to or destroyed.
EnetHost::~EnetHost() = default;
EnetHost::EnetHost(EnetHost&&) noexcept = default;
EnetHost& EnetHost::operator=(EnetHost&&) noexcept = default;

std::error_code EnetHost::create_server(uint16_t port, size_t max_peers, size_t channels, EnetLimits limits) {
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    return impl_->make(&address, max_peers, channels, limits);
}

std::error_code EnetHost::create_client(size_t channels, EnetLimits limits) {
    // No address means ENet binds no fixed port. With a single peer, a second connect() gets an
    // invalid handle while the first connection holds the slot.
    return impl_->make(nullptr, 1, channels, limits);
}

EnetPeerId EnetHost::connect(const std::string& address, uint16_t port, size_t channels, uint32_t data) {
    if (!impl_->host) return {};
    ENetAddress a{};
    // Parses numeric text only, so there is no name lookup that could stall the frame. Bad text,
    // no host and no free peer all give an invalid handle.
    if (enet_address_set_host_ip(&a, address.c_str()) != 0) return {};
    a.port = port;
    ENetPeer* p = enet_host_connect(impl_->host, &a, channels, data);
    if (!p) return {};
    return impl_->begin(p);
}

std::vector<EnetEvent> EnetHost::service(size_t max_events) {
    std::vector<EnetEvent> out;
    if (!impl_->host) return out;
    // One pass over the socket a call: the first service sends what is queued and reads every datagram
    // waiting; the rest of the events are already in ENet's queues. Servicing again for each would try the
    // socket once more each time, two system calls for nothing on every frame.
    bool socket_read = false;
    // With max_events 0 the loop doesn't run and nothing is sent or read. Events beyond the limit
    // stay queued in ENet for a later call.
    while (out.size() < max_events) {
        ENetEvent e{};
        int r = socket_read ? enet_host_check_events(impl_->host, &e) : enet_host_service(impl_->host, &e, 0);
        socket_read = true;
        // 0 means no more events and a negative value an error; either way the events gathered so
        // far are returned.
        if (r <= 0) break;
        uint32_t slot = impl_->slot_of(e.peer);
        Slot& s = impl_->slots[slot];
        EnetEvent ev;
        ev.channel = e.channelID;
        ev.data = e.data;
        switch (e.type) {
            case ENET_EVENT_TYPE_CONNECT:
                // An outgoing connection was already begun in connect(), and its handle must stay
                // valid, so only an incoming one gets a new generation here.
                if (s.state != SlotState::connecting) impl_->begin(e.peer);
                s.state = SlotState::connected;
                ev.type = EnetEvent::Type::connect;
                ev.peer = {slot, s.generation};
                break;
            case ENET_EVENT_TYPE_DISCONNECT:
                // A peer dropped with disconnect_now is already idle; ENet says nothing more of it.
                if (s.state == SlotState::idle) continue;
                // The handle in the event is stale from here on: it can be compared with stored
                // ones, but sending to it fails.
                s.state = SlotState::idle;
                ev.type = EnetEvent::Type::disconnect;
                ev.peer = {slot, s.generation};
                break;
            case ENET_EVENT_TYPE_RECEIVE:
                ev.type = EnetEvent::Type::receive;
                ev.peer = {slot, s.generation};
                // The bytes are copied because the packet belongs to us and is freed on the next
                // line. The idle test comes after that, so a dropped message doesn't leak its
                // packet.
                ev.bytes.assign(e.packet->data, e.packet->data + e.packet->dataLength);
                enet_packet_destroy(e.packet);
                if (s.state == SlotState::idle) continue;
                break;
            default:
                continue;
        }
        out.push_back(std::move(ev));
    }
    impl_->take_counters();
    return out;
}

void EnetHost::flush() {
    if (!impl_->host) return;
    enet_host_flush(impl_->host);
    impl_->take_counters();
}

namespace {

// Unsequenced packets may be lost and may arrive in any order.
enet_uint32 flags_of(EnetDelivery d) {
    return d == EnetDelivery::reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED;
}

}  // namespace

std::error_code EnetHost::send(EnetPeerId id, uint8_t channel, std::span<const uint8_t> bytes,
                               EnetDelivery delivery) {
    EnetPeerId ids[] = {id};
    if (!impl_->host) return NetErrc::not_open;
    if (bytes.size() > impl_->limits.max_packet) return NetErrc::too_large;
    // Tested here to tell the errors apart, since send_many() reports nothing but a count. A peer
    // still connecting passes this test but is skipped there, which also ends as closed.
    if (!impl_->peer(id)) return NetErrc::closed;
    return send_many(ids, channel, bytes, delivery) == 1 ? std::error_code{}
                                                         : make_error_code(NetErrc::closed);
}

size_t EnetHost::send_many(std::span<const EnetPeerId> peers, uint8_t channel, std::span<const uint8_t> bytes,
                           EnetDelivery delivery) {
    if (!impl_->host || bytes.size() > impl_->limits.max_packet) return 0;
    ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), flags_of(delivery));
    if (!packet) return 0;
    size_t taken = 0;
    for (EnetPeerId id : peers) {
        ENetPeer* p = impl_->peer(id);
        // ENet's own state is asked, so peers still connecting or already leaving are skipped, as
        // are those with too few channels. A handle listed twice gets the bytes twice and counts
        // twice.
        if (!p || p->state != ENET_PEER_STATE_CONNECTED || channel >= p->channelCount) continue;
        if (enet_peer_send(p, channel, packet) == 0) ++taken;
    }
    // ENet frees a packet when its last peer has sent it; one that no peer took is ours to free.
    if (packet->referenceCount == 0) enet_packet_destroy(packet);
    return taken;
}

void EnetHost::disconnect(EnetPeerId id, uint32_t data) {
    if (ENetPeer* p = impl_->peer(id)) {
        // The handle stays valid until the disconnect event, but connected_peers() no longer lists
        // the peer.
        impl_->slots[id.slot].state = SlotState::disconnecting;
        enet_peer_disconnect(p, data);
    }
}

void EnetHost::disconnect_later(EnetPeerId id, uint32_t data) {
    if (ENetPeer* p = impl_->peer(id)) {
        impl_->slots[id.slot].state = SlotState::disconnecting;
        enet_peer_disconnect_later(p, data);
    }
}

void EnetHost::disconnect_now(EnetPeerId id, uint32_t data) {
    if (ENetPeer* p = impl_->peer(id)) {
        // No event will follow, so the slot is closed here and the handle goes stale at once.
        impl_->slots[id.slot].state = SlotState::idle;
        enet_peer_disconnect_now(p, data);
    }
}

void EnetHost::set_timeouts(EnetPeerId id, EnetTimeouts t) {
    if (ENetPeer* p = impl_->peer(id)) enet_peer_timeout(p, t.limit, t.min_ms, t.max_ms);
}

bool EnetHost::is_connected(EnetPeerId id) const {
    ENetPeer* p = impl_->peer(id);
    return p && p->state == ENET_PEER_STATE_CONNECTED;
}

std::string EnetHost::peer_address(EnetPeerId id) const {
    ENetPeer* p = impl_->peer(id);
    if (!p) return "";
    char buf[64] = {};
    if (enet_address_get_host_ip(&p->address, buf, sizeof buf) != 0) return "";
    return buf;
}

uint16_t EnetHost::peer_port(EnetPeerId id) const {
    ENetPeer* p = impl_->peer(id);
    return p ? p->address.port : 0;
}

std::vector<EnetPeerId> EnetHost::connected_peers() const {
    std::vector<EnetPeerId> out;
    for (uint32_t i = 0; i < impl_->slots.size(); ++i)
        if (impl_->slots[i].state == SlotState::connected) out.push_back({i, impl_->slots[i].generation});
    return out;
}

uint64_t EnetHost::bytes_sent() const {
    // Adds what ENet has counted since the last take_counters(), so the total is right between
    // frames too.
    return impl_->sent + (impl_->host ? impl_->host->totalSentData : 0);
}

uint64_t EnetHost::bytes_received() const {
    return impl_->received + (impl_->host ? impl_->host->totalReceivedData : 0);
}

bool EnetHost::is_open() const {
    return impl_->host != nullptr;
}

uint16_t EnetHost::local_port() const {
    if (!impl_->host) return 0;
    ENetAddress a{};
    // Asks the socket rather than remembering the requested port, so a server created with port 0
    // reports the one the system picked.
    if (enet_socket_get_address(impl_->host->socket, &a) != 0) return 0;
    return a.port;
}

const EnetLimits& EnetHost::limits() const {
    return impl_->limits;
}

void EnetHost::destroy() {
    impl_->destroy();
}

}  // namespace eng
