/*
 * Runs the phone service from poll_frame: new sockets wait in pending_ until their hello, on_hello
 * moves them into a slot of ctrls_, and from there their messages reach the slot's pad.
 * Connections that end go through close_later into closing_, which poll_frame keeps pumping even
 * after stop. order_ lists the same slots as ctrls_ and both must change together, while
 * slot_of_id_ and names_ outlive a connection so that a returning phone finds its slot again.
 * Changes made inside the frame loops only set changed_, and the signal follows at the end of the
 * frame.
 */
#include "game/remote/remote.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/os.h"
#include "engine/input/input_server.h"
#include "engine/net/local_interfaces.h"
#include "engine/net/net_context.h"
#include "engine/scene/scene_tree.h"
#include "game/net/net_proto.h"
#include "game/net/net_proto_state.h"
#include "game/remote/controller_message.h"
#include "game/remote/origin_check.h"
#include "game/remote/phone_message_handler.h"
#include "game/remote/phone_text.h"
#include "game/remote/remote_defaults.h"
#include "game/remote/remote_page.h"

namespace pf {

namespace {

// Connections being closed stay until their close frame went out; past this many the oldest goes at once.
constexpr size_t MAX_CLOSING = 64;
// Bounds the accept work of one frame; further connections wait for a later one.
constexpr size_t ACCEPTS_PER_FRAME = 16;

eng::WsOptions phone_options() {
    eng::WsOptions o;
    o.max_message = REMOTE_MAX_MESSAGE;
    o.max_queue_bytes = REMOTE_MAX_QUEUE;
    return o;
}

}  // namespace

Remote::Remote(RemoteHooks hooks)
    : hooks_(std::move(hooks)),
      pages_([this] { return now(); },
             {[this] {
                  // The lambdas read the members at request time, so a screen name picked in start
                  // still reaches the page although pages_ is built earlier.
                  if (page_cache_.empty()) page_cache_ = RemotePage::html();
                  return page_cache_;
              },
              [this] {
                  // With the replace handler, invalid UTF-8 in the screen name becomes a
                  // replacement character; the default handler would throw in the middle of
                  // serving a request.
                  return nlohmann::json{{"screen", screen_name_}, {"ws", WS_PORT}, {"proto", PROTO}}.dump(
                      -1, ' ', false, nlohmann::json::error_handler_t::replace);
              }}),
      probes_(hooks_.probe_codec, [this] { return now(); }),
      random_(eng::Random::from_entropy()) {
    set_name(NODE_NAME);
    // Phones keep working in the pause menu: that is where they pick "VERDER" or "STOPPEN".
    process_mode = eng::ProcessMode::Always;
    // Needed for calls made while the node is outside a tree. It exists exactly when no network
    // hook was given, which is what lets network() dereference it as its last choice.
    if (!hooks_.network) own_network_ = std::make_unique<eng::SystemNetworkInfo>();
    if (!hooks_.probe_codec.decode)
        probes_ = ScreenProbe({[](const std::vector<uint8_t>& b) { return NetProto::decode(b); },
                               [](const eng::Dictionary& d) { return NetProto::encode(d); }},
                              [this] { return now(); });
    if (hooks_.host_name.empty()) hooks_.host_name = eng::Os::host_name();
}

Remote::~Remote() {
    shutdown();
}

const eng::NetworkInfo& Remote::network() const {
    if (hooks_.network) return *hooks_.network;
    // The LAN code's interface list, so both see the same machine (and tests can hand in one).
    if (tree()) return *NetProtoState::of(*tree()).network;
    return *own_network_;
}

uint64_t Remote::now() const {
    return hooks_.now_ms ? hooks_.now_ms() : eng::Clock::ticks_msec();
}

// Null while the node has neither a hook nor a tree; start then returns false and poll_frame skips
// the network poll.
eng::NetContext* Remote::context() {
    if (hooks_.context) return hooks_.context;
    if (tree()) return &tree()->ext<eng::NetContext>();
    return nullptr;
}

// ---------------- start and stop ----------------

bool Remote::start() {
    if (running_) return true;
    eng::NetContext* ctx = context();
    if (!ctx) return false;
    // Both listeners stay local until both ports are held, so a failure on either one releases the
    // other and leaves the service as it was.
    auto http = std::make_unique<eng::TcpListener>(*ctx);
    auto ws = std::make_unique<eng::TcpListener>(*ctx);
    std::error_code http_err = http->listen(HTTP_PORT);
    std::error_code ws_err = ws->listen(WS_PORT);
    if (http_err || ws_err) {
        char line[96];
        std::snprintf(line, sizeof line, "Remote: ports busy (%d/%d)", http_err.value(), ws_err.value());
        eng::Log::warning(line);
        return false;
    }
    http_ = std::move(http);
    ws_listener_ = std::move(ws);
    probe_ = std::make_unique<eng::UdpSocket>(*ctx);
    // A bind error only switches off the probe answers; phones can still connect through the page,
    // so start goes on.
    if (probe_->bind(PROBE_PORT)) probe_.reset();
    if (screen_name_.empty()) screen_name_ = make_default_screen_name();
    running_ = true;
    // An empty mode differs from both "drive" and "menu", and a timer at zero fires at once, so
    // the first frame after a start always sets and broadcasts the mode.
    mode_.clear();
    mode_t_ = 0.0;
    controllers_changed.emit();
    return true;
}

void Remote::stop() {
    if (!running_) return;
    shutdown();
    // The drops in shutdown have set this flag. Clearing it keeps a later start from announcing
    // the same change a second time in its first frame.
    changed_ = false;
    controllers_changed.emit();
}

// Everything stop does but the signal; the destructor must not call out.
void Remote::shutdown() {
    if (!running_) {
        // Reached when the service is destroyed after a stop: connections still waiting for their
        // close frame are let go at once.
        closing_.clear();
        return;
    }
    pages_.stop();
    // Works on a copy because drop erases from order_.
    for (int slot : std::vector<int>(order_)) drop(slot, true);
    for (Pending& p : pending_) close_later(std::move(p.ws), eng::WS_CLOSE_NORMAL);
    pending_.clear();
    http_.reset();
    ws_listener_.reset();
    probe_.reset();
    running_ = false;
    // Reservations last for one run, so after a restart phones get slots in the order of their
    // hellos. names_ is kept.
    slot_of_id_.clear();
}

std::string Remote::make_default_screen_name() const {
    std::string name =
        hooks_.default_screen_name ? hooks_.default_screen_name() : default_screen_name(tree());
    return utf8_cut(name, REMOTE_SCREEN_NAME_CHARS);
}

// ---------------- queries ----------------

std::vector<Remote::ControllerInfo> Remote::controllers() const {
    // ctrls_ is a map, so the list is ordered by slot number and not by who joined first.
    std::vector<ControllerInfo> out;
    for (const auto& [slot, e] : ctrls_) out.push_back({slot, DEVICE_BASE + slot, e.name, e.kind});
    return out;
}

std::vector<std::string> Remote::addresses() const {
    if (hooks_.addresses) return hooks_.addresses();
    if (!hooks_.network && tree()) return NetProto::local_ips(*tree());
    return NetProto::local_ips(network(), preferred_address_);
}

std::vector<std::string> Remote::ranked_addresses() const {
    if (hooks_.ranked_addresses) return hooks_.ranked_addresses();
    return NetProto::local_ips_ranked(network());
}

// The choice has three possible homes: the hook, the tree's shared state or this object. The last
// two are picked by the same test as in addresses(); change both together, or a choice lands where
// it is not read.
void Remote::set_preferred_address(const std::string& address) {
    if (hooks_.set_preferred_address)
        hooks_.set_preferred_address(address);
    else if (!hooks_.network && tree())
        NetProtoState::of(*tree()).preferred_ip = address;
    else
        preferred_address_ = address;
}

std::string Remote::page_url() const {
    std::vector<std::string> list = addresses();
    // Without any local address the URL falls back to loopback, which only opens on this machine.
    return "http://" + (list.empty() ? std::string("127.0.0.1") : list.front()) + ":" +
           std::to_string(HTTP_PORT);
}

bool Remote::is_remote_device(int device) const {
    return device >= DEVICE_BASE && device < DEVICE_BASE + MAX_CONTROLLERS;
}

std::string Remote::name_of_device(int device) const {
    auto it = names_.find(device - DEVICE_BASE);
    return it == names_.end() ? "" : it->second;
}

// Also works for a slot without a phone, whose name is then just remembered. Unlike a rename sent
// by a phone, this emits immediately, so the handlers run before the call returns.
void Remote::set_name_of_device(int device, const std::string& name) {
    if (!is_remote_device(device)) return;
    int slot = device - DEVICE_BASE;
    std::string clean = normalize_phone_name(name);
    names_[slot] = clean;
    if (auto it = ctrls_.find(slot); it != ctrls_.end()) {
        it->second.name = clean;
        send(slot, name_message(clean));
    }
    controllers_changed.emit();
}

void Remote::buzz(int device, int ms) {
    if (!is_remote_device(device) || ms <= 0) return;
    int slot = device - DEVICE_BASE;
    if (!ctrls_.count(slot)) return;
    // Keeps a pulse between 10 and 400 ms: 3 becomes 10 and 1000 becomes 400. Zero and negative
    // lengths were already ignored above.
    send(slot, buzz_message(std::clamp(ms, 10, 400)));
}

// ---------------- the frame ----------------

void Remote::_process(double dt) {
    poll_frame(dt);
}

void Remote::poll_frame(double scaled_dt) {
    // A stopped service still has work while close frames or page connections are unfinished; only
    // when both are gone does the frame cost nothing.
    if (!running_ && closing_.empty() && pages_.connection_count() == 0) return;
    if (eng::NetContext* ctx = context()) ctx->poll();
    pump_closing();
    if (!running_) {
        pages_.drain();
        return;
    }
    pages_.serve(*http_);
    accept_new();
    read_pending();
    read_phones();
    if (probe_) probes_.serve(*probe_, network(), [this] { return screen_info(); });
    mode_t_ -= std::max(0.0, scaled_dt);
    if (mode_t_ <= 0.0) {
        // The timer is reset rather than increased by the interval, so a frame of 1.0 s gives one
        // mode check and not four. A negative frame time counts as zero.
        mode_t_ = REMOTE_MODE_INTERVAL;
        update_mode();
    }
    // Handlers may stop the service or rename slots: they run only once the loops above are done.
    if (changed_) {
        // Cleared before the signal, so a change made by a handler is kept for the next frame.
        changed_ = false;
        controllers_changed.emit();
    }
}

eng::Dictionary Remote::screen_info() const {
    return eng::Dictionary{{"pf", "screen"},          {"name", screen_name_},
                           {"ws", int64_t(WS_PORT)},  {"http", int64_t(HTTP_PORT)},
                           {"proto", int64_t(PROTO)}, {"n", int64_t(ctrls_.size())}};
}

// A request without an Origin header passes; browsers send one with a WebSocket handshake, so it
// is pages that get compared. The host list is rebuilt for each request and therefore follows a
// changed address choice.
bool Remote::origin_allowed(const eng::WsRequest& request) const {
    if (!request.has_header("Origin")) return true;
    std::vector<std::string> hosts = addresses();
    for (const std::string& a : network().addresses()) hosts.push_back(a);
    hosts.push_back("127.0.0.1");
    hosts.push_back("localhost");
    if (!hooks_.host_name.empty()) hosts.push_back(hooks_.host_name);
    return origin_matches(request.header("Origin"), hosts, HTTP_PORT);
}

void Remote::accept_new() {
    for (eng::TcpStream& stream : ws_listener_->accept_some(ACCEPTS_PER_FRAME)) {
        std::string address = stream.remote_address();
        size_t from_there = size_t(std::count_if(pending_.begin(), pending_.end(),
                                                 [&](const Pending& p) { return p.address == address; }));
        // Of the 16 places for phones that have not said hello, one address can hold at most 4, so
        // a single device cannot fill them all.
        if (pending_.size() >= REMOTE_MAX_PENDING || from_there >= REMOTE_MAX_PENDING_PER_ADDRESS) {
            stream.close();
            continue;
        }
        eng::WebSocketConnection ws(std::move(stream), phone_options(),
                                    [this](const eng::WsRequest& r) { return origin_allowed(r) ? 0 : 403; });
        if (ws.state() == eng::WsState::closed) continue;
        pending_.push_back({std::move(ws), address, now()});
    }
}

void Remote::read_pending() {
    // Read after accept_new, so on a monotonic clock no accepted time lies beyond t and the
    // unsigned difference below cannot wrap. Entries are erased in place: i only moves on when the
    // current one stays.
    uint64_t t = now();
    for (size_t i = 0; i < pending_.size();) {
        Pending& p = pending_[i];
        if (p.ws.state() == eng::WsState::closed) {
            pending_.erase(pending_.begin() + long(i));
            continue;
        }
        if (p.ws.is_open()) {
            // At most one message a frame is taken from each waiting connection. Anything but a
            // hello is discarded and does not extend the deadline, which counts from the accept.
            if (std::optional<eng::WsMessage> m = p.ws.receive()) {
                std::optional<nlohmann::json> msg = parse_controller_message(m->data);
                if (msg && message_text(*msg, "t") == "hello") {
                    // The connection must be moved out before the erase, since p refers into
                    // pending_ and is invalid afterwards.
                    eng::WebSocketConnection ws = std::move(p.ws);
                    pending_.erase(pending_.begin() + long(i));
                    on_hello(std::move(ws), message_text(*msg, "id"), message_text(*msg, "name"),
                             message_text(*msg, "kind", "web"));
                    continue;
                }
            }
        }
        if (t - p.accepted > REMOTE_HELLO_MS) {
            close_later(std::move(p.ws), eng::WS_CLOSE_NORMAL);
            pending_.erase(pending_.begin() + long(i));
            continue;
        }
        ++i;
    }
}

void Remote::read_phones() {
    uint64_t t = now();
    // A copy again, because drop changes order_ during the loop.
    for (int slot : std::vector<int>(order_)) {
        auto it = ctrls_.find(slot);
        if (it == ctrls_.end()) continue;
        if (it->second.ws.state() == eng::WsState::closed) {
            drop(slot, false);
            continue;
        }
        // A phone that sends more than 64 messages keeps the rest for the next frame, so one busy
        // phone cannot hold up the others.
        for (int n = 0; n < REMOTE_MESSAGES_PER_FRAME; ++n) {
            std::optional<eng::WsMessage> m = it->second.ws.receive();
            if (!m) break;
            // Every message counts as a sign of life, whatever its content. After more than 10000
            // ms without one the slot is dropped, even if the socket still looks open.
            it->second.last = t;
            handle(slot, m->data);
        }
        if (t - it->second.last > REMOTE_SILENCE_MS) drop(slot, true);
    }
}

// Prefers a slot that is neither connected nor reserved. If there is none, the lowest unconnected
// slot loses its reservation: with all eight reserved and only 2 and 5 offline, a new phone gets
// 2, and the id that held 2 is treated as new on its next hello. Returns -1 when all eight are
// connected.
int Remote::free_slot() {
    auto reserved = [&](int slot) {
        return std::any_of(slot_of_id_.begin(), slot_of_id_.end(),
                           [&](const auto& r) { return r.second == slot; });
    };
    for (int s = 0; s < MAX_CONTROLLERS; ++s)
        if (!ctrls_.count(s) && !reserved(s)) return s;
    for (int s = 0; s < MAX_CONTROLLERS; ++s) {
        if (ctrls_.count(s)) continue;
        std::erase_if(slot_of_id_, [&](const auto& r) { return r.second == s; });
        return s;
    }
    return -1;
}

void Remote::on_hello(eng::WebSocketConnection ws, const std::string& hello_id, const std::string& hello_name,
                      const std::string& hello_kind) {
    std::string id = utf8_cut(hello_id, REMOTE_ID_CHARS);
    // Phones that send no id each get a random one; with a shared empty id every newcomer would
    // push out the previous phone.
    if (id.empty()) id = std::to_string(random_.randi64() >> 1);
    int slot = -1;
    if (auto r = slot_of_id_.find(id); r != slot_of_id_.end()) {
        slot = r->second;
        if (auto old = ctrls_.find(slot); old != ctrls_.end()) {
            // Told apart from an ordinary close, so the other tab does not reconnect and take it back.
            old->second.pad.release_all();
            close_later(std::move(old->second.ws), REMOTE_CLOSE_REPLACED, "replaced");
            // The old entry has to go before the emplace below, which does nothing when the key is
            // present. order_ loses the slot too, or it would be listed twice.
            ctrls_.erase(old);
            std::erase(order_, slot);
        }
    } else {
        slot = free_slot();
    }
    if (slot < 0) {
        ws.send_text(full_message());
        close_later(std::move(ws), eng::WS_CLOSE_NORMAL);
        return;
    }
    // drop leaves this reservation in place, which is how a phone that reconnects with the same id
    // returns to its slot.
    slot_of_id_[id] = slot;
    std::string name = normalize_phone_name(hello_name);
    names_[slot] = name;
    PadEventSink sink = hooks_.sink;
    if (!sink)
        sink = [this](eng::InputEvent ev) {
            // The tree is looked up for each event, so events are discarded while the node is
            // outside one.
            if (tree()) eng::InputServer::of(*tree()).parse_input_event(std::move(ev));
        };
    Entry entry{
        std::move(ws), id, name, printable_kind(hello_kind), now(), PhonePad(DEVICE_BASE + slot, sink)};
    // Copied because entry is moved from on the next line and the log still needs the kind.
    std::string kind = entry.kind;
    ctrls_.emplace(slot, std::move(entry));
    order_.push_back(slot);
    // send looks the slot up in ctrls_, so the greeting can only follow the emplace. Before the
    // first update_mode the phone is told "menu"; a different mode reaches it through the next
    // broadcast.
    send(slot, welcome_message(slot, screen_name_));
    send(slot, mode_message(mode_.empty() ? "menu" : mode_));
    char line[160];
    std::snprintf(line, sizeof line, "[remote] controller %d verbonden: '%s' (%s)", slot, name.c_str(),
                  kind.c_str());
    eng::Log::info(line);
    changed_ = true;
}

// The slot must be connected, as at() throws otherwise; read_phones has checked this before it
// calls.
void Remote::handle(int slot, const std::string& text) {
    Entry& e = ctrls_.at(slot);
    PhoneReply reply = handle_phone_text(text, e.pad);
    if (reply.name) {
        e.name = *reply.name;
        names_[slot] = e.name;
        changed_ = true;
    }
    if (reply.pong) send(slot, pong_message());
}

// Ends a connection but keeps the slot's name and reservation. `close` is false when the socket is
// already closed and no close frame can go out. The pad is released first, so that buttons held at
// that moment do not stay down in the game.
void Remote::drop(int slot, bool close) {
    auto it = ctrls_.find(slot);
    if (it == ctrls_.end()) return;
    it->second.pad.release_all();
    if (close) close_later(std::move(it->second.ws), eng::WS_CLOSE_NORMAL);
    ctrls_.erase(it);
    std::erase(order_, slot);
    eng::Log::info("[remote] controller " + std::to_string(slot) + " weg");
    changed_ = true;
}

void Remote::send(int slot, const std::string& text) {
    auto it = ctrls_.find(slot);
    if (it == ctrls_.end() || !it->second.ws.is_open()) return;
    // A phone that does not read fills its queue; the connection then closes and the next frame drops it.
    it->second.ws.send_text(text);
}

void Remote::broadcast(const std::string& text) {
    for (int slot : order_) send(slot, text);
}

void Remote::update_mode() {
    bool drive = hooks_.driving ? hooks_.driving() : match_is_driving(tree());
    std::string m = drive ? "drive" : "menu";
    // Phones hear about the mode only when it changes; one that joins in between gets the current
    // mode from on_hello.
    if (m == mode_) return;
    mode_ = m;
    broadcast(mode_message(m));
}

// Takes over the connection and keeps it alive until its close handshake is done, since destroying
// it right after close could lose the frame. One that is already closed is simply released.
void Remote::close_later(eng::WebSocketConnection ws, uint16_t code, std::string reason) {
    if (ws.state() == eng::WsState::closed) return;
    ws.close(code, std::move(reason));
    if (closing_.size() >= MAX_CLOSING) closing_.erase(closing_.begin());
    closing_.push_back(std::move(ws));
}

void Remote::pump_closing() {
    std::erase_if(closing_,
                  [](const eng::WebSocketConnection& ws) { return ws.state() == eng::WsState::closed; });
}

}  // namespace pf
