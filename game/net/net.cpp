/*
 * Runs at most one LAN session on this device, as host or as client. Opening or joining a game
 * first leaves the current one, then saves the local set-up, adds the host or client node and
 * passes its signals on. On a client the start of a round fills Game's set-up and match data and
 * opens the arena, and the end of the match starts a countdown that leads to the victory screen. A
 * session ends through leave, or through drop_client when the client reports it; both put the
 * saved set-up back.
 */
#include "game/net/net.h"

#include <array>
#include <map>

#include "engine/scene/scene_tree.h"
#include "game/core/device_ids.h"
#include "game/core/game.h"
#include "game/core/match_context.h"
#include "game/net/lan_messages.h"
#include "game/net/view_checks.h"

namespace pf {

namespace {

// Entries that are not numbers are dropped, so {"a": 3, "b": "x"} becomes {"a": 3}.
std::map<std::string, int> int_map(const eng::Dictionary& d) {
    std::map<std::string, int> out;
    for (const auto& [k, v] : d)
        if (v.is_number()) out[k] = int(v.as_int());
    return out;
}

std::vector<std::string> text_list(const eng::Array& a) {
    std::vector<std::string> out;
    for (const eng::Variant& v : a)
        if (v.is(eng::Variant::Type::String)) out.push_back(v.as_string());
    return out;
}

// Missing scores stay 0 and extra ones are ignored: [4] gives {4, 0}, and an empty list {0, 0}.
std::array<int, 2> two_scores(const eng::Array& a) {
    std::array<int, 2> out{0, 0};
    for (size_t i = 0; i < 2 && i < a.size(); ++i) out[i] = int(a[i].as_int());
    return out;
}

}  // namespace

Net::Net() : eng::Node(NODE_NAME) {
    // Keeps the victory countdown in _process running while the tree is paused.
    process_mode = eng::ProcessMode::Always;
    auto b = std::make_unique<NetBrowser>();
    browser_ = b.get();
    add_child(std::move(b));
}

Net::~Net() = default;

Game* Net::game() const {
    return MatchContext::game_of(*this);
}

void Net::_exit_tree() {
    // The children go with this node (also when the window closes); they only say goodbye.
    if (host_) host_->stop();
    if (client_) client_->leave();
    // With both pointers null, a later leave() finds no node to stop or free.
    host_ = nullptr;
    client_ = nullptr;
}

// Ignores null and nodes that are not children of this one. In the tree the node is only queued,
// because the caller may have been reached from one of that node's own signals.
void Net::free_later(eng::Node* n) {
    if (!n || n->parent() != this) return;
    if (is_inside_tree())
        n->queue_free();
    else
        remove_child(n);
}

eng::Dictionary Net::me() const {
    eng::Dictionary own{{"name", "P1"}, {"car", "rally"}, {"custom", eng::Dictionary{}}};
    if (Game* g = game()) {
        const std::string car = g->setup().player_car_id();
        // The name SPELER goes out as P1, the same name a device without a Game uses.
        const std::string name = g->record().player_name == "SPELER" ? "P1" : g->record().player_name;
        own = {{"name", name}, {"car", car}, {"custom", g->record().car_custom(car)}};
    }
    return own;
}

std::error_code Net::host_game(const std::string& name, const std::string& mode, const std::string& table,
                               int size) {
    // The options are taken by value, so host_options is copied and stays usable for the next
    // game.
    return host_game(name, mode, table, size, host_options);
}

NetHostOptions Net::game_host_options() {
    NetHostOptions o;
    o.discovery = DiscoveryOptions{};
    return o;
}

std::error_code Net::host_game(const std::string& name, const std::string& mode, const std::string& table,
                               int size, NetHostOptions options) {
    // This must come before the save: leaving restores the set-up of an earlier session, so what
    // is saved next is the local one and not LAN data.
    leave();
    if (Game* g = game()) saved_.save(*g);
    auto host = std::make_unique<NetHost>(std::move(options));
    NetHost* h = host.get();
    add_child(std::move(host));
    // Connected before start, so a room change during start is mirrored too.
    h->room_changed.connect(this, [this](const eng::Dictionary& r) {
        room = r;
        room_changed.emit(r);
    });
    if (std::error_code ec = h->start(name, mode, table, size, me())) {
        // role is still NONE here, so a later leave() would not restore the set-up; it has to be
        // done now.
        remove_child(h);
        if (Game* g = game()) saved_.restore(*g);
        return ec;
    }
    host_ = h;
    role = Role::HOST;
    // The host is player 0, the number that set_car and swap_my_team pass for it.
    my_pid = 0;
    room = h->room;
    if (Game* g = game()) g->setup().net_online = true;
    return {};
}

NetClient* Net::join(const std::string& address, uint16_t port, NetClientOptions options) {
    leave();
    if (Game* g = game()) saved_.save(*g);
    auto client = std::make_unique<NetClient>(std::move(options));
    NetClient* c = client.get();
    add_child(std::move(client));
    // Pointer and role are set before the client starts joining, so that a failure during the join
    // call already finds a session that drop_client can undo.
    client_ = c;
    role = Role::CLIENT;
    c->connected.connect(this, [this](int pid) {
        my_pid = pid;
        if (Game* g = game()) g->setup().net_online = true;
        joined.emit(pid);
    });
    c->failed.connect(this, [this](const std::string& r) { drop_client(r, true); });
    c->session_ended.connect(this, [this](const std::string& r) { drop_client(r, false); });
    c->room_changed.connect(this, [this](const eng::Dictionary& r) {
        room = r;
        room_changed.emit(r);
    });
    c->round_started.connect(this, [this](const eng::Dictionary& cfg) { on_round(cfg); });
    c->match_ended.connect(this, [this](const eng::Dictionary& m) { on_end(m); });
    c->join(address, port);
    // Read again from the member: if the join failed at once, drop_client has cleared it and the
    // caller gets null instead of a node that is about to be freed.
    return client_;
}

void Net::join_game(const std::string& address, int port) {
    // Tested while still an int, because the cast below would turn 65537 into port 1. The refusal
    // sends the same two signals as a failed connection.
    if (port < 0 || port > 65535) {
        leave();
        last_reason = "connect";
        join_failed.emit(last_reason);
        session_over.emit(last_reason);
        return;
    }
    join(address, uint16_t(port));
}

// Undoes a client session that ended by itself. All state is reset before the signals go out, so a
// receiver may start a new session from its handler. A second report from the same client finds
// client_ null and does nothing.
void Net::drop_client(const std::string& reason, bool failed) {
    if (!client_) return;
    // Still inside the client's own signal: it goes at the end of the frame, never under its own feet.
    free_later(client_);
    client_ = nullptr;
    const bool was_active = role != Role::NONE;
    role = Role::NONE;
    my_pid = -1;
    victory_left_ = -1.0;
    last_reason = reason;
    Game* g = game();
    if (g) {
        if (was_active) saved_.restore(*g);
        g->setup().net_online = false;
    }
    if (failed) {
        join_failed.emit(reason);
    } else {
        // A session that was running takes the player to the online screen with the reason; a
        // failed join only sends its signals and leaves the screen as it is.
        session_ended.emit(reason);
        if (g) {
            g->net_message = reason;
            g->goto_screen("online");
        }
    }
    session_over.emit(reason);
}

void Net::leave() {
    const bool was_active = role != Role::NONE;
    if (host_) {
        NetHost* h = host_;
        // Cleared before stop(), so code reached from there no longer sees a host. The client
        // below is handled alike: if it reports its end during its own leave, drop_client returns
        // at once.
        host_ = nullptr;
        h->stop();
        free_later(h);
    }
    if (client_) {
        NetClient* c = client_;
        client_ = nullptr;
        c->leave();
        free_later(c);
    }
    role = Role::NONE;
    room = {};
    my_pid = -1;
    victory_left_ = -1.0;
    if (Game* g = game()) {
        if (was_active) saved_.restore(*g);
        g->setup().net_online = false;
    }
}

// The host changes its own player directly, while a client sends its choice to the host. Without a
// session nothing happens.
void Net::set_car(const std::string& car) {
    Game* g = game();
    const eng::Dictionary custom = g ? g->record().car_custom(car) : eng::Dictionary{};
    if (host_)
        host_->set_car(0, car, custom);
    else if (client_)
        client_->send(LanMessages::car_choice(car, custom));
}

void Net::swap_my_team() {
    if (host_)
        host_->swap_team(0);
    else if (client_)
        client_->send(LanMessages::team_swap());
}

void Net::set_room_options(const eng::Dictionary& options) {
    if (host_) host_->set_room_options(options);
}

void Net::start_match() {
    if (host_) host_->start_match();
}

// Only a host has inputs to give; otherwise the answer is empty.
eng::Dictionary Net::get_input(int pid) const {
    return host_ ? host_->get_input(pid) : eng::Dictionary{};
}

// Replaces the match data with the host's and opens the arena last, when everything is in place.
// Missing keys fall back to defaults such as mode "ffa" and round 1.
void Net::on_round(const eng::Dictionary& cfg) {
    Game* g = game();
    if (!g) return;
    g->setup().mode = "multi";
    g->setup().multi_mode = cfg.get_string("mode", "ffa");
    g->setup().selected_table = NetProto::table_index(cfg.get_string("table"));
    g->match().round_number = int(cfg.get_int("round", 1));
    g->match().match_cars = text_list(cfg.get_array("match_cars"));
    g->match().car_teams = int_map(cfg.get_dict("teams"));
    g->setup().net_customs = cfg.get_dict("customs");
    g->match().scores = int_map(cfg.get_dict("scores"));
    g->match().team_scores = two_scores(cfg.get_array("team_scores"));
    g->match().match_winner = "";
    g->match().match_winner_team = -1;
    g->setup().players.clear();
    for (PlayerEntry p : ViewChecks::players(cfg.get("players"))) {
        // Every other car is shown only from the host's snapshots; this device drives its own.
        p.device = p.index == my_pid ? DEVICE_TOUCH : DEVICE_PUPPET;
        g->setup().players.push_back(std::move(p));
    }
    // Stops a countdown left from an earlier match, which would otherwise pull the player out of
    // the new round.
    victory_left_ = -1.0;
    g->goto_screen("net_arena");
}

// Stores the result but stays on the current screen; _process opens the victory screen once the
// delay is over.
void Net::on_end(const eng::Dictionary& end) {
    Game* g = game();
    if (!g) return;
    g->match().match_winner = end.get_string("winner");
    g->match().match_winner_team = int(end.get_int("winner_team", -1));
    g->match().scores = int_map(end.get_dict("scores"));
    g->match().team_scores = two_scores(end.get_array("team_scores"));
    g->match().match_cars = text_list(end.get_array("match_cars"));
    g->match().car_teams = int_map(end.get_dict("teams"));
    g->match().new_unlocks.clear();
    victory_left_ = VICTORY_DELAY;
}

// A negative victory_left_ means no countdown. It is set back to -1 before the screen changes, so
// the screen opens once per match end.
void Net::_process(double dt) {
    if (victory_left_ < 0.0) return;
    victory_left_ -= dt;
    if (victory_left_ > 0.0) return;
    victory_left_ = -1.0;
    if (role != Role::CLIENT) return;
    if (Game* g = game()) g->goto_screen("victory");
}

std::string Net::reason_text(const std::string& reason) {
    static const std::map<std::string, std::string> texts{
        {"version", "DEZE HOST HEEFT EEN ANDERE VERSIE VAN PLOFRAND!"},
        {"started", "DIT SPEL IS AL BEGONNEN"},
        {"full", "DIT SPEL IS VOL"},
        {"timeout", "GEEN VERBINDING MET DE HOST"},
        {"connect", "GEEN VERBINDING MET DE HOST"},
        {"socket", "GEEN VERBINDING MET DE HOST"},
        {"address", "ONBEKEND ADRES"},
        {"host_left", "DE HOST IS GESTOPT"},
        {"lost", "VERBINDING MET DE HOST VERLOREN"},
    };
    auto it = texts.find(reason);
    // An unknown code is returned unchanged, so the player still sees something.
    return it == texts.end() ? reason : it->second;
}

}  // namespace pf
