/*
 * Runs the joining side of a session as a small state machine around one link. join resolves the
 * address and starts connecting, poll says hello once the connection is up, and the host's welcome
 * fills in pid. Later messages go through dispatch, which checks their types, stores room, round
 * and snapshots, and emits the matching signal. A session ends through leave, fail or end_session,
 * all of which set ended_, and that stops dispatch until the next join.
 */
#include "game/net/net_client.h"

#include <chrono>
#include <cmath>
#include <utility>

#include "engine/scene/scene_tree.h"
#include "game/core/game.h"
#include "game/core/match_context.h"
#include "game/match/car_input.h"
#include "game/net/lan_checks.h"
#include "game/net/lan_messages.h"
#include "game/net/view_checks.h"

namespace pf {

namespace {

using Type = eng::Variant::Type;

// A steady clock, so that changing the device's time can't make the times given to the snapshot
// buffer jump.
double steady_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

NetClient::NetClient(NetClientOptions options) : eng::Node(NODE_NAME), options_(std::move(options)) {
    process_mode = eng::ProcessMode::Always;
    if (!options_.clock) options_.clock = steady_seconds;
    if (!options_.lookup) options_.lookup = std::make_shared<eng::SystemHostLookup>();
    if (!options_.open) options_.open = [](std::error_code& ec) { return EnetLink::client(2, ec); };
}

NetClient::~NetClient() {
    close_link();
}

// Hands the held display calls over and leaves the list empty, so they are delivered once.
// Clearing the flag stops further holding; later calls travel through hud_call alone.
std::vector<NetClient::HudCall> NetClient::claim_round() {
    round_unclaimed_ = false;
    return std::exchange(held_hud_, {});
}

double NetClient::now() const {
    return options_.clock();
}

Game* NetClient::game() const {
    return MatchContext::game_of(*this);
}

// ---------------------------------------------------------------- joining and leaving

void NetClient::join(const std::string& address, uint16_t port) {
    close_link();
    // Must be cleared before connecting, since dispatch ignores messages while it is set. The old
    // pid goes too, as poll reads it to tell a lost session from a failed connection.
    ended_ = false;
    pid = -1;
    std::string ip = address;
    if (!eng::is_ipv4_address(ip)) {
        std::optional<std::string> found = options_.lookup->ipv4_of(address);
        if (!found) return fail("address");
        ip = *found;
    }
    std::error_code ec;
    link_ = options_.open(ec);
    if (!link_) return fail("socket");
    // A valid peer means just that the attempt has begun. The connection counts as up when poll
    // gets the connect event.
    peer_ = link_->connect(ip, port, 2);
    if (!peer_.valid()) {
        close_link();
        return fail("connect");
    }
    // One wait covers both the connection and the welcome after it, so a host that accepts but
    // never answers also ends in a time-out.
    connect_left_ = WELCOME_WAIT;
    waiting_welcome_ = true;
}

void NetClient::leave() {
    if (link_ && peer_up_) {
        const Bytes bye = NetProto::encode(LanMessages::leave());
        link_->send(peer_, NetProto::CH_RELIABLE, bye, eng::EnetDelivery::reliable);
        // The goodbye has to be on its way before the disconnect, and the disconnect before
        // close_link destroys the link; hence the two flushes.
        link_->flush();
        link_->disconnect(peer_);
        link_->flush();
    }
    close_link();
    ended_ = true;
    waiting_welcome_ = false;
}

void NetClient::close_link() {
    link_.reset();
    peer_ = {};
    peer_up_ = false;
}

void NetClient::fail(const std::string& reason) {
    // The state is settled before the signal goes out, so a listener that calls join from inside
    // it doesn't get its new attempt marked as ended.
    ended_ = true;
    waiting_welcome_ = false;
    failed.emit(reason);
}

void NetClient::end_session(const std::string& reason) {
    ended_ = true;
    waiting_welcome_ = false;
    session_ended.emit(reason);
}

void NetClient::send(const eng::Dictionary& message, bool fast) {
    // Until the connect event has come, messages are dropped, not queued.
    if (!link_ || !peer_up_) return;
    const Bytes bytes = NetProto::encode(message);
    link_->send(peer_, fast ? NetProto::CH_FAST : NetProto::CH_RELIABLE, bytes,
                fast ? eng::EnetDelivery::unsequenced : eng::EnetDelivery::reliable);
    link_->flush();
}

void NetClient::say_hello() {
    std::string name = "SPELER", car = "rally";
    eng::Dictionary custom;
    if (Game* g = game()) {
        name = g->record().player_name;
        car = g->setup().player_car_id();
        custom = g->record().car_custom(car);
    }
    send(LanMessages::hello(name, car, custom));
}

// ---------------------------------------------------------------- every frame

void NetClient::_process(double dt) {
    poll(dt);
}

void NetClient::poll(double dt) {
    if (!link_) return;
    if (waiting_welcome_) {
        connect_left_ -= dt;
        if (connect_left_ <= 0) {
            // leave closes the link without emitting anything, so the listener hears one failure,
            // "timeout".
            leave();
            return fail("timeout");
        }
    }
    for (eng::EnetEvent& ev : link_->service(LAN_EVENTS_PER_FRAME)) {
        switch (ev.type) {
            case eng::EnetEvent::Type::connect:
                if (!(ev.peer == peer_)) break;
                peer_up_ = true;
                link_->set_timeouts(peer_, LAN_TIMEOUTS);
                say_hello();
                break;
            case eng::EnetEvent::Type::disconnect:
                close_link();
                if (!ended_) {
                    // With a pid the player had been welcomed, so the session was lost; without
                    // one, joining itself failed.
                    if (pid >= 0)
                        end_session("lost");
                    else
                        fail("connect");
                }
                return;
            case eng::EnetEvent::Type::receive:
                dispatch(NetProto::decode(ev.bytes));
                break;
        }
        // A handler may have left, or the message ended the session.
        if (!link_ || ended_) return;
    }
}

void NetClient::dispatch(const eng::Dictionary& m) {
    if (ended_) return;
    const eng::Variant& t = m.get("t");
    if (!t.is(Type::String)) return;
    const std::string type = t.as_string();
    if (type == "welcome") {
        if (!m.get("pid").is(Type::Int)) return;
        pid = int(m.get("pid").as_int());
        waiting_welcome_ = false;
        connected.emit(pid);
    } else if (type == "reject") {
        const eng::Variant& r = m.get("reason");
        fail(r.is(Type::String) ? r.as_string() : "?");
    } else if (type == "room") {
        if (!m.get("room").is(Type::Dictionary)) return;
        room = m.get("room").as_dict();
        room_changed.emit(room);
    } else if (type == "round") {
        if (!m.get("cfg").is(Type::Dictionary)) return;
        round_cfg = m.get("cfg").as_dict();
        // Snapshots of the previous round must not be blended with those of the new one. The flags
        // below are set before the signal, so a listener may already call claim_round from inside
        // it.
        snaps_.clear();
        in_match = true;
        round_unclaimed_ = true;
        held_hud_.clear();
        round_started.emit(round_cfg);
    } else if (type == "s") {
        if (LanChecks::snapshot(m)) snaps_.push(m, now());
    } else if (type == "hud") {
        if (!m.get("m").is(Type::String) || !m.get("a").is(Type::Array)) return;
        // Held and emitted both: the current listener may still be the old view. Beyond
        // HELD_HUD_CALLS a call is emitted but no longer held.
        if (round_unclaimed_ && held_hud_.size() < HELD_HUD_CALLS)
            held_hud_.push_back({m.get("m").as_string(), m.get("a").as_array()});
        hud_call.emit(m.get("m").as_string(), m.get("a").as_array());
    } else if (type == "ev") {
        const eng::Variant& p = m.get("p");
        if (!m.get("n").is(Type::String) || !p.is(Type::Vec3) || !m.get("s").is_number()) return;
        // Only a sound of the game's own table: a peer's name never reaches the sound player's lookups.
        if (!ViewChecks::sound_name(m.get("n").as_string())) return;
        eng::Vec3 at = p.as_vec3();
        // One NaN or infinite coordinate moves the whole sound to the origin, and it is still
        // played.
        if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z)) at = eng::Vec3(0.0f);
        if (Game* g = game()) g->event(m.get("n").as_string(), at, NetProto::real_or(m, "s", 1.0));
    } else if (type == "fx") {
        fx.emit(m);
    } else if (type == "end") {
        in_match = false;
        round_unclaimed_ = false;
        held_hud_.clear();
        match_ended.emit(m);
    } else if (type == "bye") {
        const eng::Variant& r = m.get("reason");
        end_session(r.is(Type::String) ? r.as_string() : "host_left");
    }
}

eng::Dictionary NetClient::sample() const {
    return snaps_.sample(now());
}

// ---------------------------------------------------------------- every physics step

void NetClient::_physics_process(double) {
    send_input();
}

void NetClient::send_input() {
    if (!in_match || !is_connected() || !peer_up_) return;
    Game* g = game();
    if (!g || !tree()) return;
    LiveControlSource src(*g, *tree());
    // Every local control steers this device's one car, the larger of touch and the rest.
    const CarControls c = read_car_controls(src, DEVICE_ANY, 1);
    const bool held = src.action_held("horn");
    // Counts presses, not steps: a horn held for 30 steps adds 1. Input travels unsequenced and
    // may get lost, but a running total is repeated in the next message, so a press outlives a
    // lost one.
    if (held && !horn_was_held_) ++horn_;
    horn_was_held_ = held;
    send(LanMessages::input(c.steer, c.throttle, c.boost, horn_ + g->touch().touch_horn), true);
}

}  // namespace pf
