/*
 * Runs the server side of a LAN game and owns the room record that clients are shown. poll turns
 * link events into connections, admissions, requests and departures; changes to the room end in
 * send_room, which sends the whole record to the admitted peers and then signals this device.
 * conns_ holds connections by peer, admitted or not, while peers maps a player id to its
 * connection, and the two must be kept in step. Handlers can run listeners that stop the server,
 * so link_ is checked again after them.
 */
#include "game/net/net_host.h"

#include <algorithm>
#include <chrono>

#include "engine/core/translation.h"
#include "engine/core/utf8.h"
#include "engine/net/net_context.h"
#include "engine/net/net_error.h"
#include "engine/scene/scene_tree.h"
#include "game/core/catalog.h"
#include "game/core/game.h"
#include "game/core/match_context.h"
#include "game/match/arena.h"
#include "game/match/car.h"
#include "game/net/lan_checks.h"
#include "game/net/lan_messages.h"
#include "game/net/net_proto_state.h"

namespace pf {

namespace {

using Type = eng::Variant::Type;

double steady_seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool known_car(const std::string& id) {
    return std::any_of(CARS.begin(), CARS.end(), [&](const CarInfo& c) { return c.id == id; });
}

constexpr size_t ROOM_NAME_MAX = 24;

}  // namespace

NetHost::NetHost(NetHostOptions options) : eng::Node(NODE_NAME), options_(std::move(options)) {
    // The server is polled while the game is paused: LAN play never pauses.
    process_mode = eng::ProcessMode::Always;
    if (!options_.clock) options_.clock = steady_seconds;
    if (!options_.open)
        options_.open = [](uint16_t port, std::error_code& ec) {
            return EnetLink::server(port, MAX_CONNECTIONS, CHANNELS, ec);
        };
}

// stop returns at once when there is no link, so running it here after _exit_tree does no harm.
NetHost::~NetHost() {
    stop();
}

void NetHost::_exit_tree() {
    stop();
}

double NetHost::now() const {
    return options_.clock();
}

Game* NetHost::game() const {
    return MatchContext::game_of(*this);
}

std::string NetHost::locale() const {
    if (tree())
        if (const eng::Translation* tr = tree()->find_ext<eng::Translation>(); tr && !tr->locale().empty())
            return tr->locale();
    return "nl";
}

// A reference into the room record itself: what is changed through it is what the next send_room
// sends.
eng::Array& NetHost::players() {
    return room["players"].array_ref();
}

const eng::Array& NetHost::players() const {
    return room.get("players").as_array();
}

// The pointer leads into the room's player list, so don't keep it across an insertion or removal
// there. It is nullptr for an unknown id.
eng::Dictionary* NetHost::player(int pid) {
    for (eng::Variant& p : players())
        if (p.as_dict().get_int("pid", -1) == pid) return &p.dict_ref();
    return nullptr;
}

// ---------------------------------------------------------------- opening and closing

std::error_code NetHost::start(const std::string& name, const std::string& mode, const std::string& table,
                               int size, const eng::Dictionary& own) {
    stop();
    std::error_code ec;
    link_ = options_.open(options_.port, ec);
    // An opener may fail without filling in ec; a general error is returned then, as an empty code
    // would read as success.
    if (!link_) return ec ? ec : eng::make_error_code(eng::NetErrc::host_failed);
    // This device's own player has id 0 and team 0 and comes first in the list. It gets no entry
    // in peers, so broadcasts don't go to it.
    eng::Array list{LanMessages::room_player(0, own.get_string("name"), own.get_string("car", "rally"),
                                             LanChecks::custom(own.get("custom")), 0)};
    room = LanMessages::room_record(name, mode, table, size, "wait", locale(), list);
    if (Game* g = game())
        sound_connection_ =
            g->sfx_event.connect(this, [this](std::string n, eng::Vec3 p, double s) { on_sound(n, p, s); });
    if (options_.discovery && tree())
        announcer_ = std::make_unique<GameAnnouncer>(tree()->ext<eng::NetContext>(),
                                                     *NetProtoState::of(*tree()).network, *options_.discovery,
                                                     [this] { return uint64_t(now() * 1000.0); });
    room_changed.emit(room);
    return {};
}

// Built anew from the room at each call, so player count and status are current. While the link is
// open the port is the one really bound, which may differ from the configured one.
eng::Dictionary NetHost::announcement() const {
    return LanMessages::game_info(room.get_string("name"), room.get_string("mode"), room.get_string("table"),
                                  int(room.get_array("players").size()), NetProto::max_players(mode()),
                                  status(), link_ ? link_->local_port() : options_.port);
}

void NetHost::stop(const std::string& reason) {
    if (!link_) return;
    std::vector<eng::EnetPeerId> to = admitted();
    const Bytes bye = NetProto::encode(LanMessages::bye(reason));
    // The goodbye is queued ahead of the disconnects, and both are flushed before the link is
    // destroyed, because no later poll would send them.
    link_->send_many(to, NetProto::CH_RELIABLE, bye, eng::EnetDelivery::reliable);
    link_->flush();
    for (eng::EnetPeerId p : to) link_->disconnect_later(p);
    link_->flush();
    link_.reset();
    announcer_.reset();
    sound_connection_.disconnect();
    conns_.clear();
    peers.clear();
    inputs.clear();
    arena_ = nullptr;
    arena_life_.reset();
    bodies_.clear();
}

// ---------------------------------------------------------------- polling

void NetHost::_process(double dt) {
    poll();
    // Comes after poll, which may have stopped the server and removed the announcer.
    if (announcer_ && link_) announcer_->poll(dt, announcement());
}

void NetHost::poll() {
    if (!link_) return;
    for (eng::EnetEvent& ev : link_->service(LAN_EVENTS_PER_FRAME)) {
        if (!link_) return;  // a handler stopped the server
        switch (ev.type) {
            case eng::EnetEvent::Type::connect:
                // A connection is not a player yet. The time stored here starts its wait for a
                // hello.
                conns_[key(ev.peer)] = Conn{ev.peer, now()};
                link_->set_timeouts(ev.peer, LAN_TIMEOUTS);
                break;
            case eng::EnetEvent::Type::disconnect:
                // departure looks the peer up in conns_, so the entry may be erased only after it.
                departure(ev.peer);
                conns_.erase(key(ev.peer));
                break;
            case eng::EnetEvent::Type::receive:
                handle(ev.peer, ev.bytes);
                break;
        }
    }
    if (!link_) return;
    const double t = now();
    for (auto it = conns_.begin(); it != conns_.end();) {
        // A negative pid covers connections that never said hello and those refused or departed,
        // so one that doesn't close by itself is cut off here.
        if (it->second.pid < 0 && t - it->second.since >= HELLO_WAIT) {
            link_->disconnect_now(it->second.id);
            it = conns_.erase(it);
        } else {
            ++it;
        }
    }
}

void NetHost::handle(eng::EnetPeerId peer, std::span<const uint8_t> bytes) {
    auto it = conns_.find(key(peer));
    if (it == conns_.end() || it->second.refused) return;
    Conn& c = it->second;
    const eng::Dictionary m = NetProto::decode(bytes);
    const eng::Variant& t = m.get("t");
    if (!t.is(Type::String)) return;
    const std::string type = t.as_string();
    if (type == "hello") {
        admit(c, m);
        return;
    }
    // From here on a message needs a player. The id comes from the connection, never from the
    // message, so a client can't act for someone else.
    if (c.pid < 0) return;
    const int pid = c.pid;
    if (type == "in") {
        // The newest input replaces the one before; nothing is queued, so a burst of messages
        // can't build up delay.
        inputs[pid] = LanChecks::input(m);
    } else if (type == "car") {
        // Car and team requests draw on the same allowance per connection, since each accepted one
        // can send the whole room to everybody. Input and ready messages don't count towards it.
        if (!c.requests.admit(now())) return;
        const eng::Variant& car = m.get("car");
        set_car(pid, car.is(Type::String) ? car.as_string() : "rally", LanChecks::custom(m.get("custom")));
    } else if (type == "team") {
        if (c.requests.admit(now())) swap_team(pid);
    } else if (type == "ready") {
        ready_pids_.insert(pid);
    } else if (type == "leave") {
        departure(peer);
        // The check is needed because departure signals a room change, and a listener may have
        // stopped the server.
        if (link_) link_->disconnect_later(peer);
    }
}

// ---------------------------------------------------------------- admission

void NetHost::refuse(Conn& c, const std::string& reason) {
    // Marked first, so handle ignores whatever this peer still sends. The later disconnect lets
    // the queued reason go out before the connection closes.
    c.refused = true;
    send_to(c.id, LanMessages::reject(reason));
    link_->disconnect_later(c.id);
}

void NetHost::admit(Conn& c, const eng::Dictionary& hello) {
    // A client of this game says hello once; a second one on an admitted connection changes nothing.
    if (c.pid >= 0) return;
    const eng::Variant& proto = hello.get("proto");
    // The first test that fails gives the reason: a client with another protocol hears "version"
    // even if the room is also full.
    if (!proto.is(Type::Int) || proto.as_int() != NetProto::PROTOCOL) return refuse(c, "version");
    if (status() != "wait") return refuse(c, "started");
    if (int(players().size()) >= NetProto::max_players(mode())) return refuse(c, "full");

    // The lowest free id from 1 up: with players 0, 1 and 3 the newcomer becomes 2.
    int pid = 1;
    while (player(pid)) ++pid;
    int counts[2] = {0, 0};
    for (const eng::Variant& p : players()) ++counts[p.as_dict().get_int("team") == 1 ? 1 : 0];
    // The smaller team gets the newcomer, and a tie goes to team 1. With only the host in team 0
    // the counts are 1 and 0, so the first guest joins team 1; at 1 and 2 the next one joins team
    // 0.
    const int team = counts[0] < counts[1] ? 0 : 1;
    const eng::Variant& car = hello.get("car");
    const std::string wanted = car.is(Type::String) ? car.as_string() : "rally";
    players().push_back(LanMessages::room_player(pid, LanChecks::player_name(hello.get("name"), pid),
                                                 free_car(wanted, pid),
                                                 LanChecks::custom(hello.get("custom")), team));
    // Both records are filled before anything is sent, as send_room reaches just the peers listed
    // there. The welcome goes first on the same reliable channel, so the client knows its id when
    // the room arrives.
    c.pid = pid;
    peers[pid] = c.id;
    send_to(c.id, LanMessages::welcome(pid));
    send_room();
}

// The player's own entry is skipped, so asking again for the car they have keeps it. An unknown id
// counts as "rally"; if the car is taken, the first free one in CARS is given, and with none free
// the wanted one is shared.
std::string NetHost::free_car(const std::string& wanted, int pid) const {
    std::set<std::string> taken;
    for (const eng::Variant& p : players())
        if (p.as_dict().get_int("pid", -1) != pid) taken.insert(p.as_dict().get_string("car"));
    const std::string id = known_car(wanted) ? wanted : "rally";
    if (!taken.count(id)) return id;
    for (const CarInfo& c : CARS)
        if (!taken.count(std::string(c.id))) return std::string(c.id);
    return id;
}

// ---------------------------------------------------------------- room changes

bool NetHost::can_start() const {
    return status() == "wait" && !players().empty();
}

void NetHost::set_car(int pid, const std::string& car, const eng::Dictionary& custom) {
    if (status() != "wait") return;
    eng::Dictionary* p = player(pid);
    if (!p) return;
    const std::string id = free_car(car, pid);
    p->set("car", id);
    p->set("custom", LanChecks::custom(custom));
    // The player may have been given another car than asked for; the room message is how they find
    // out.
    send_room();
}

void NetHost::swap_team(int pid) {
    if (mode() != "teams" || status() != "wait") return;
    eng::Dictionary* p = player(pid);
    if (!p) return;
    const int other = p->get_int("team") == 1 ? 0 : 1;
    int count = 0;
    for (const eng::Variant& q : players()) count += q.as_dict().get_int("team") == other ? 1 : 0;
    // A team holds two at most. A swap into a full team is dropped without an answer.
    if (count >= 2) return;
    p->set("team", other);
    send_room();
}

void NetHost::set_room_options(const eng::Dictionary& o) {
    if (status() != "wait") return;
    const eng::Variant& m = o.get("mode");
    // Each option is taken on its own: a missing key, wrong type or unknown value leaves that
    // setting as it was and doesn't block the others.
    if (m.is(Type::String) &&
        std::find(NetProto::MODES.begin(), NetProto::MODES.end(), m.as_string()) != NetProto::MODES.end())
        room.set("mode", m);
    const eng::Variant& t = o.get("table");
    if (t.is(Type::String) &&
        std::find(NetProto::TABLES.begin(), NetProto::TABLES.end(), t.as_string()) != NetProto::TABLES.end())
        room.set("table", t);
    // Clamped as 64 bits before narrowing, so a huge number can't wrap into range: 7 becomes 2 and
    // -1 becomes 0.
    if (o.get("size").is(Type::Int)) room.set("size", int(std::clamp<int64_t>(o.get("size").as_int(), 0, 2)));
    if (o.get("name").is(Type::String))
        room.set("name", eng::utf8_prefix(o.get("name").as_string(), ROOM_NAME_MAX));

    eng::Array& list = players();
    // The new mode may allow fewer players. Newcomers are appended, so the latest to join go first
    // and the host, at the front, goes last.
    while (int(list.size()) > NetProto::max_players(mode())) {
        const int pid = int(list.back().as_dict().get_int("pid", -1));
        list.pop_back();
        auto it = peers.find(pid);
        if (it == peers.end()) continue;
        const eng::EnetPeerId peer = it->second;
        send_to(peer, LanMessages::bye("full"));
        link_->disconnect_later(peer);
        // The connection belongs to nobody now: its disconnect is no departure.
        peers.erase(it);
        inputs.erase(pid);
        if (auto c = conns_.find(key(peer)); c != conns_.end()) {
            c->second.pid = -1;
            c->second.refused = true;
            c->second.since = now();
        }
    }
    rebalance_teams();
    send_room();
}

// Walks the list in order and moves a player whose team already has two. Teams 0, 0, 0, 1 become
// 0, 0, 1, 1: the third is moved, and the fourth still fits.
void NetHost::rebalance_teams() {
    int counts[2] = {0, 0};
    for (eng::Variant& v : players()) {
        eng::Dictionary& p = v.dict_ref();
        int team = p.get_int("team") == 1 ? 1 : 0;
        if (counts[team] >= 2) {
            team = 1 - team;
            p.set("team", team);
        }
        ++counts[team];
    }
}

// ---------------------------------------------------------------- departures

void NetHost::departure(eng::EnetPeerId peer) {
    auto c = conns_.find(key(peer));
    if (c == conns_.end() || c->second.pid < 0) return;
    const int pid = c->second.pid;
    // Gone from the room, the connection has the wait for a hello again to close in good order.
    c->second.pid = -1;
    c->second.refused = true;
    c->second.since = now();
    auto it = peers.find(pid);
    // Only the connection still recorded for the player id speaks for that player.
    if (it == peers.end() || !(it->second == peer)) return;
    peers.erase(it);
    inputs.erase(pid);
    ready_pids_.erase(pid);
    // During play the room entry stays and the computer takes over the player's car. Outside play
    // the entry is removed, which frees the id, the car and the place in the team.
    if (status() == "play") {
        left_pids.insert(pid);
        if (Arena* a = arena()) {
            Game* g = game();
            for (Car* car : a->cars)
                if (car->player_index == pid)
                    take_over(*car, g ? g->ai_difficulty() : 1, a->_ts, a->rng().randi64());
            std::string name;
            if (const eng::Dictionary* p = player(pid)) name = p->get_string("name");
            std::string text = a->tr("%s IS WEG: DE COMPUTER RIJDT");
            // Only the first %s is replaced, as plain text, so a percent sign in a player's name
            // has no effect. A translation without %s is shown as it is.
            if (size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, name);
            a->_hud_call("show_toast", {text});
        }
    } else {
        eng::Array& list = players();
        list.erase(
            std::remove_if(list.begin(), list.end(),
                           [pid](const eng::Variant& p) { return p.as_dict().get_int("pid", -1) == pid; }),
            list.end());
    }
    send_room();
}

// ---------------------------------------------------------------- sending

std::vector<eng::EnetPeerId> NetHost::admitted() const {
    std::vector<eng::EnetPeerId> out;
    for (const auto& [pid, peer] : peers) out.push_back(peer);
    return out;
}

void NetHost::send_to(eng::EnetPeerId peer, const eng::Dictionary& message) {
    if (!link_) return;
    const Bytes bytes = NetProto::encode(message);
    link_->send(peer, NetProto::CH_RELIABLE, bytes, eng::EnetDelivery::reliable);
    link_->flush();
}

// Encodes once for all receivers. Fast messages go unsequenced on their own channel and may be
// lost or overtaken, so whatever has to arrive belongs on the reliable one.
void NetHost::broadcast(const eng::Dictionary& message, bool fast) {
    if (!link_ || peers.empty()) return;
    const Bytes bytes = NetProto::encode(message);
    const std::vector<eng::EnetPeerId> to = admitted();
    link_->send_many(to, fast ? NetProto::CH_FAST : NetProto::CH_RELIABLE, bytes,
                     fast ? eng::EnetDelivery::unsequenced : eng::EnetDelivery::reliable);
    link_->flush();
}

void NetHost::send_room() {
    broadcast(LanMessages::room(room));
    room_changed.emit(room);
}

}  // namespace pf
